#pragma once

// Conditions and actions name the items, stops and tours they refer to. When the author renames one of those,
// every condition and action that names it follows, so that tours and behaviours keep working.

#include <cstddef>
#include <string>

class Action;
class BehaviorList;
class Condition;

namespace qem {

/// The kinds of things that conditions and actions name. A link is none of them: its name is the text of a
/// link on a description page, which a rename does not change.
enum class TargetKind
{
    Item,
    Stop,
    Tour,
};

/// Whether the condition names the thing of that kind called `name` (letter case counting).
bool namesTarget(const Condition& condition, TargetKind kind, const std::string& name);
/// The same for an action.
bool namesTarget(const Action& action, TargetKind kind, const std::string& name);

/// When the condition names a thing of that kind called `oldName`, gives it `newName`; true when it did.
bool renameTarget(Condition& condition, TargetKind kind, const std::string& oldName,
                  const std::string& newName);
/// The same for an action.
bool renameTarget(Action& action, TargetKind kind, const std::string& oldName, const std::string& newName);
/// The same for every condition and action of a list; the number of conditions and actions renamed.
std::size_t renameTargets(BehaviorList& list, TargetKind kind, const std::string& oldName,
                          const std::string& newName);

} // namespace qem
