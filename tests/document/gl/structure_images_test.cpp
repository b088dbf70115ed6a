// The walkable structure's images where only a renderer makes them: top views rendered when missing, and the
// volumes textured with their grids.
//
// With QEM_UPDATE_FIXTURES set, the images made here replace those of the two-room fixture folder.

#include "Connectivity.h"
#include "ImageFile.h"
#include "RuntimeState.h"
#include "TwoRooms.h"

#include "MgrIntersectionTest.h"

#include <GlOgre.h>
#include <TempDir.h>

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <cstdlib>

namespace {

using qem::test::readFile;

// Each test gets its own temporary folder and the two-room environment registered in the collision
// world; the runtime's scene manager points at this test's scene manager until TearDown.
class StructureImages : public qem::test::GlOgreTest
{
protected:
    void SetUp() override
    {
        GlOgreTest::SetUp();
        qem::runtime().sceneManager = sm;
        // The collision world is created only when none exists yet, so a world left by an earlier
        // test is reused rather than made twice.
        if (!MgrIntersectionTest::GetCollisionWorld())
            MgrIntersectionTest::Init();
        environment = qem::test::buildTwoRooms(sm);
        MgrIntersectionTest::Add(environment);
    }
    // Undoes SetUp in reverse order: the collision world is reset and the runtime pointer cleared
    // before the base class tears down the scene manager they refer to.
    void TearDown() override
    {
        if (MgrIntersectionTest::GetCollisionWorld())
            MgrIntersectionTest::Reset();
        qem::runtime().sceneManager = nullptr;
        GlOgreTest::TearDown();
    }

    qem::test::TempDir dir;
    Ogre::SceneNode* environment = nullptr;
};

// Reads the pixel's alpha on depth slice 0; the tests treat 0 as transparent and 1 as fully
// covered.
float alphaAt(const Ogre::Image& image, std::size_t x, std::size_t y)
{
    return image.getColourAt(x, y, 0).a;
}

TEST_F(StructureImages, MissingTopViewsAreRenderedAndWrittenAsPng)
{
    // With false, the copied folder lacks the top-view images, so reading the structure must
    // render them and write them beside the structure.
    qem::test::copyTwoRooms(dir.path(), false);
    std::string error;
    auto structure = qem::readStructureFile(dir.path().string(), environment, error);
    ASSERT_TRUE(structure) << error;
    ASSERT_EQ(structure->getCellCount(), 2u);

    for (const char* name : {"Room A.png", "Room B.png", "Environment.png"}) {
        SCOPED_TRACE(name);
        // A written file must begin with the PNG signature, not only be readable back as an image.
        EXPECT_EQ(readFile(dir / name).substr(0, 4), "\x89PNG");
        Ogre::Image written;
        ASSERT_TRUE(qem::readImageFile((dir / name).string(), written));
        EXPECT_EQ(written.getWidth(), 128u);
        EXPECT_EQ(written.getHeight(), 128u);
    }
    // Room A is 6 m wide and 4 m deep: 85 rows show it, 21 above and below stay transparent.
    const Ogre::Image& topView = structure->getCell(0)->getTopView();
    ASSERT_EQ(topView.getWidth(), 128u);
    // Row 10 lies in the transparent band above the room and row 115 in the band below, while the
    // middle row 64 is opaque.
    EXPECT_EQ(alphaAt(topView, 64, 10), 0.0f);
    EXPECT_EQ(alphaAt(topView, 64, 115), 0.0f);
    EXPECT_EQ(alphaAt(topView, 64, 64), 1.0f);
    EXPECT_NE(topView.getColourAt(64, 64, 0), topView.getColourAt(52, 64, 0)); // floor and pillar differ
    EXPECT_EQ(structure->getMapImage().getWidth(), 128u);

    // Fixtures are overwritten only on request; otherwise the test leaves the shared fixture
    // folder untouched.
    if (std::getenv("QEM_UPDATE_FIXTURES")) {
        for (const char* image : qem::test::twoRoomsImages)
            std::filesystem::copy_file(dir / image, qem::test::twoRoomsFixture() / image,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(StructureImages, VolumesShowTheirGridAndFollowAnUpdate)
{
    // This time the whole fixture is copied, images included, so nothing needs rendering here.
    qem::test::copyTwoRooms(dir.path());
    std::string error;
    auto structure = qem::readStructureFile(dir.path().string(), environment, error);
    ASSERT_TRUE(structure) << error;

    // The grid's texture waits for the volume to be shown.
    auto& textures = Ogre::TextureManager::getSingleton();
    EXPECT_FALSE(textures.resourceExists("Room A.bmp", Ogre::RGN_DEFAULT));
    structure->showVolumes(true);
    const Ogre::TexturePtr texture = textures.getByName("Room A.bmp", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getWidth(), 25u);
    EXPECT_EQ(texture->getHeight(), 17u);
    const Ogre::MaterialPtr material =
        Ogre::MaterialManager::getSingleton().getByName("Volume Room A", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(material);
    const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    ASSERT_EQ(pass->getNumTextureUnitStates(), 1u);
    EXPECT_EQ(pass->getTextureUnitState(0)->_getTexturePtr(), texture);
    // A shown volume is see-through: it writes no depth and its diffuse alpha is 0.85.
    EXPECT_FALSE(pass->getDepthWriteEnabled());
    EXPECT_EQ(pass->getDiffuse().a, 0.85f);

    // The update replaces the grid texture under the same name, and the pass must then use the new
    // texture, not the old pointer.
    structure->getCell(0)->update();
    const Ogre::TexturePtr updated = textures.getByName("Room A.bmp", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(updated);
    EXPECT_EQ(pass->getTextureUnitState(0)->_getTexturePtr(), updated);

    // A replacement made before the old structure goes keeps its texture.
    auto replacement = qem::readStructureFile(dir.path().string(), environment, error);
    ASSERT_TRUE(replacement) << error;
    replacement->showVolumes(true);
    structure.reset();
    const Ogre::TexturePtr kept = textures.getByName("Room A.bmp", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(kept);
    const Ogre::MaterialPtr replacementMaterial =
        Ogre::MaterialManager::getSingleton().getByName("Volume Room A", Ogre::RGN_DEFAULT);
    ASSERT_TRUE(replacementMaterial);
    EXPECT_EQ(replacementMaterial->getTechnique(0)->getPass(0)->getTextureUnitState(0)->_getTexturePtr(),
              kept);

    // Once the last structure is gone, its texture and material both leave the default resource
    // group.
    replacement.reset();
    EXPECT_FALSE(textures.resourceExists("Room A.bmp", Ogre::RGN_DEFAULT));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Volume Room A", Ogre::RGN_DEFAULT));
}

} // namespace
