/*
 * Converts the targets of the stops' camera-composition constraints between two forms and drops
 * in-memory constraints whose entities are about to go. Both document functions walk every
 * "constraint" through forEachConstraint in document order and read the numbered pairs
 * "object<i>"/"entity<i>" from index 0 up to the first missing "object<i>". writeTargetsAsItems
 * maps each item entity's name to its item's name and place, then rewrites plain entity names into
 * that pair. readTargetsAsItems undoes this against the items and scene present now, reports
 * targets it cannot resolve, and removes problems that name an item no longer held. forgetTargets
 * works on the loaded Stops rather than on XML.
 */
#include "ProblemTargets.h"

#include "EngineOwnership.h"
#include "Items.h"
#include "Stops.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

namespace {

/// An entity's item: the item's name and the entity's place among its entities.
struct ItemPart
{
    // The item's name, written into "object<i>".
    std::string item;
    // Index into the item's getEntities(), written into "entity<i>".
    std::size_t place;
};

// Attribute naming the i-th target of a constraint, e.g. 2 gives "object2".
std::string objectAttribute(std::size_t i)
{
    return "object" + std::to_string(i);
}

std::string entityAttribute(std::size_t i)
{
    return "entity" + std::to_string(i);
}

/// The first child of `element` named `name`, or none.
TiXmlElement* child(TiXmlElement* element, const char* name)
{
    // Passing null through lets calls be chained: the first missing level makes every later call
    // return null instead of dereferencing.
    return element ? element->FirstChildElement(name) : nullptr;
}

/// Calls `visit` with each stop's name, its viewpoint element and each constraint of its problem, in
/// document order.
void forEachConstraint(TiXmlElement& stops,
                       const std::function<void(const std::string& stop, TiXmlElement& viewpoint,
                                                TiXmlElement& constraint)>& visit)
{
    for (TiXmlElement* stop = stops.FirstChildElement("stop"); stop;
         stop = stop->NextSiblingElement("stop")) {
        // A stop with no viewpoint, problem or constraints gets no visit, so the dereference of
        // viewpoint below only happens once a constraint was found under it.
        TiXmlElement* viewpoint = child(stop, "viewpoint");
        const char* name = stop->Attribute("name");
        for (TiXmlElement* constraint =
                 child(child(child(viewpoint, "problem"), "constraints"), "constraint");
             constraint; constraint = constraint->NextSiblingElement("constraint"))
            visit(name ? name : "", *viewpoint, *constraint);
    }
}

/// The place written in `text`: decimal digits alone, within the entities an item can have.
bool readPlace(const char* text, std::size_t& place)
{
    // At most nine digits keeps the value under 10^9, so it cannot overflow a 32-bit size_t; null
    // and empty text are refused.
    if (!text || !*text || std::string(text).size() > 9)
        return false;
    place = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        // For "12": 0*10+1 = 1, then 1*10+2 = 12; a sign or any other character such as "-1" or
        // "1a" is refused.
        place = place * 10 + static_cast<std::size_t>(*c - '0');
    }
    return true;
}

} // namespace

namespace qem {

void writeTargetsAsItems(TiXmlElement& stops, const Items& items)
{
    std::map<std::string, ItemPart> parts;
    for (const std::unique_ptr<Item>& item : items.getItems()) {
        const std::vector<Ogre::Entity*>& entities = item->getEntities();
        for (std::size_t place = 0; place < entities.size(); ++place)
            parts.emplace(entities[place]->getName(), ItemPart{item->getName(), place});
    }
    forEachConstraint(stops, [&](const std::string&, TiXmlElement&, TiXmlElement& constraint) {
        // The scan stops at the first missing index: with only "object0" and "object2", just
        // object0 is visited.
        for (std::size_t i = 0; const char* object = constraint.Attribute(objectAttribute(i).c_str()); ++i) {
            // A target that already has its place is left alone, so writing twice changes nothing.
            if (constraint.Attribute(entityAttribute(i).c_str()))
                continue;
            const auto part = parts.find(object);
            // A name matching no item's entity stays an entity name.
            if (part == parts.end())
                continue;
            constraint.SetAttribute(objectAttribute(i), part->second.item);
            constraint.SetAttribute(entityAttribute(i), std::to_string(part->second.place));
        }
    });
}

std::vector<StrayTarget> readTargetsAsItems(TiXmlElement& stops, const Items& items,
                                            const Ogre::SceneManager& sceneManager)
{
    std::vector<StrayTarget> strays;
    std::vector<TiXmlElement*> lostProblems;
    // Adds a report only if the same stop, name and kind are not already listed, so repeated
    // targets give one entry.
    const auto stray = [&strays](const std::string& stop, const std::string& name, bool itemGone) {
        const bool known = std::any_of(strays.begin(), strays.end(), [&](const StrayTarget& s) {
            return s.stop == stop && s.name == name && s.itemGone == itemGone;
        });
        if (!known)
            strays.push_back({stop, name, itemGone});
    };
    forEachConstraint(stops, [&](const std::string& stop, TiXmlElement& viewpoint, TiXmlElement& constraint) {
        for (std::size_t i = 0; const char* object = constraint.Attribute(objectAttribute(i).c_str()); ++i) {
            const std::string name = object;
            std::size_t place = 0;
            const char* placeText = constraint.Attribute(entityAttribute(i).c_str());
            // No place means the target is a plain entity name; it is kept as written and only
            // reported when the scene lacks that entity.
            if (!placeText) {
                if (!sceneManager.hasEntity(name))
                    stray(stop, name, false);
                continue;
            }
            const Item* item = items.find(name);
            if (!item) {
                stray(stop, name, true);
                TiXmlElement* problem = viewpoint.FirstChildElement("problem");
                // A problem is recorded once, however many of its targets name lost items.
                if (std::find(lostProblems.begin(), lostProblems.end(), problem) == lostProblems.end())
                    lostProblems.push_back(problem);
                continue;
            }
            // An unreadable place, or one past the item's entities, leaves both attributes
            // untouched and is not reported.
            if (!readPlace(placeText, place) || place >= item->getEntities().size())
                continue;
            // E.g. object0="Vase", entity0="1" becomes object0 = the current name of Vase's second
            // entity, with entity0 removed.
            constraint.SetAttribute(objectAttribute(i), item->getEntities()[place]->getName());
            constraint.RemoveAttribute(entityAttribute(i).c_str());
        }
    });
    // Taken out once every constraint has been looked at: the walk above goes through them.
    for (TiXmlElement* problem : lostProblems)
        problem->Parent()->RemoveChild(problem);
    return strays;
}

void forgetTargets(const Stops& stops, const std::vector<Ogre::Entity*>& entities)
{
    // A constraint goes when any of its non-null targets has its entity in the list.
    const auto goes = [&entities](const ZOVConstraint* constraint) {
        return std::any_of(constraint->targets.begin(), constraint->targets.end(), [&](const ZOVTarget* t) {
            return t && std::find(entities.begin(), entities.end(), t->entity) != entities.end();
        });
    };
    for (std::size_t s = 0; s < stops.size(); ++s) {
        ZOVProblem* problem = stops.getStop(static_cast<int>(s))->getViewpoint().getProblem();
        if (!problem)
            continue;
        // Ids are gathered first and released afterwards, so the constraints map is not changed
        // while it is being iterated.
        std::vector<std::string> leaving;
        for (const auto& [id, constraint] : problem->constraints)
            if (goes(constraint))
                leaving.push_back(id);
        for (const std::string& id : leaving)
            scopelet::releaseConstraint(*problem, id);
    }
}

} // namespace qem
