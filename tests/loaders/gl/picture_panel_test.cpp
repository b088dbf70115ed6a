/*
 * Loads pictures with loadPicture into a real OpenGL scene and checks the panel built for them.
 * The panel is a front and a rear face mesh whose longer side is one unit, hung on a holder node.
 * It has an alpha-blended material and a texture in a resource group named after the item's node.
 * The fixture writes generated pictures into a temporary folder and wraps each test in a sweeper,
 * made after the base fixture and released before it. Tests cover sizing, layout, two items
 * sharing one picture, pictures beside material and GPU program scripts, broken pictures, and
 * transparency seen from both sides.
 */
#include "GlOgre.h"
#include "LoaderTestSupport.h"

#include <CameraPose.h>
#include <ModelLoaders.h>

#include <OgreEntity.h>
#include <OgreGpuProgramManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <gmock/gmock.h>

#include <filesystem>

using qem::test::childNames;
using qem::test::recordScene;
using qem::test::writePicture;
using ::testing::ElementsAre;

namespace {

class PicturePanelTest : public qem::test::GlOgreTest
{
protected:
    void SetUp() override
    {
        GlOgreTest::SetUp();
        sweeper = std::make_unique<qem::test::NewGroupSweeper>();
    }
    void TearDown() override
    {
        sweeper.reset();
        GlOgreTest::TearDown();
    }

    Ogre::SceneNode* addNode(const std::string& name)
    {
        return sm->getRootSceneNode()->createChildSceneNode(name);
    }
    // Red repeats every 7 columns and green every 5 rows, so the picture is not one flat colour;
    // the written path is returned.
    std::string picture(const std::string& name, unsigned width, unsigned height)
    {
        writePicture(dir / name, width, height, [](unsigned x, unsigned y) {
            return Ogre::ColourValue((x % 7) / 7.0f, (y % 5) / 5.0f, 0.5f);
        });
        return (dir / name).string();
    }

