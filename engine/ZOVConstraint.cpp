/*
 * Scores one constraint for a camera and defines each kind of constraint. fitness asks the
 * attached measure for a raw value and maps it through compareAndNormalize: 1 at the desired
 * value, falling linearly to 0 at the range ends, and negative outside the range.
 * constraintSatisfation gates that by feasibility and keeps only the positive part. Each kind's
 * constructor fixes its enum type and pushes its one or two targets into `targets`, the list the
 * measure is given. Type names become enum values by their position in constraintTypeNames.
 */
#include "ZOVConstraint.h"

#include "ZOVCameraEvaluator.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The base takes min, max, desired in that order, unlike the kinds' constructors, which take
// desired, min, max.
ZOVConstraint::ZOVConstraint(std::string id, ZOVConstraintType type, float weight, float startTime,
                             float endTime, float min, float max, float desired)
    : id(std::move(id)), weight(weight), type(type), desiredValue(desired), minValue(min), maxValue(max),
      startTime(startTime), endTime(endTime)
{
}

ZOVConstraint::~ZOVConstraint() = default;

float ZOVConstraint::fitness(ZOVCamera* camera)
{
    // An evaluator that cannot measure this kind of constraint attaches nothing: such a constraint counts
    // nothing in any score rather than failing the whole evaluation.
    if (!softEvaluator)
        return 0.0f;
    // The measure sees the constraint's own target list, in the order its constructor pushed it.
    const float raw = softEvaluator->evaluate(camera, &targets);
    return compareAndNormalize(minValue, maxValue, desiredValue, raw);
}

float ZOVConstraint::inFeasibleVolume(ZOVCamera*)
{
    return 1.0f;
}

float ZOVConstraint::constraintSatisfation(ZOVCamera* camera)
{
    const float feasible = inFeasibleVolume(camera);
    // A zero feasibility returns before the measure is asked; with the base inFeasibleVolume
    // giving 1, the result is the fitness clipped below at 0.
    if (feasible == 0.0f)
        return 0.0f;
    const float f = fitness(camera);
    return feasible * (f > 0.0f ? f : 0.0f);
}

// With min 0, max 10 and desired 4: value 2 gives 2/4 = 0.5, value 7 gives 3/6 = 0.5, value 12
// gives -max(2, 12) = -12 and value -1 gives -11. A NaN value passes every test below and comes
// out as NaN.
float ZOVConstraint::compareAndNormalize(float min, float max, float desired, float value) const
{
    // Outside the range the distance to the farther end is used, so that a value far out ranks below one just
    // out.
    if (value < min || value > max)
        return -std::max(std::fabs(max - value), std::fabs(min - value));
    if (value == desired)
        return 1.0f;
    // A desired value at an end leaves one slope over the whole range: min 0, max 10, desired 0
    // and value 5 give 0.5.
    if (min == desired)
        return (max - value) / (max - min);
    if (max == desired)
        return (value - min) / (max - min);
    // Otherwise the range is cut at the desired value, and each side falls from 1 there to 0 at
    // its own end.
    if (value < desired)
        return (value - min) / (desired - min);
    return (max - value) / (max - desired);
}

// Returns the name's index in constraintTypeNames cast to the enum, so that list must keep the
// enum's order: "Size", fourth, gives value 3. A name not in the list falls back to
// ZOV_DISTANCE_TO_CAMERA rather than failing.
ZOVConstraintType ZOVConstraint::GET_CONSTRAINT_TYPE(const std::string& name)
{
    const std::vector<std::string>& names = scopelet::constraintTypeNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (name == names[i])
            return static_cast<ZOVConstraintType>(i);
    return ZOV_DISTANCE_TO_CAMERA;
}

const std::vector<std::string>& scopelet::constraintTypeNames()
{
    // Built once on first call; its order is the enum's order, which GET_CONSTRAINT_TYPE depends
    // on.
    static const std::vector<std::string> names{InViewVolumeConstraint::STRING_TYPE,
                                                OrientationConstraint::STRING_TYPE,
                                                DistanceToCameraConstraint::STRING_TYPE,
                                                SizeConstraint::STRING_TYPE,
                                                OcclusionConstraint::STRING_TYPE,
                                                WidthConstraint::STRING_TYPE,
                                                HeightConstraint::STRING_TYPE,
                                                ScreenSeparationConstraint::STRING_TYPE,
                                                RelativeSpatialLocationConstraint::STRING_TYPE,
                                                FramingConstraint::STRING_TYPE};
    return names;
}

// These are the names written as a constraint's type and matched when one is read back.
const std::string InViewVolumeConstraint::STRING_TYPE = "InViewVolume";
const std::string OrientationConstraint::STRING_TYPE = "Orientation";
const std::string DistanceToCameraConstraint::STRING_TYPE = "DistanceToCamera";
const std::string SizeConstraint::STRING_TYPE = "Size";
const std::string OcclusionConstraint::STRING_TYPE = "Occlusion";
const std::string WidthConstraint::STRING_TYPE = "Width";
const std::string HeightConstraint::STRING_TYPE = "Height";
const std::string ScreenSeparationConstraint::STRING_TYPE = "ScreenSeparation";
const std::string RelativeSpatialLocationConstraint::STRING_TYPE = "RelativeSpatialLocation";
const std::string FramingConstraint::STRING_TYPE = "Framing";

