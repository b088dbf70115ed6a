/*
 * Decides from a condition's or action's type whether it names a target of the given kind, then
 * reaches the name through a cross-cast to TargetName. An object whose type names that kind but
 * which is no TargetName gives a null cast and so never matches. renameTargets applies the rename
 * to the condition and to the action of each behaviour of a list.
 */
#include "TargetRenaming.h"

#include "Behavior.h"

namespace qem {

namespace {

// Only item and stop conditions name anything here, so TargetKind::Tour never matches a condition.
bool conditionNames(int type, TargetKind kind)
{
    switch (type) {
    case Condition::ItemClicked:
    case Condition::NearItem:
    case Condition::FarFromItem:
        return kind == TargetKind::Item;
    case Condition::NearStop:
    case Condition::FarFromStop:
        return kind == TargetKind::Stop;
    default:
        return false;
    }
}

// Item, stop and tour actions are listed; any other action type names nothing.
bool actionNames(int type, TargetKind kind)
{
    switch (type) {
    case Action::Highlight:
    case Action::Unhighlight:
    case Action::ShowItem:
    case Action::HideItem:
        return kind == TargetKind::Item;
    case Action::ShowPath:
    case Action::Transport:
    case Action::Teleport:
        return kind == TargetKind::Stop;
    case Action::ChangeTour:
        return kind == TargetKind::Tour;
    default:
        return false;
    }
}

// Null, from a failed cast, names nothing; the names are compared exactly, letter case counting.
bool named(const TargetName* target, const std::string& name)
{
    return target && target->getName() == name;
}

// A target that does not carry `oldName` is left untouched and not counted.
bool rename(TargetName* target, const std::string& oldName, const std::string& newName)
{
    if (!named(target, oldName))
        return false;
    target->setName(newName);
    return true;
}

} // namespace

bool namesTarget(const Condition& condition, TargetKind kind, const std::string& name)
{
    // The type test comes first, so the cast runs only for a type that names this kind.
    return conditionNames(condition.getType(), kind) &&
           named(dynamic_cast<const TargetName*>(&condition), name);
}

bool namesTarget(const Action& action, TargetKind kind, const std::string& name)
{
    return actionNames(action.getType(), kind) && named(dynamic_cast<const TargetName*>(&action), name);
}

bool renameTarget(Condition& condition, TargetKind kind, const std::string& oldName,
                  const std::string& newName)
{
    return conditionNames(condition.getType(), kind) &&
           rename(dynamic_cast<TargetName*>(&condition), oldName, newName);
}

bool renameTarget(Action& action, TargetKind kind, const std::string& oldName, const std::string& newName)
{
    return actionNames(action.getType(), kind) &&
           rename(dynamic_cast<TargetName*>(&action), oldName, newName);
}

std::size_t renameTargets(BehaviorList& list, TargetKind kind, const std::string& oldName,
                          const std::string& newName)
{
    std::size_t renamed = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behavior& behavior = list.at(i);
        // Either part of a behaviour may be absent. A behaviour whose condition and action both
        // match adds two to the count.
        if (behavior.condition && renameTarget(*behavior.condition, kind, oldName, newName))
            ++renamed;
        if (behavior.action && renameTarget(*behavior.action, kind, oldName, newName))
            ++renamed;
    }
    return renamed;
}

} // namespace qem