    qem::test::TempDir dir;
    std::unique_ptr<qem::test::NewGroupSweeper> sweeper;
};

TEST_F(PicturePanelTest, ThePanelsLongerSideIsOneAndTheOtherKeepsThePicturesProportions)
{
    struct Case
    {
        const char* name;
        unsigned width, height;
        float panelWidth, panelHeight;
    };
    // Worked sizes: 64 by 48 gives 1 by 48/64 = 0.75, 30 by 40 gives 30/40 = 0.75 by 1, and a
    // square gives 1 by 1.
    const Case cases[] = {
        {"landscape", 64, 48, 1.0f, 0.75f},
        {"portrait", 30, 40, 0.75f, 1.0f},
        {"square", 32, 32, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ogre::SceneNode* item = addNode(c.name);
        EXPECT_TRUE(loadPicture(picture(std::string(c.name) + ".png", c.width, c.height), item));
        // Each face is its own mesh, named after the node plus Front or Rear, in the node's group;
        // only width and height are checked.
        for (const char* side : {" Front", " Rear"}) {
            const Ogre::MeshPtr mesh =
                Ogre::MeshManager::getSingleton().getByName(c.name + std::string(side), c.name);
            ASSERT_TRUE(mesh);
            const Ogre::Vector3 size = mesh->getBounds().getSize();
            EXPECT_NEAR(size.x, c.panelWidth, 1e-5);
            EXPECT_NEAR(size.y, c.panelHeight, 1e-5);
        }
        Ogre::TextureUnitState* unit = Ogre::MaterialManager::getSingleton()
                                           .getByName(c.name, c.name)
                                           ->getTechnique(0)
                                           ->getPass(0)
                                           ->getTextureUnitState(0);
        // The size read back from the texture unit must agree with the mesh bounds.
        const auto [width, height] = pictureSize(unit);
        EXPECT_FLOAT_EQ(width, c.panelWidth);
        EXPECT_FLOAT_EQ(height, c.panelHeight);
    }
}

TEST_F(PicturePanelTest, ThePanelHangsOnAHolderWithBothFacesOneCentimetreApart)
{
    Ogre::SceneNode* item = addNode("Poster");
    loadPicture(picture("poster.png", 40, 20), item);

    // The item node gets one child, the holder; the name Poster is the item's, so the holder's
    // gets ` (0)`.
    EXPECT_THAT(childNames(item), ElementsAre("Poster (0)"));
    Ogre::SceneNode* holder = sm->getSceneNode("Poster (0)");
    // One node per face.
    ASSERT_EQ(holder->numChildren(), 2u);
    Ogre::Entity* front = sm->getEntity("Poster Front");
    Ogre::Entity* rear = sm->getEntity("Poster Rear");
    EXPECT_EQ(front->getParentSceneNode()->getParent(), holder);
    // The faces sit 0.005 in front of and behind the holder, 0.01 apart.
    EXPECT_EQ(front->getParentSceneNode()->getPosition(), Ogre::Vector3(0, 0, 0.005f));
    EXPECT_EQ(rear->getParentSceneNode()->getPosition(), Ogre::Vector3(0, 0, -0.005f));
    // Both faces share one material named and grouped after the item, blending by the texture's
    // alpha.
    for (Ogre::Entity* face : {front, rear}) {
        const Ogre::MaterialPtr& material = face->getSubEntity(0)->getMaterial();
        EXPECT_EQ(material->getName(), "Poster");
        EXPECT_EQ(material->getGroup(), "Poster");
        const Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        EXPECT_EQ(pass->getSourceBlendFactor(), Ogre::SBF_SOURCE_ALPHA);
        EXPECT_EQ(pass->getDestBlendFactor(), Ogre::SBF_ONE_MINUS_SOURCE_ALPHA);
        EXPECT_EQ(pass->getTextureUnitState(0)->getTextureName(), "poster.png");
    }
    // The texture is loaded into the item's group too.
    EXPECT_EQ(Ogre::TextureManager::getSingleton().getByName("poster.png", "Poster")->getGroup(), "Poster");
}

TEST_F(PicturePanelTest, OnePictureUsedByTwoItemsMakesTwoPanelsOfTheirOwn)
{
    const std::string vase = picture("vase.png", 20, 40);
    Ogre::SceneNode* first = addNode("Vase");
    // Named before either load, so Vase (0) is already taken when the first load names its holder;
    // the second load must still not clash.
    Ogre::SceneNode* second = addNode("Vase (0)");
    loadPicture(vase, first);
    EXPECT_NO_THROW(loadPicture(vase, second));

    for (const char* name : {"Vase", "Vase (0)"}) {
        SCOPED_TRACE(name);
        const Ogre::MeshPtr front =
            Ogre::MeshManager::getSingleton().getByName(name + std::string(" Front"), name);
        ASSERT_TRUE(front);
        // A 20 by 40 picture is portrait: 20/40 = 0.5 wide and 1 high, with no depth.
        EXPECT_TRUE(front->getBounds().getSize().positionEquals(Ogre::Vector3(0.5f, 1, 0), 1e-5f));
        EXPECT_EQ(sm->getEntity(name + std::string(" Rear"))->getSubEntity(0)->getMaterial()->getName(),
                  name);
    }
    // The second one stands apart, seen by a camera of its own.
    second->setPosition(10, 0, 0);
    sm->setAmbientLight(Ogre::ColourValue::White);
    Ogre::Camera* camera = sm->createCamera("QEM test camera");
    camera->setNearClipDistance(0.1f);
    scopelet::poseCamera(camera, Ogre::Vector3(10, 0, 2), Ogre::Vector3(10, 0, 0), Ogre::Radian(0),
                         Ogre::Degree(20));
    // Kept to compare with a frame rendered after the first item is unloaded.
    const auto shown = qem::test::renderPixels(camera, 64, 64, Ogre::ColourValue(1, 0, 0));

    // Unloading the first item removes its group and entities, while the second's panel stays
    // loaded.
    qem::unloadModel(first);
    EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("Vase"));
    EXPECT_FALSE(sm->hasEntity("Vase Front"));
    EXPECT_TRUE(sm->getEntity("Vase (0) Front")->getMesh()->isLoaded());
    // The other one keeps its picture: a texture of its own group, drawn as before.
    const Ogre::TexturePtr& texture = Ogre::MaterialManager::getSingleton()
                                          .getByName("Vase (0)", "Vase (0)")
                                          ->getTechnique(0)
                                          ->getPass(0)
                                          ->getTextureUnitState(0)
                                          ->_getTexturePtr();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getGroup(), "Vase (0)");
    // Identical pixels show the second panel still draws as it did.
    EXPECT_TRUE(qem::test::renderPixels(camera, 64, 64, Ogre::ColourValue(1, 0, 0)) == shown);
}

