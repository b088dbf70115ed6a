#pragma once

// The face of a flat target (a picture, a sign, a shape cut from a sheet): the side it shows, whichever of
// its axes it is flat along. The orientation measures see a flat target from its face, as an author shows it.

#include "ScopeletExport.h"

#include <OgreVector.h>

#include <optional>

namespace Ogre {
class Entity;
}

namespace scopelet {

/// How deep, against its width or height, a target may be and still count as flat.
constexpr float kFlatDepth = 0.1f;

/// The direction the face of `entity` looks to, in its mesh's space (a unit vector), when it is flat: its
/// mesh's own box, at its node's scale, at most kFlatDepth as deep along one axis as along the longer of the
/// other two. Its face looks where the mesh's triangles look, their normals weighed by their areas, when most
/// of them look to one side (a picture's front, a one-sided sheet); otherwise (a closed board) it looks along
/// the thin axis the positive way, as a picture's front looks along +Z. None for an entity that is not flat
/// or whose mesh has no triangles. Reads the mesh's triangles: meant to be asked once per target, not per
/// camera.
SCOPELET_EXPORT std::optional<Ogre::Vector3> flatFace(const Ogre::Entity& entity);

/// The direction in the world that the face's normal (in the mesh's space of `entity`) looks to, through the
/// orientation and scale of the entity's node (a unit vector). A node flattened to nothing along an axis
/// turns a normal with any part along it wholly that way.
SCOPELET_EXPORT Ogre::Vector3 faceInWorld(const Ogre::Entity& entity, const Ogre::Vector3& normal);

} // namespace scopelet
