/*
 * Builds a constraint object of the kind named in a ConstraintValues record, passing each
 * constructor only the fields that kind uses, and wraps it in the owning pointer type. pairKind
 * tells which kinds take a second target.
 */
#include "ConstraintFactory.h"

bool scopelet::pairKind(ZOVConstraintType type)
{
    return type == ZOV_SCREEN_SEPARATION || type == ZOV_RELATIVE_SPATIAL_LOCATION;
}

namespace {

ZOVConstraint* newConstraint(const scopelet::ConstraintValues& v)
{
    // ZOV_DISTANCE_TO_CAMERA breaks out of the switch to the return below, which also catches any
    // type value no case names, so a record with an unlisted type yields a distance-to-camera
    // constraint.
    switch (v.type) {
    case ZOV_IN_VIEW_VOLUME:
        return new InViewVolumeConstraint(v.id, v.first, v.desired, v.weight, v.startTime, v.endTime);
    case ZOV_ORIENTATION:
        return new OrientationConstraint(v.id, v.first, Ogre::Radian(v.desired), Ogre::Radian(v.min),
                                         Ogre::Radian(v.max), v.horizontal, v.weight, v.startTime, v.endTime);
    case ZOV_SIZE:
        return new SizeConstraint(v.id, v.first, v.desired, v.min, v.max, v.weight, v.startTime, v.endTime);
    case ZOV_OCCLUSION:
        return new OcclusionConstraint(v.id, v.first, v.desired, v.min, v.max, v.weight, v.startTime,
                                       v.endTime);
    case ZOV_WIDTH:
        return new WidthConstraint(v.id, v.first, v.desired, v.min, v.max, v.weight, v.startTime, v.endTime);
    case ZOV_HEIGHT:
        return new HeightConstraint(v.id, v.first, v.desired, v.min, v.max, v.weight, v.startTime, v.endTime);
    case ZOV_SCREEN_SEPARATION:
        // Only the two kinds pairKind names are handed `second`; framing alone takes the two
        // corners, and relative spatial location alone takes the descriptor.
        return new ScreenSeparationConstraint(v.id, v.first, v.second, v.desired, v.min, v.max, v.weight,
                                              v.startTime, v.endTime);
    case ZOV_RELATIVE_SPATIAL_LOCATION:
        return new RelativeSpatialLocationConstraint(v.id, v.first, v.second, v.descriptor, v.desired, v.min,
                                                     v.max, v.weight, v.startTime, v.endTime);
    case ZOV_FRAMING:
        return new FramingConstraint(v.id, v.first, v.upperLeft, v.lowerRight, v.desired, v.min, v.max,
                                     v.weight, v.startTime, v.endTime);
    case ZOV_DISTANCE_TO_CAMERA:
        break;
    }
    return new DistanceToCameraConstraint(v.id, v.first, v.desired, v.min, v.max, v.weight, v.startTime,
                                          v.endTime);
}

} // namespace

scopelet::ConstraintPtr scopelet::makeConstraint(const ConstraintValues& values)
{
    return ConstraintPtr(newConstraint(values));
}