// The picture's folder is registered for its group, so the folder's material scripts are read with it; a
// definition another group has made already (the same folder loaded before) must not stop the picture.
TEST_F(PicturePanelTest, APictureBesideAMaterialScriptLoadsAgainAndAfterAModelOfItsFolder)
{
    const std::string path = picture("poster.png", 32, 16);
    qem::test::writeBoxMesh(dir / "box.mesh", "Wall");
    // A script beside the picture defines Wall, which the dotScene load below reads first, under
    // the Room group.
    qem::test::writeFile(dir / "wall.material", "material Wall\n{\n    technique\n    {\n        pass\n"
                                                "        {\n            lighting off\n        }\n    }\n}\n");
    qem::test::writeFile(dir / "wall.scene", R"(<scene formatVersion="1.1"><nodes>
        <node name="Wall"><entity name="Wall" meshFile="box.mesh"/></node></nodes></scene>)");

    // After this load, the folder's scripts have been read once under another group before any
    // picture loads.
    qem::loadDotSceneModel((dir / "wall.scene").string(), addNode("Room"), nullptr);
    // Each item loads the same picture into its own group, so the folder's script is read two more
    // times.
    for (const char* item : {"Poster", "Poster copy"}) {
        SCOPED_TRACE(item);
        Ogre::SceneNode* node = addNode(item);
        bool loaded = false;
        // Assigned inside the assertion so a throw fails the case and a false result is still
        // checked below.
        ASSERT_NO_THROW(loaded = loadPicture(path, node));
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(sm->hasEntity(item + std::string(" Front")));
        // The face's texture must be loaded, not only the entity made.
        EXPECT_TRUE(sm->getEntity(item + std::string(" Front"))
                        ->getSubEntity(0)
                        ->getMaterial()
                        ->getTechnique(0)
                        ->getPass(0)
                        ->getTextureUnitState(0)
                        ->_getTexturePtr()
                        ->isLoaded());
    }
}

// The renderer knows a GPU program by its name alone, and keeps shared parameters after their group goes. A
// folder declaring both loads again after it went, and below two nodes at once, each load using programs of
// its own group.
TEST_F(PicturePanelTest, APictureBesideAGpuProgramScriptLoadsAgainAndTwiceAtOnce)
{
    // The fixture folder, copied next to the picture, provides the material Tint, its vertex
    // program TintVS and the shared parameters TintShared that the checks below look up.
    std::filesystem::copy(qem::test::fixturesDir() / "loaders" / "tinted-poster", dir.path());
    const std::string path = picture("poster.png", 32, 16);
    auto& materials = Ogre::MaterialManager::getSingleton();
    auto& programs = Ogre::GpuProgramManager::getSingleton();
    // The program the material of `node`'s group named `material` runs, once that material has loaded.
    const auto programOf = [&](const std::string& material, Ogre::SceneNode* node) {
        const Ogre::MaterialPtr tint = materials.getByName(material, node->getName());
        EXPECT_TRUE(tint) << material;
        if (!tint)
            return Ogre::GpuProgramPtr();
        EXPECT_EQ(tint->getGroup(), node->getName());
        // Loading the material resolves its pass's vertex program before it is read.
        tint->load();
        const Ogre::Pass* pass = tint->getTechnique(0)->getPass(0);
        EXPECT_TRUE(pass->hasVertexProgram());
        return pass->hasVertexProgram() ? pass->getVertexProgram() : Ogre::GpuProgramPtr();
    };

    // Two rounds under the same node name; the second shows the plain names are free again after
    // unloading.
    for (const char* round : {"first load", "after unloading"}) {
        SCOPED_TRACE(round);
        Ogre::SceneNode* poster = addNode("Poster");
        ASSERT_NO_THROW(loadPicture(path, poster));
        const Ogre::GpuProgramPtr program = programOf("Tint", poster);
        ASSERT_TRUE(program);
        EXPECT_EQ(program->getName(), "TintVS");
        EXPECT_EQ(program->getGroup(), "Poster");
        qem::unloadModel(poster);
        // The program is looked up by name alone and must be gone once its group is unloaded.
        EXPECT_FALSE(programs.getByName("TintVS")) << "the program goes with its group";
    }

    Ogre::SceneNode* first = addNode("Poster");
    Ogre::SceneNode* second = addNode("Poster (0)");
    ASSERT_NO_THROW(loadPicture(path, first));
    ASSERT_NO_THROW(loadPicture(path, second));
    // With Poster already holding Tint and TintVS, the second load's definitions get its group
    // name as a prefix: Poster (0)/Tint and Poster (0)/TintVS.
    const Ogre::GpuProgramPtr own = programOf("Poster (0)/Tint", second);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->getName(), "Poster (0)/TintVS");
    EXPECT_EQ(own->getGroup(), "Poster (0)");
    // The first load keeps the unprefixed names in its own group.
    EXPECT_EQ(programOf("Tint", first)->getGroup(), "Poster");

    qem::unloadModel(first);
    // After the first unloads, the second's program is still found under its prefixed name and
    // group.
    EXPECT_EQ(programs.getByName("Poster (0)/TintVS", "Poster (0)"), own) << "the second keeps its program";
    EXPECT_TRUE(programs.getAvailableSharedParameters().count("TintShared"));
    // The second item's face material stays loaded after the first is unloaded.
    EXPECT_TRUE(sm->getEntity("Poster (0) Front")->getSubEntity(0)->getMaterial()->isLoaded());
}

