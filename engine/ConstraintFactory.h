#pragma once

#include "EngineOwnership.h"
#include "ScopeletExport.h"
#include "ZOVConstraint.h"

#include <OgreVector.h>

#include <string>

class ZOVTarget;

namespace scopelet {

/// Everything any kind of constraint is made from; each kind takes the parts it has. Angles of an orientation
/// constraint are in radians.
struct ConstraintValues
{
    std::string id;
    ZOVConstraintType type = ZOV_DISTANCE_TO_CAMERA;
    ZOVTarget* first = nullptr;  ///< the target of every kind
    ZOVTarget* second = nullptr; ///< the second target of the pair kinds; unused by the others
    float desired = 0.0f;
    float min = 0.0f; ///< unused by an in-view-volume constraint, whose range is fixed
    float max = 0.0f;
    float weight = 0.0f;
    float startTime = 0.0f;
    float endTime = 0.0f;
    bool horizontal = false;                         ///< orientation only
    RelativeSpatialDescriptor descriptor = RSD_LEFT; ///< relative spatial location only
    Ogre::Vector2 upperLeft = Ogre::Vector2::ZERO;   ///< framing only
    Ogre::Vector2 lowerRight = Ogre::Vector2::ZERO;  ///< framing only
};

/// Whether constraints of the kind are about two targets (screen separation, relative spatial location).
SCOPELET_EXPORT bool pairKind(ZOVConstraintType type);

/// A new constraint of the values' kind on their targets: the pointer owns both, until it hands them to a
/// problem (scopelet::addConstraint); a constraint that never goes into one frees its targets with itself.
SCOPELET_EXPORT ConstraintPtr makeConstraint(const ConstraintValues& values);

} // namespace scopelet
