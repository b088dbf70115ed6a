#pragma once

#include "ScopeletExport.h"

#include <OgreMath.h>
#include <OgreVector.h>

#include <string>
#include <vector>

class ZOVTarget;
class ZOVCamera;
class ZOVSoftConstraintEvaluator;
class ZOVHardConstraintEvaluator;

/// The kind of a constraint. The numbers are stored in engine XML and offered by the program's panels, so
/// they never change.
enum ZOVConstraintType : int
{
    ZOV_IN_VIEW_VOLUME = 0,
    ZOV_ORIENTATION = 1,
    ZOV_DISTANCE_TO_CAMERA = 2,
    ZOV_SIZE = 3,
    ZOV_OCCLUSION = 4,
    ZOV_WIDTH = 5,
    ZOV_HEIGHT = 6,
    ZOV_SCREEN_SEPARATION = 7,
    ZOV_RELATIVE_SPATIAL_LOCATION = 8,
    ZOV_FRAMING = 9
};

/// Where the first target of a relative spatial location lies with respect to the second.
enum RelativeSpatialDescriptor : int
{
    RSD_LEFT = 0,
    RSD_RIGHT = 1,
    RSD_ABOVE = 2,
    RSD_BELOW = 3,
    RSD_FRONT = 4,
    RSD_BEHIND = 5
};

/// How one target (or a pair) must appear in a camera. The measure attached by the current evaluator (the
/// soft evaluator) gives the raw value of the constrained quantity; the constraint turns it into a fitness: 1
/// at the desired value, falling linearly to 0 at the ends of [min, max], negative outside.
///
/// Whoever creates a constraint owns it; a problem only refers to it. Its destructor frees nothing it points
/// to: its targets are freed once with their problem or on their own (EngineOwnership.h), its measures by
/// scopelet::releaseMeasures, which the evaluators call when they replace or take off a measure. The fields
/// are public because the program's dialogs read and edit them directly.
class SCOPELET_EXPORT ZOVConstraint
{
public:
    virtual ~ZOVConstraint();
    ZOVConstraint(const ZOVConstraint&) = default;
    ZOVConstraint& operator=(const ZOVConstraint&) = default;

    /// The normalised fitness of the soft evaluator's raw value for this camera; 0 without a soft evaluator
    /// (the current evaluator has no measure for this kind), so such a constraint scores nothing.
    virtual float fitness(ZOVCamera* camera);
    /// 1 for every kind of constraint.
    virtual float inFeasibleVolume(ZOVCamera* camera);
    /// The class's STRING_TYPE.
    virtual std::string getStringConstraintType() = 0;

    /// The fitness clipped below at 0, times the feasibility: in [0, 1].
    float constraintSatisfation(ZOVCamera* camera);

    /// The type whose STRING_TYPE is exactly `name`; any other name, the empty one included, gives
    /// ZOV_DISTANCE_TO_CAMERA.
    static ZOVConstraintType GET_CONSTRAINT_TYPE(const std::string& name);

    std::string getConstraintID() const { return id; }
    ZOVConstraintType getConstraintType() const { return type; }
    float getWeight() const { return weight; }
    void setWeight(float value) { weight = value; }
    float getDesiredValue() const { return desiredValue; }
    void setDesiredValue(float value) { desiredValue = value; }
    float getMinValue() const { return minValue; }
    void setMinValue(float value) { minValue = value; }
    float getMaxValue() const { return maxValue; }
    void setMaxValue(float value) { maxValue = value; }
    float getStartTime() const { return startTime; }
    void setStartTime(float value) { startTime = value; }
    float getEndTime() const { return endTime; }
    void setEndTime(float value) { endTime = value; }
    std::vector<ZOVTarget*> getTargets() const { return targets; }
    ZOVSoftConstraintEvaluator* getSoftEvaluator() const { return softEvaluator; }
    void setSoftEvaluator(ZOVSoftConstraintEvaluator* evaluator) { softEvaluator = evaluator; }
    ZOVHardConstraintEvaluator* getHardEvaluator() const { return hardEvaluator; }
    void setHardEvaluator(ZOVHardConstraintEvaluator* evaluator) { hardEvaluator = evaluator; }

    std::string id;                  ///< unique within a problem
    float weight;                    ///< importance in the problem's weighted sum
    std::vector<ZOVTarget*> targets; ///< one, or two (first, second) for the pair kinds; not owned
    ZOVConstraintType type;          ///< fixed by the concrete class
    float desiredValue;              ///< raw value giving fitness 1
    float minValue;                  ///< lower end of the acceptable range
    float maxValue;                  ///< upper end of the acceptable range
    float startTime;                 ///< stored and edited only
    float endTime;                   ///< stored and edited only
    /// The measure the last evaluator set up on the constraint's problem attached, if any.
    ZOVSoftConstraintEvaluator* softEvaluator = nullptr;
    /// A feasible-volume object. No evaluator of this library attaches one and none consults it (feasibility
    /// is the evaluator's inFeasibleVolume alone); one a caller sets is freed with the measure, at the next
    /// set-up or by scopelet::releaseMeasures.
    ZOVHardConstraintEvaluator* hardEvaluator = nullptr;

protected:
    ZOVConstraint(std::string id, ZOVConstraintType type, float weight, float startTime, float endTime,
                  float min, float max, float desired);

