#pragma once

// What the stop-viewpoint dialog asks of a computed view for each item the author includes: the values of the
// constraints it makes, apart from how it makes them (DialogVOI::addItemConstraints).

#include <OgreAxisAlignedBox.h>
#include <OgreMath.h>

namespace Ogre {
class Camera;
}

namespace qem {

/// The aspect ratio of the frame a view is computed for: that of the author's view (`view`, the editor's 3-D
/// view), or of the stop's 4:3 picture where the view is wider, so that what the computed view frames shows
/// in both, and in any wider frame (the player's screen): the vertical field of view stays, so a wider frame
/// only adds room at the sides. 4:3 without a view.
float framingAspectRatio(const Ogre::Camera* view);

/// The share of an item that a view may leave hidden behind other things: none fits best, and a view that
/// hides this much of it or more gets none of the credit for showing it.
constexpr float kAcceptablyHidden = 0.1f;

/// The values of one constraint: the raw value that fits best, the acceptable range and the weight.
struct ConstraintNumbers
{
    float desired;
    float min;
    float max;
    float weight;
};

/// The values of the constraints of one included item.
struct ItemConstraintNumbers
{
    ConstraintNumbers occlusion;
    ConstraintNumbers inView;   ///< for each entity of a model, for a picture's face
    ConstraintNumbers distance; ///< from the camera to the item, in world units
    ConstraintNumbers
        orientation; ///< radians off the item's front: horizontally for a model, in three
                     ///< dimensions off the face of a flat item (HorizontalOrientationEvaluator)
};

/// How far from the centre of `group` (the included items' boxes merged) the camera stands when the group,
/// with the space between its items, fills `share` of the frame's width or of its height, whichever it
/// fills first, for a frame of that aspect ratio and vertical field of view. The group's depth (its thinner
/// horizontal side) lies half in front of its centre.
float framingDistance(const Ogre::AxisAlignedBox& group, float aspectRatio, Ogre::Radian fovY, float share);

/// The values for the included item at `index` of `count` (the first weighs most: as many times the last
/// one's weight as there are items from it on), flat (a picture, a flat model) or not, whose box is `item`,
/// when the included
/// items together (`group`, their boxes merged) are framed in a frame of that aspect ratio and vertical field
/// of view. Weighed against the distance's weight:
/// - the item whole in view (each entity of a model; a picture's face), twice as much (the pixel-accurate
///   measure scores a part cut off by its share, and a gain in distance or side should not make up for it);
/// - not hidden behind anything, three times as much, more than the distance and the side together: a view
///   with a tenth of the item or more hidden gets none of this credit, so that the search prefers a view
///   that sees the item to one that stands at the wanted distance and side behind something;
/// - the camera as far away as frames the items together at three quarters of the frame (framingDistance);
///   nearer than where they fill the frame, or farther than where they fill three quarters of that, is out of
///   range. An item off the group's centre is wanted as far as it lies to the side of the view's axis, and
///   its range widens by its offset either way;
/// - seen from its front: a flat item square on to its face (scopelet::flatFace; a picture's is +Z), less the
///   farther off its normal up to 75 degrees, from above or below as from the side, as much; a model from its
///   front half (+Z), a fifth, as few models show which side is their front.
ItemConstraintNumbers itemConstraintNumbers(int index, int count, bool flat, const Ogre::AxisAlignedBox& item,
                                            const Ogre::AxisAlignedBox& group, float aspectRatio,
                                            Ogre::Radian fovY);

/// Where the camera may look when it frames the included items (their boxes merged): the middle of them, a
/// box of a quarter of their size about their centre, so that the view centres them. Looking at an edge of
/// an item puts the item at the frame's edge, where a cut may cost less than the rest of the view gains.
Ogre::AxisAlignedBox middleOf(const Ogre::AxisAlignedBox& items);

} // namespace qem
