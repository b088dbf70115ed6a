#pragma once

// How the expert panels name the entities a constraint targets: by the exhibition item they belong to, which
// is what the author knows, rather than by the mesh entity the engine works on.

#include <string>
#include <unordered_map>

class Exhibition;

namespace Ogre {
class Entity;
}

namespace qem {

class TargetNames
{
public:
    /// Every entity by its own name.
    TargetNames() = default;
    /// The entities of the exhibition's items by their item's name, followed by the entity's own name in
    /// parentheses where the item has several entities ("Bust (Head-node)"); any other entity by its own
    /// name.
    explicit TargetNames(const Exhibition& exhibition);

    /// The name to show for the entity; a blank for none.
    std::string of(const Ogre::Entity* entity) const;
    /// The name of the item the entity belongs to, without the entity's own; any other entity's own name, a
    /// blank for none.
    std::string itemOf(const Ogre::Entity* entity) const;

private:
    std::unordered_map<const Ogre::Entity*, std::string> names;
    std::unordered_map<const Ogre::Entity*, std::string> items;
};

} // namespace qem