    /// Maps a raw value to a fitness: outside [min, max] the negated distance to the farther end of the
    /// range; inside, 1 at `desired` falling linearly to 0 at each end. Exact comparisons throughout.
    float compareAndNormalize(float min, float max, float desired, float value) const;
};

/// The share of the target inside the view volume; the range is fixed at [0, 1].
class SCOPELET_EXPORT InViewVolumeConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    InViewVolumeConstraint(std::string id, ZOVTarget* target, float desired, float weight, float startTime,
                           float endTime);
    std::string getStringConstraintType() override;
};

/// The angle between a target's axis and the direction to the camera, in radians: the horizontal angle from
/// the target's front when `horizontal`, else the angle from its up axis.
class SCOPELET_EXPORT OrientationConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    OrientationConstraint(std::string id, ZOVTarget* target, Ogre::Radian desired, Ogre::Radian min,
                          Ogre::Radian max, bool horizontal, float weight, float startTime, float endTime);
    std::string getStringConstraintType() override;

    bool isHorizontal() const { return horizontal; }
    void setHorizontal(bool value) { horizontal = value; }

    bool horizontal;
};

/// The distance from the camera to the target, in world units.
class SCOPELET_EXPORT DistanceToCameraConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    DistanceToCameraConstraint(std::string id, ZOVTarget* target, float desired, float min, float max,
                               float weight, float startTime, float endTime);
    std::string getStringConstraintType() override;
};

/// The share of the view the target covers.
class SCOPELET_EXPORT SizeConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    SizeConstraint(std::string id, ZOVTarget* target, float desired, float min, float max, float weight,
                   float startTime, float endTime);
    std::string getStringConstraintType() override;
};

/// The share of the target hidden by other objects.
class SCOPELET_EXPORT OcclusionConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    OcclusionConstraint(std::string id, ZOVTarget* target, float desired, float min, float max, float weight,
                        float startTime, float endTime);
    std::string getStringConstraintType() override;
};

/// The share of the view's width the target spans.
class SCOPELET_EXPORT WidthConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    WidthConstraint(std::string id, ZOVTarget* target, float desired, float min, float max, float weight,
                    float startTime, float endTime);
    std::string getStringConstraintType() override;
};

/// The share of the view's height the target spans.
class SCOPELET_EXPORT HeightConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    HeightConstraint(std::string id, ZOVTarget* target, float desired, float min, float max, float weight,
                     float startTime, float endTime);
    std::string getStringConstraintType() override;
};

/// The on-screen gap between two targets, as a share of the view's width.
class SCOPELET_EXPORT ScreenSeparationConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    ScreenSeparationConstraint(std::string id, ZOVTarget* first, ZOVTarget* second, float desired, float min,
                               float max, float weight, float startTime, float endTime);
    std::string getStringConstraintType() override;
};

/// Where the first target appears with respect to the second (left of it, above it, in front of it, ...).
class SCOPELET_EXPORT RelativeSpatialLocationConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    RelativeSpatialLocationConstraint(std::string id, ZOVTarget* first, ZOVTarget* second,
                                      RelativeSpatialDescriptor descriptor, float desired, float min,
                                      float max, float weight, float startTime, float endTime);
    std::string getStringConstraintType() override;

    RelativeSpatialDescriptor getDescriptor() const { return descriptor; }
    void setDescriptor(RelativeSpatialDescriptor value) { descriptor = value; }

    RelativeSpatialDescriptor descriptor;
};

/// The share of the target inside a screen rectangle given in fractions of the view (x right, y down from the
/// top-left corner; upperLeft is the smaller corner).
class SCOPELET_EXPORT FramingConstraint : public ZOVConstraint
{
public:
    static const std::string STRING_TYPE;
    FramingConstraint(std::string id, ZOVTarget* target, Ogre::Vector2 upperLeft, Ogre::Vector2 lowerRight,
                      float desired, float min, float max, float weight, float startTime, float endTime);
    std::string getStringConstraintType() override;

    Ogre::Vector2& getUpperLeft() { return upperLeft; }
    Ogre::Vector2& getLowerRight() { return lowerRight; }
    void setFrame(Ogre::Vector2 newUpperLeft, Ogre::Vector2 newLowerRight)
    {
        upperLeft = newUpperLeft;
        lowerRight = newLowerRight;
    }

    Ogre::Vector2 upperLeft;
    Ogre::Vector2 lowerRight;
};

namespace scopelet {

/// The STRING_TYPE of every kind of constraint, in the order of ZOVConstraintType.
SCOPELET_EXPORT const std::vector<std::string>& constraintTypeNames();

} // namespace scopelet
