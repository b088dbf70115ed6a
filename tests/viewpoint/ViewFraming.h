#pragma once

// How a computed view shows an item, for the tests and the benchmark of the viewpoint computation: on the
// camera alone (nothing is rendered), how much of its box lies inside the view, how much of the frame the box
// covers on screen, and from how far off its front a flat item is seen; and by the pixel-accurate measures,
// how much of an entity is unhidden and how much of it lies inside the view.

#include "ViewCheck.h"

#include <OgreAxisAlignedBox.h>
#include <OgreCamera.h>
#include <OgreMath.h>
#include <OgreQuaternion.h>

#include <algorithm>
#include <cmath>

namespace qem::test {

/// The share of the box's volume inside the camera's view volume, from points spread evenly through it (11
/// along each side, corners included): 1 exactly when the whole box is in view, 0 when none of it is.
inline double shareInView(const Ogre::Camera& camera, const Ogre::AxisAlignedBox& box)
{
    constexpr int kSteps = 10;
    const Ogre::Vector3 low = box.getMinimum();
    const Ogre::Vector3 size = box.getSize();
    int inside = 0;
    int all = 0;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j)
            for (int k = 0; k <= kSteps; ++k) {
                const Ogre::Vector3 point =
                    low + size * Ogre::Vector3(float(i), float(j), float(k)) / float(kSteps);
                inside += camera.isVisible(point) ? 1 : 0;
                ++all;
            }
    return double(inside) / all;
}

/// The share of the frame that the box covers on screen: the rectangle its corners span in the view, cut to
/// the frame, over the frame. Corners behind the camera cannot be placed on the screen; a box with any
/// corner there counts as covering the whole frame (it is at least as close as that).
inline double frameCovered(const Ogre::Camera& camera, const Ogre::AxisAlignedBox& box)
{
    const Ogre::Matrix4 view = camera.getViewMatrix();
    const Ogre::Matrix4 projection = camera.getProjectionMatrix();
    Ogre::Vector2 low(1.0f, 1.0f);
    Ogre::Vector2 high(-1.0f, -1.0f);
    for (const Ogre::Vector3& corner : box.getAllCorners()) {
        const Ogre::Vector3 eye = view * corner;
        if (eye.z >= 0.0f)
            return 1.0;
        const Ogre::Vector3 screen = projection * eye; // -1 to 1 across the frame each way
        low.makeFloor(Ogre::Vector2(screen.x, screen.y));
        high.makeCeil(Ogre::Vector2(screen.x, screen.y));
    }
    const double width = std::clamp(high.x, -1.0f, 1.0f) - std::clamp(low.x, -1.0f, 1.0f);
    const double height = std::clamp(high.y, -1.0f, 1.0f) - std::clamp(low.y, -1.0f, 1.0f);
    return std::max(0.0, width) * std::max(0.0, height) / 4.0;
}

/// The angle in degrees between the front of something turned by `orientation` (its +Z axis, the side a
/// picture shows its face on) and the direction from `centre` to the camera.
inline double degreesOffFront(const Ogre::Camera& camera, const Ogre::Quaternion& orientation,
                              const Ogre::Vector3& centre)
{
    const Ogre::Vector3 toCamera = (camera.getDerivedPosition() - centre).normalisedCopy();
    const float cosine = std::clamp(orientation.zAxis().dotProduct(toCamera), -1.0f, 1.0f);
    return Ogre::Radian(std::acos(cosine)).valueDegrees();
}

/// What the pixel-accurate measures find of an entity in a camera's view.
struct PixelShares
{
    /// The share of its pixels in the view that nothing but its own object covers; 0 when none is in the
    /// view.
    double unhidden;
    /// The share of it inside the view volume; 0 when none is.
    double inside;
};

/// Renders the entity from the camera with the pixel-accurate evaluator's occlusion and in-view measures
/// (qem::renderedInView). The camera's scene needs a renderer that renders off screen.
inline PixelShares pixelShares(Ogre::Camera& camera, Ogre::Entity* entity)
{
    const qem::ItemInView item = qem::renderedInView({}, &camera, entity, {entity});
    return {item.hidden < 0.0f ? 0.0 : 1.0 - item.hidden, std::max(0.0, double(item.inView))};
}

} // namespace qem::test
