#pragma once

#include <string>
#include <unordered_map>

namespace qem {

/// The files of a folder tree by name, from one walk of the tree in the order findAndCopy walks it: for each
/// name, the file findAndCopy would pick. Answers any number of look-ups without walking the tree again. A
/// folder reached a second time through a symbolic link is not walked again (its files were met the first
/// time), so a link that leads back up the tree cannot make the walk endless.
class FileIndex
{
public:
    /// Walks `folder`; a folder that cannot be opened gives an empty index.
    explicit FileIndex(const std::string& folder);

    /// The path of the first file named exactly `name` (letter case counting); empty when there is none.
    std::string find(const std::string& name) const;

private:
    std::unordered_map<std::string, std::string> mFirst;
};

} // namespace qem
