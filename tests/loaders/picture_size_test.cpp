/*
 * Tests pictureSize, which turns a picture's pixel size into a panel whose longer side is 1. Also
 * checks that loadPicture throws on an unreadable file without changing the scene.
 */
#include "LoaderTestSupport.h"

#include <Picture.h>

namespace {

TEST(PictureSize, TheLongerSideIsOneAndTheOtherKeepsThePicturesProportions)
{
    struct Case
    {
        unsigned width, height;
        float panelWidth, panelHeight;
    };
    // 1024 × 768 gives 1 by 0.75 (768 / 1024). 600 × 800 gives 0.75 by 1. A square gives 1 by 1,
    // and 0 × 0 also gives 1 by 1.
    const Case cases[] = {{1024, 768, 1, 0.75f}, {600, 800, 0.75f, 1}, {512, 512, 1, 1}, {0, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto [width, height] = pictureSize(c.width, c.height);
        EXPECT_FLOAT_EQ(width, c.panelWidth);
        EXPECT_FLOAT_EQ(height, c.panelHeight);
    }
}

class PictureWithoutRenderSystem : public qem::test::LoaderTest
{
};

TEST_F(PictureWithoutRenderSystem, RaisesAnErrorAndLeavesTheSceneAsItWas)
{
    qem::test::writeFile(dir / "poster.png", "not even a picture");
    Ogre::SceneNode* poster = addNode("Poster");
    const auto before = qem::test::recordScene(sm);
    // The file's text is no image, so loading it must throw.
    EXPECT_THROW(loadPicture((dir / "poster.png").string(), poster), Ogre::Exception);
    EXPECT_EQ(qem::test::recordScene(sm), before);
}

} // namespace
