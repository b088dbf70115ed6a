/*
 * Builds two entity-keyed lookups from an exhibition's items once, at construction, and answers
 * name queries from them. An entity missing from them falls back to its own engine name, and a
 * null entity gives a single blank.
 */
#include "TargetNames.h"

#include "Exhibition.h"
#include "Items.h"

#include <OgreEntity.h>

namespace qem {

TargetNames::TargetNames(const Exhibition& exhibition)
{
    for (const auto& item : exhibition.getItems().getItems()) {
        const std::vector<Ogre::Entity*>& entities = item->getEntities();
        for (const Ogre::Entity* entity : entities) {
            // An item with one entity shows just its name; with two or more, the entity's name in
            // parentheses tells them apart. An entity listed under two items keeps the later
            // item's names.
            names[entity] =
                entities.size() == 1 ? item->getName() : item->getName() + " (" + entity->getName() + ")";
            items[entity] = item->getName();
        }
    }
}

std::string TargetNames::itemOf(const Ogre::Entity* entity) const
{
    if (!entity)
        return " ";
    const auto found = items.find(entity);
    return found != items.end() ? found->second : entity->getName();
}

std::string TargetNames::of(const Ogre::Entity* entity) const
{
    if (!entity)
        return " ";
    const auto found = names.find(entity);
    return found != names.end() ? found->second : entity->getName();
}

} // namespace qem