TEST_F(PicturePanelTest, BrokenPicturesRaiseAnErrorAndLeaveTheSceneAsItWas)
{
    // The bytes of a valid PNG, whose first half makes the truncated case.
    const std::string good = qem::test::readFile(picture("good.png", 16, 16));
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a picture", "this is no picture"},
        {"truncated", good.substr(0, good.size() / 2)},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        qem::test::writeFile(dir / (std::string(name) + ".png"), content);
        Ogre::SceneNode* item = addNode(std::string("Item ") + name);
        // The snapshot follows the node's creation, so only what the failed load made could
        // differ.
        const auto before = recordScene(sm);
        // Each case must throw an Ogre exception rather than return false.
        EXPECT_THROW(loadPicture((dir / (std::string(name) + ".png")).string(), item), Ogre::Exception);
        EXPECT_EQ(recordScene(sm), before);
    }
    Ogre::SceneNode* item = addNode("Nowhere");
    const auto before = recordScene(sm);
    // A missing file is checked the same way, outside the loop, since there is no file to write.
    EXPECT_THROW(loadPicture((dir / "nowhere.png").string(), item), Ogre::Exception);
    EXPECT_EQ(recordScene(sm), before);
}

TEST_F(PicturePanelTest, TransparentPixelsShowTheSceneBehindFromBothSides)
{
    // The left half of the picture is clear, the right half opaque green.
    writePicture(dir / "half.png", 32, 32, [](unsigned x, unsigned) {
        // Columns 0 to 15 have alpha 0; columns 16 to 31 are green with alpha 1.
        return x < 16 ? Ogre::ColourValue(0, 0, 0, 0) : Ogre::ColourValue(0, 1, 0, 1);
    });
    loadPicture((dir / "half.png").string(), addNode("Half"));
    sm->setAmbientLight(Ogre::ColourValue::White); // the panel is lit like the rest of the scene
    Ogre::Camera* camera = sm->createCamera("QEM test camera");
    camera->setNearClipDistance(0.1f);
    const Ogre::ColourValue red(1, 0, 0);
    // The camera is posed at z = 2 and then at z = -2, on either side of the panel's node at the
    // origin.
    for (const float z : {2.0f, -2.0f}) {
        SCOPED_TRACE(z > 0 ? "front" : "rear");
        scopelet::poseCamera(camera, Ogre::Vector3(0, 0, z), Ogre::Vector3::ZERO, Ogre::Radian(0),
                             Ogre::Degree(20));
        const auto pixels = qem::test::renderPixels(camera, 64, 64, red);
        // RGBA bytes of pixel (x, y) in the 64 by 64 frame.
        auto pixel = [&](unsigned x, unsigned y) { return &pixels[(y * 64 + x) * 4]; };
        // Each face shows the picture the right way round: its clear half on the viewer's left.
        const unsigned clear = 26, opaque = 38;
        EXPECT_GT(pixel(clear, 32)[0], 200) << "the red background shows through";
        EXPECT_LT(pixel(clear, 32)[1], 50);
        EXPECT_GT(pixel(opaque, 32)[1], 200) << "the picture covers the background";
        EXPECT_LT(pixel(opaque, 32)[0], 50);
    }
}

} // namespace
