/*
 * Reads and writes behaviours and their lists as TinyXML elements, and keeps a list's link
 * behaviours in step with a page's links. Each behaviour's condition comes from its attribute text
 * through Condition::fromString, while its action comes from Action::fromString only when the
 * attribute exists. The list's toXml and describe call each behaviour's own in order. setLinks
 * regroups the owned pointers without copying any behaviour.
 */
#include "Behavior.h"

#include "SceneHelpers.h"

#include <tinyxml.h>

#include <utility>

Behavior::Behavior(std::unique_ptr<Condition> condition, std::unique_ptr<Action> action)
    : condition(std::move(condition)), action(std::move(action))
{
}

// Condition::fromString returns a condition for any text, so a behaviour read here never lacks
// one. The action stays none when the attribute is absent.
Behavior::Behavior(const TiXmlElement& element)
    : condition(Condition::fromString(qem::attributeText(&element, "condition"))),
      action(element.Attribute("action") ? Action::fromString(element.Attribute("action")) : nullptr)
{
}

TiXmlElement* Behavior::toXml() const
{
    auto* element = new TiXmlElement("behavior");
    if (condition)
        element->SetAttribute("condition", condition->encode());
    if (action)
        element->SetAttribute("action", action->encode());
    return element;
}

std::string Behavior::describe() const
{
    return (condition ? condition->describe() : std::string()) + " -> " +
           (action ? action->describe() : std::string());
}

void Behavior::setCondition(std::unique_ptr<Condition> replacement)
{
    if (replacement)
        condition = std::move(replacement);
}

void Behavior::setAction(std::unique_ptr<Action> replacement)
{
    action = std::move(replacement);
}

BehaviorList::BehaviorList(const TiXmlElement* element)
{
    if (!element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("behavior"); child;
         child = child->NextSiblingElement("behavior"))
        mEntries.push_back(std::make_unique<Behavior>(*child));
}

TiXmlElement* BehaviorList::toXml() const
{
    auto* element = new TiXmlElement("behaviors");
    for (const auto& behavior : mEntries)
        element->LinkEndChild(behavior->toXml());
    return element;
}

std::vector<std::string> BehaviorList::describe() const
{
    std::vector<std::string> lines;
    lines.reserve(mEntries.size());
    for (const auto& behavior : mEntries)
        lines.push_back(behavior->describe());
    return lines;
}

Behavior& BehaviorList::add(std::unique_ptr<Behavior> behavior)
{
    mEntries.push_back(std::move(behavior));
    return *mEntries.back();
}

void BehaviorList::erase(std::size_t index)
{
    if (index < mEntries.size())
        mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(index));
}

void BehaviorList::setLinks(const std::vector<std::string>& links)
{
    // Non-link behaviours are moved out first, which leaves null pointers in their slots. clear
    // then destroys those slots together with the old link behaviours. With entries [link a, time,
    // link b] and links {c}, the result is [link c, time]. A behaviour without a condition counts
    // as not a link and is kept.
    std::vector<std::unique_ptr<Behavior>> kept;
    for (auto& behavior : mEntries)
        if (!behavior->condition || behavior->condition->getType() != Condition::LinkSelected)
            kept.push_back(std::move(behavior));
    mEntries.clear();
    for (const std::string& link : links)
        mEntries.push_back(
            std::make_unique<Behavior>(std::make_unique<CLink>(link), std::make_unique<Action>()));
    for (auto& behavior : kept)
        mEntries.push_back(std::move(behavior));
}
