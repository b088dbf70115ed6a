#pragma once

// How far a point lies from what the collision-query service's world holds, measured on its own: the radius
// of the largest ball around the point that touches no surface there. (A point inside a solid lies as far
// from its surface as the ball around it reaches: in the thin walls and columns of the tests' scenes, never
// as far as an avatar's radius.)

#include <OgreVector.h>

namespace qem::test {

/// The distance from `point` to the nearest surface in the collision world, to within a millimetre, or
/// `upTo` when none comes that close.
float distanceToGeometry(const Ogre::Vector3& point, float upTo);

} // namespace qem::test
