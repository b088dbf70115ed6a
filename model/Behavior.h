#pragma once

// Behaviours: a condition paired with an action. A stop holds a list of them, and so does each stop placed in
// a tour (its transitions); the visit runs the action of the first behaviour in the list whose condition
// holds.

#include "Action.h"
#include "Condition.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

/// A condition and an action, both owned. The condition is always there; the action is missing when the
/// stored text named an action type this program does not know, or named none. Whoever runs, shows or writes
/// a behaviour allows for that: it runs nothing, shows nothing after the arrow and is written without an
/// "action" attribute, which reads back as no action again.
class Behavior
{
public:
    Behavior(std::unique_ptr<Condition> condition, std::unique_ptr<Action> action);
    /// From a "behavior" element: its "condition" and "action" attributes in the text form (a missing
    /// condition is empty text; a missing action is none).
    explicit Behavior(const TiXmlElement& element);

    /// A new "behavior" element; the caller links it into its tree, which then owns it.
    TiXmlElement* toXml() const;
    /// The condition's display text, " -> ", the action's display text.
    std::string describe() const;

    /// Takes `replacement` as the condition, freeing the one it replaces. None changes nothing: a behaviour
    /// always has a condition.
    void setCondition(std::unique_ptr<Condition> replacement);
    /// Takes `replacement` as the action, freeing the one it replaces; none leaves the behaviour without one.
    void setAction(std::unique_ptr<Action> replacement);

    std::unique_ptr<Condition> condition;
    std::unique_ptr<Action> action;
};

/// An ordered list of behaviours, owning them. Removing a behaviour destroys it at once.
class BehaviorList
{
public:
    BehaviorList() = default;
    /// From a "behaviors" element: one behaviour per "behavior" child, in document order; other children are
    /// ignored. No element gives an empty list.
    explicit BehaviorList(const TiXmlElement* element);

    /// A new "behaviors" element with one "behavior" child per entry, in order; the caller links it.
    TiXmlElement* toXml() const;
    /// One display line per behaviour, in order.
    std::vector<std::string> describe() const;

    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    Behavior& at(std::size_t index) { return *mEntries.at(index); }
    const Behavior& at(std::size_t index) const { return *mEntries.at(index); }

    /// Appends a behaviour and returns it.
    Behavior& add(std::unique_ptr<Behavior> behavior);
    /// Removes the behaviour at the index; an index at or past the end does nothing.
    void erase(std::size_t index);

    /// Rebuilds the link behaviours from the links of a stop's description page: every behaviour with a link
    /// condition goes; one new behaviour per link, in the given order, comes first (the link's condition with
    /// the plain action); the other behaviours follow in their former order.
    void setLinks(const std::vector<std::string>& links);

private:
    std::vector<std::unique_ptr<Behavior>> mEntries;
};
