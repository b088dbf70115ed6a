/*
 * Checks three helpers that frame a box in a snapshot image. boxImageMargins splits the image into
 * a centred span that keeps the box's across-to-along ratio, with equal margins on both sides.
 * clearBoxImageMargins makes those margin pixels transparent. boxSnapshotView places a camera
 * whose near and far planes enclose the box. The margins test runs a table of cases, and the
 * clearing test feeds boxImageMargins' result straight into clearBoxImageMargins.
 */
#include "Snapshot.h"

#include <gtest/gtest.h>

#include <OgreColourValue.h>
#include <OgreImage.h>

namespace {

// One expected split: the box's sizes across and along, the image size, whether the margins are
// columns rather than rows, and the inner span and each margin in pixels.
struct MarginCase
{
    const char* name;
    float across, along;
    int width, height;
    bool columns;
    int inner, margin;
};

// The first case traced: 128 * 2 / 4 = 64 inner columns and (128 - 64) / 2 = 32 on each side. In
// the second, 43 + 41 + 43 = 127, so column 127 is left out of the margins. In the last, the inner
// span of 126 is wider than the 64-pixel image, and the margin is 0.
const MarginCase kMargins[] = {
    {"narrow box: columns 0-31 and 96-127", 2, 4, 128, 128, true, 64, 32},
    {"odd leftover: the last column stays", 1, 3.1f, 128, 128, true, 41, 43},
    {"wide box: rows", 4, 1, 128, 128, false, 32, 48},
    {"as wide as deep: no margin", 3, 3, 128, 128, false, 128, 0},
    {"flat box: no margin", 0, 3, 128, 128, false, 0, 0},
    {"box wider than the image allows: no margin", 1, 1.01f, 64, 128, true, 126, 0},
};

TEST(BoxImage, MarginsKeepTheBoxProportions)
{
    for (const MarginCase& c : kMargins) {
        SCOPED_TRACE(c.name);
        const qem::BoxImageMargins m = qem::boxImageMargins(c.across, c.along, c.width, c.height);
        EXPECT_EQ(m.columns, c.columns);
        EXPECT_EQ(m.inner, c.inner);
        EXPECT_EQ(m.margin, c.margin);
    }
}

TEST(BoxImage, ClearingMakesOnlyTheMarginsTransparent)
{
    Ogre::Image image(Ogre::PF_BYTE_RGBA, 9, 3);
    for (size_t y = 0; y < 3; ++y)
        for (size_t x = 0; x < 9; ++x)
            image.setColourAt(Ogre::ColourValue(0.2f, 0.4f, 0.6f, 1.0f), x, y, 0);
    qem::clearBoxImageMargins(image, qem::boxImageMargins(1, 1.5f, 9, 3)); // inner 2, margin 3
    for (size_t x = 0; x < 9; ++x) {
        SCOPED_TRACE(x);
        // Columns 0-2 and 5-7 are margin and 3-4 the inner span; column 8, left over after 3 + 2 +
        // 3, stays opaque.
        const bool margin = x < 3 || (x >= 5 && x < 8);
        for (size_t y = 0; y < 3; ++y) {
            const Ogre::ColourValue c = image.getColourAt(x, y, 0);
            EXPECT_FLOAT_EQ(c.a, margin ? 0.0f : 1.0f);
            // Byte channels hold 0.4 only to the nearest 1/255, hence the tolerance.
            EXPECT_NEAR(c.g, 0.4f, 0.003f); // the colour stays
        }
    }

    // An RGB image has no alpha channel, so clearing its margins leaves pixel (0, 0), which lies
    // inside the left margin, as it was.
    Ogre::Image opaque(Ogre::PF_BYTE_RGB, 9, 3);
    opaque.setColourAt(Ogre::ColourValue(1, 0, 0), 0, 0, 0);
    qem::clearBoxImageMargins(opaque, qem::boxImageMargins(1, 1.5f, 9, 3));
    EXPECT_EQ(opaque.getColourAt(0, 0, 0), Ogre::ColourValue(1, 0, 0));
}

TEST(BoxImage, SnapshotClipPlanesHoldTheBox)
{
    const Ogre::Radian fov(Ogre::Math::PI / 4);
    const Ogre::Vector3 centre(1, 2, 3);

    const qem::BoxSnapshotView room =
        qem::boxSnapshotView(fov, centre, {4, 3, 2}, Ogre::Vector3::NEGATIVE_UNIT_Y, 128, 128);
    const float distance = room.pose.position.distance(centre);
    EXPECT_FLOAT_EQ(room.nearClip, distance - 1.6f);
    EXPECT_FLOAT_EQ(room.farClip, distance + 1.6f);

    // A box of a few centimetres would put the near plane behind the camera.
    const qem::BoxSnapshotView coin =
        qem::boxSnapshotView(fov, centre, {0.03f, 0.002f, 0.03f}, Ogre::Vector3::UNIT_Z, 96, 96);
    // When the box's reach would put the near plane at or behind the camera, the near clip is held
    // at this floor value instead.
    EXPECT_FLOAT_EQ(coin.nearClip, qem::kMinSnapshotNearClip);
    EXPECT_GT(coin.farClip, coin.pose.position.distance(centre));
}

} // namespace
