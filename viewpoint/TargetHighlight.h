#pragma once

// Highlights of constraint targets in the 3-D view: while a constraint is selected in the problem panel, or a
// target chosen in the constraint dialog, its entity carries an axes marker ("axes.mesh") on a child node of
// the entity's node, named after the entity with " Highlight", and the entity's node shows its bounding box.
//
// The list of highlighted entities is process-wide and shared by the problem panel and the constraint dialog;
// an entity is known by its name. Only entities attached to a scene node can be highlighted.

#include <string>
#include <vector>

namespace Ogre {
class Entity;
}

namespace qem {

/// Puts the marker on the entity (on), or takes it away (off). On: nothing when the entity is listed already;
/// the marker stands at the centre of the entity's world bounding box, with a world scale of 0.05 times that
/// box's diagonal, whatever the rotation and scale of the nodes above. Off: nothing when the entity is not
/// listed; a marker node that no longer exists is tolerated.
void highlightTarget(Ogre::Entity* entity, bool on);

/// Takes every marker away, in the order they were made, and empties the list.
void clearTargetHighlights();

/// The names of the highlighted entities, in the order they were highlighted.
std::vector<std::string> highlightedTargets();

/// The name of an entity's marker node and marker entity.
std::string highlightName(const std::string& entityName);

} // namespace qem