// The range is fixed at 0 to 1, so only the desired value comes from the caller.
InViewVolumeConstraint::InViewVolumeConstraint(std::string id, ZOVTarget* target, float desired, float weight,
                                               float startTime, float endTime)
    : ZOVConstraint(std::move(id), ZOV_IN_VIEW_VOLUME, weight, startTime, endTime, 0.0f, 1.0f, desired)
{
    targets.push_back(target);
}

std::string InViewVolumeConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}

// Angles are kept as plain radians in the base fields; `horizontal` stays with this kind.
OrientationConstraint::OrientationConstraint(std::string id, ZOVTarget* target, Ogre::Radian desired,
                                             Ogre::Radian min, Ogre::Radian max, bool horizontal,
                                             float weight, float startTime, float endTime)
    : ZOVConstraint(std::move(id), ZOV_ORIENTATION, weight, startTime, endTime, min.valueRadians(),
                    max.valueRadians(), desired.valueRadians()),
      horizontal(horizontal)
{
    targets.push_back(target);
}

std::string OrientationConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}

DistanceToCameraConstraint::DistanceToCameraConstraint(std::string id, ZOVTarget* target, float desired,
                                                       float min, float max, float weight, float startTime,
                                                       float endTime)
    : ZOVConstraint(std::move(id), ZOV_DISTANCE_TO_CAMERA, weight, startTime, endTime, min, max, desired)
{
    targets.push_back(target);
}

std::string DistanceToCameraConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}

SizeConstraint::SizeConstraint(std::string id, ZOVTarget* target, float desired, float min, float max,
                               float weight, float startTime, float endTime)
    : ZOVConstraint(std::move(id), ZOV_SIZE, weight, startTime, endTime, min, max, desired)
{
    targets.push_back(target);
}

std::string SizeConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}

OcclusionConstraint::OcclusionConstraint(std::string id, ZOVTarget* target, float desired, float min,
                                         float max, float weight, float startTime, float endTime)
    : ZOVConstraint(std::move(id), ZOV_OCCLUSION, weight, startTime, endTime, min, max, desired)
{
    targets.push_back(target);
}

std::string OcclusionConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}

WidthConstraint::WidthConstraint(std::string id, ZOVTarget* target, float desired, float min, float max,
                                 float weight, float startTime, float endTime)
    : ZOVConstraint(std::move(id), ZOV_WIDTH, weight, startTime, endTime, min, max, desired)
{
    targets.push_back(target);
}

std::string WidthConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}

HeightConstraint::HeightConstraint(std::string id, ZOVTarget* target, float desired, float min, float max,
                                   float weight, float startTime, float endTime)
    : ZOVConstraint(std::move(id), ZOV_HEIGHT, weight, startTime, endTime, min, max, desired)
{
    targets.push_back(target);
}

std::string HeightConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}

// `targets` holds first at index 0 and second at index 1.
ScreenSeparationConstraint::ScreenSeparationConstraint(std::string id, ZOVTarget* first, ZOVTarget* second,
                                                       float desired, float min, float max, float weight,
                                                       float startTime, float endTime)
    : ZOVConstraint(std::move(id), ZOV_SCREEN_SEPARATION, weight, startTime, endTime, min, max, desired)
{
    targets.push_back(first);
    targets.push_back(second);
}

std::string ScreenSeparationConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}

// Same target order as the screen separation kind, plus the descriptor kept on the object.
RelativeSpatialLocationConstraint::RelativeSpatialLocationConstraint(
    std::string id, ZOVTarget* first, ZOVTarget* second, RelativeSpatialDescriptor descriptor, float desired,
    float min, float max, float weight, float startTime, float endTime)
    : ZOVConstraint(std::move(id), ZOV_RELATIVE_SPATIAL_LOCATION, weight, startTime, endTime, min, max,
                    desired),
      descriptor(descriptor)
{
    targets.push_back(first);
    targets.push_back(second);
}

std::string RelativeSpatialLocationConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}

// The frame corners are stored as given; only the one target goes into the list.
FramingConstraint::FramingConstraint(std::string id, ZOVTarget* target, Ogre::Vector2 upperLeft,
                                     Ogre::Vector2 lowerRight, float desired, float min, float max,
                                     float weight, float startTime, float endTime)
    : ZOVConstraint(std::move(id), ZOV_FRAMING, weight, startTime, endTime, min, max, desired),
      upperLeft(upperLeft), lowerRight(lowerRight)
{
    targets.push_back(target);
}

std::string FramingConstraint::getStringConstraintType()
{
    return STRING_TYPE;
}
