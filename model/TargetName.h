#pragma once

#include <string>

namespace qem {

/// The name of the item, stop, link or tour that a condition or an action refers to. Targets are held by
/// name, never by pointer: a renamed or deleted target simply stops matching, and the visit looks the name up
/// each time it needs the object.
class TargetName
{
public:
    const std::string& getName() const { return mName; }
    /// The editor renames the item in its conditions when the item is renamed.
    void setName(std::string name) { mName = std::move(name); }

protected:
    explicit TargetName(std::string name) : mName(std::move(name)) {}
    ~TargetName() = default;

private:
    std::string mName;
};

} // namespace qem
