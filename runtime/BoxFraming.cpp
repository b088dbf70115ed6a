/*
 * Puts a camera back from a box's centre along the viewing direction, until the box's near face
 * fits both fields of view with a 5 % margin.
 */
#include "BoxFraming.h"

#include <algorithm>

qem::Pose frameBox(Ogre::Radian horizontalFov, Ogre::Radian verticalFov, const Ogre::Vector3& centre,
                   const Ogre::Vector3& size, const Ogre::Vector3& direction)
{
    const float th = Ogre::Math::Tan(horizontalFov * 0.5f);
    const float tv = Ogre::Math::Tan(verticalFov * 0.5f);
    const bool top = direction == Ogre::Vector3::NEGATIVE_UNIT_Y;
    const float halfWidth = size.x * 0.5f;
    // From above, the box's z extent spans the screen's height and its y extent is the depth.
    const float halfHeight = (top ? size.z : size.y) * 0.5f;
    const float halfDepth = (top ? size.y : size.z) * 0.5f;
    const Ogre::Vector3 along = top ? Ogre::Vector3::NEGATIVE_UNIT_Y : Ogre::Vector3::UNIT_Z;
    const Ogre::Quaternion orientation =
        top ? Ogre::Quaternion(Ogre::Radian(0.5f * Ogre::Math::PI), Ogre::Vector3::NEGATIVE_UNIT_X)
            : Ogre::Quaternion(Ogre::Radian(Ogre::Math::PI), Ogre::Vector3::UNIT_Y);
    // Example: a 2 m cube under 90° fields of view gives 1 + max(1, 1) × 1.05 = 2.05 m from the
    // centre.
    const float distance = halfDepth + std::max(halfHeight / tv, halfWidth / th) * 1.05f;
    return {centre - along * distance, orientation};
}
