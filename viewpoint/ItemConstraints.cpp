#include "ItemConstraints.h"

#include <OgreCamera.h>

#include <algorithm>
#include <cmath>

namespace {

/// The share of the frame's width or height that the included items fill together, with the space between
/// them: room around them, as a visitor stands back to take them in.
constexpr float kFrameShare = 0.75f;
/// Farther than where they fill this part of that share is too far.
constexpr float kFarPart = 0.75f;
/// The share of the items' size, along each axis, in which the camera may look.
constexpr float kMiddlePart = 0.25f;
/// Being whole in view weighs this many times the distance.
constexpr double kWholeWeight = 2.0;
/// Being seen weighs this many times the distance: more than the distance and the side together (a picture's
/// side weighs as much as its distance), so that a view with the item hidden never outscores one that sees
/// it, however near the first stands to the wanted distance and side.
constexpr double kSeenWeight = 3.0;
/// How far off its normal a flat item may be seen, in radians: square on fits best, and the credit falls
/// evenly to none at 75 degrees, where little of its face shows. Where something stands before a picture, the
/// view that sees it least obliquely past the obstacle still wins over any more oblique one.
constexpr double kPictureSide = 75.0 * M_PI / 180.0;

} // namespace

namespace qem {

float framingAspectRatio(const Ogre::Camera* view)
{
    const float picture = 4.0f / 3.0f;
    return view ? std::min(view->getAspectRatio(), picture) : picture;
}

float framingDistance(const Ogre::AxisAlignedBox& group, float aspectRatio, Ogre::Radian fovY, float share)
{
    if (group.isNull() || group.isInfinite())
        return 0.0f;
    const Ogre::Vector3 size = group.getSize();
    const float width = std::max(size.x, size.z);
    const float depth = std::min(size.x, size.z);
    // The frame's height at the distance where the group's front fills the share of it.
    const float frameHeight = std::max(size.y, width / std::max(aspectRatio, 0.01f)) / share;
    const float halfTangent = std::tan(std::clamp(fovY.valueRadians(), 0.01f, Ogre::Math::PI - 0.01f) / 2.0f);
    return frameHeight / (2.0f * halfTangent) + depth / 2.0f;
}

ItemConstraintNumbers itemConstraintNumbers(int index, int count, bool flat, const Ogre::AxisAlignedBox& item,
                                            const Ogre::AxisAlignedBox& group, float aspectRatio,
                                            Ogre::Radian fovY)
{
    const double n = double(count) - index;
    const auto at = [&](float share) { return framingDistance(group, aspectRatio, fovY, share); };
    // An item off the group's centre lies that much nearer or farther, or to the side of the view's axis.
    const float offset =
        item.isFinite() && group.isFinite() ? item.getCenter().distance(group.getCenter()) : 0.0f;
    const float framed = at(kFrameShare);
    ItemConstraintNumbers numbers;
    numbers.occlusion = {0.0f, 0.0f, kAcceptablyHidden, float(kSeenWeight * n)};
    numbers.inView = {1.0f, 0.0f, 1.0f, float(kWholeWeight * n)};
    numbers.distance = {std::sqrt(framed * framed + offset * offset), std::max(0.0f, at(1.0f) - offset),
                        at(kFarPart * kFrameShare) + offset, float(n)};
    numbers.orientation = flat ? ConstraintNumbers{0.0f, 0.0f, float(kPictureSide), float(n)}
                               : ConstraintNumbers{0.0f, 0.0f, float(M_PI / 2), float(n / 5)};
    return numbers;
}

Ogre::AxisAlignedBox middleOf(const Ogre::AxisAlignedBox& items)
{
    if (!items.isFinite())
        return items;
    const Ogre::Vector3 half = items.getHalfSize() * kMiddlePart;
    return Ogre::AxisAlignedBox(items.getCenter() - half, items.getCenter() + half);
}

} // namespace qem
