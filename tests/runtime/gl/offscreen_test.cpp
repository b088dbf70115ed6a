/*
 * These tests check the off-screen snapshots: `renderOffScreen`, `renderBoxImage` and
 * `snapshotBox`, run against the started runtime's scene. They check the returned image's size,
 * the PNG file written whatever its extension, the reuse of one camera and node across snapshots
 * with a texture made anew each time, and that overlays stay out. Pixels with no object drawn must
 * have zero alpha. The boxes each test adds are removed by the fixture's tear-down.
 */
#include "RuntimeGl.h"

#include "Cameras.h"
#include "Snapshot.h"
#include "TempDir.h"

#include <OgreCamera.h>
#include <OgreTextureManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

namespace {

using qem::test::readImage;

/// An image has more than one colour.
bool varies(const Ogre::Image& image)
{
    // Every pixel is compared with the first one, so a blank image or a one-pixel image gives
    // false.
    const Ogre::ColourValue first = image.getColourAt(0, 0, 0);
    for (size_t y = 0; y < image.getHeight(); ++y)
        for (size_t x = 0; x < image.getWidth(); ++x)
            if (image.getColourAt(x, y, 0) != first)
                return true;
    return false;
}

std::string header(const std::filesystem::path& file)
{
    // The first four bytes are enough to hold the PNG signature.
    return qem::test::readFile(file).substr(0, 4);
}

class OffScreenTest : public qem::test::RuntimeGlTest
{
protected:
    qem::test::TempDir folder;
    // A 45-degree field of view, shared by every snapshot here.
    const Ogre::Radian fov{Ogre::Math::PI / 4};
};

TEST_F(OffScreenTest, SnapshotWritesAPngOfTheGivenSize)
{
    // The camera at z = 503 with the identity orientation looks down -Z, so this box sits 3 units
    // in front of it.
    addBox({500, 0, 500}, {1, 1, 1}, Ogre::ColourValue(0.2f, 0.8f, 0.3f));
    const auto file = folder / "screen.bmp"; // the extension does not choose the format
    const Ogre::Image image = renderOffScreen(sm, file.string(), {500, 0, 503}, 0.1f, 100, fov, 64, 48, true,
                                              true, Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(image.getWidth(), 64u);
    EXPECT_EQ(image.getHeight(), 48u);
    EXPECT_TRUE(varies(image));
    EXPECT_EQ(header(file), "\x89PNG");
    const Ogre::Image written = readImage(file);
    EXPECT_EQ(written.getWidth(), 64u);
    EXPECT_EQ(written.getHeight(), 48u);
    EXPECT_TRUE(varies(written));

    const Ogre::TexturePtr texture =
        Ogre::TextureManager::getSingleton().getByName("Off-Screen Rendering", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(texture);
    // For a 64 by 48 image, the test expects the off-screen texture to be 128 by 96, twice the
    // requested size.
    EXPECT_EQ(texture->getWidth(), 128u);
    EXPECT_EQ(texture->getHeight(), 96u);
}

TEST_F(OffScreenTest, SnapshotsReuseTheCameraAndRemakeTheTexture)
{
    renderOffScreen(sm, (folder / "a.png").string(), {0, 50, 0}, 0.1f, 100, fov, 32, 32, false, false,
                    Ogre::Quaternion::IDENTITY);
    // The camera is found by name after the first snapshot, so the second can be checked against
    // the same object.
    Ogre::Camera* camera = sm->getCamera("Vorel QEM Off-Screen Camera");
    const Ogre::ResourceHandle first = Ogre::TextureManager::getSingleton()
                                           .getByName("Off-Screen Rendering", Ogre::RGN_DEFAULT)
                                           ->getHandle();
    renderOffScreen(sm, (folder / "b.png").string(), {0, 60, 0}, 0.1f, 100, fov, 40, 20, false, false,
                    Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(sm->getCamera("Vorel QEM Off-Screen Camera"), camera);
    EXPECT_EQ(camera->getParentSceneNode(), sm->getSceneNode("Off-Screen Node"));
    // Between snapshots the camera's node is kept out of the scene graph.
    EXPECT_FALSE(sm->getSceneNode("Off-Screen Node")->isInSceneGraph());
    // A new handle shows the texture was made again; the two sizes here, 32 by 32 and 40 by 20,
    // differ.
    EXPECT_NE(Ogre::TextureManager::getSingleton()
                  .getByName("Off-Screen Rendering", Ogre::RGN_DEFAULT)
                  ->getHandle(),
              first);
}

TEST_F(OffScreenTest, OverlaysNeverShow)
{
    Ogre::Overlay* stats = Ogre::OverlayManager::getSingleton().getByName("Core/DebugOverlay");
    // The debug overlay is shown on purpose, so any overlay drawn into the snapshot would show up.
    stats->show();
    // Looking up into empty sky: only the statistics panel could put a pixel there.
    const Ogre::Image image =
        renderOffScreen(sm, (folder / "sky.png").string(), {0, 500, 0}, 0.1f, 100, fov, 64, 48, false, false,
                        Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_X));
    // It is hidden before the checks, so a failing `ASSERT` does not leave it shown.
    stats->hide();
    for (size_t y = 0; y < image.getHeight(); ++y)
        for (size_t x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ(image.getColourAt(x, y, 0).a, 0.0f) << x << ", " << y;
}

TEST_F(OffScreenTest, BoxImageKeepsItsMargins)
{
    // 2 wide and 4 deep from above into 128 x 128: columns 0-31 and 96-127 are outside the box's proportions.
    const Ogre::Vector3 centre(-400, 10, 300), size(2, 1, 4);
    addBox(centre, size, Ogre::ColourValue(0.9f, 0.7f, 0.1f));
    // A floor just under the box, inside the far plane: it would fill the margins if they were left alone.
    addBox(centre - Ogre::Vector3(0, 0.6f, 0), {20, 0.1f, 20}, Ogre::ColourValue(0.3f, 0.3f, 0.3f));
    const auto file = folder / "map.png";
    const Ogre::Image image =
        renderBoxImage(sm, file.string(), fov, Ogre::AxisAlignedBox(centre - size / 2, centre + size / 2),
                       Ogre::Vector3::NEGATIVE_UNIT_Y, 128, 128);
    const Ogre::Image written = readImage(file);
    for (const Ogre::Image* picture : {&image, &written}) {
        for (size_t y = 0; y < 128; y += 9) {
            // Sample columns from both margins: 0, 17 and 31 on the left, 96, 110 and 127 on the
            // right.
            for (size_t x : {0u, 17u, 31u, 96u, 110u, 127u})
                EXPECT_EQ(picture->getColourAt(x, y, 0).a, 0.0f) << x << ", " << y;
            if (y > 8 && y < 120) { // the box fills the middle, but for the framing's 5 % margin
                // Column 64 is the image's centre, which the box covers on these rows.
                EXPECT_EQ(picture->getColourAt(64, y, 0).a, 1.0f) << y;
            }
        }
    }
}

TEST_F(OffScreenTest, TinyBoxStillRenders)
{
    // A box only 0.03 by 0.03 by 0.002, framed from +Z, must still cover the centre pixel of a 96
    // by 96 image.
    const Ogre::Vector3 centre(300, 0, -300), size(0.03f, 0.03f, 0.002f);
    addBox(centre, size, Ogre::ColourValue(0.9f, 0.9f, 0.9f));
    const Ogre::Image image =
        snapshotBox(sm, (folder / "coin.png").string(), fov, centre, size, Ogre::Vector3::UNIT_Z, 96, 96);
    EXPECT_EQ(image.getColourAt(48, 48, 0).a, 1.0f);
}

} // namespace
