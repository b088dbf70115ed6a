/*
 * Loads oe_scene documents with OSMScene::createScene, and pictures with loadPicture, into a real
 * OpenGL scene. It checks the result in the scene manager's settings and in rendered pixels.
 * Before each test the fixture writes a box mesh, a material script with a plain Wood material and
 * a sky material, and a gradient sky picture into a temporary folder. On tear-down it removes the
 * window's viewports and its sweeper before the base tear-down. Tests cover a sky and a picture
 * panel being drawn, shadow settings, and the loading bar and background colour when a window is
 * given. A last test checks that a failed load restores the settings it changed.
 */
#include "GlOgre.h"
#include "LoaderTestSupport.h"

#include <CameraPose.h>
#include <ModelLoaders.h>

#include <OgreEntity.h>
#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <cstdlib>
#include <set>

namespace {

const char* const kMaterials = R"(material Wood
{
    technique { pass { diffuse 0.6 0.4 0.2 } }
}
material SkyGradient
{
    technique
    {
        pass
        {
            lighting off
            depth_write off
            texture_unit { texture sky.png }
        }
    }
}
)";

class OsmRenderTest : public qem::test::GlOgreTest
{
protected:
    void SetUp() override
    {
        GlOgreTest::SetUp();
        // The loading overlay is put in place for every test; AFailedLoadGivesTheSettingsBack
        // drops it to make a load fail and restores it afterwards.
        qem::test::ensureLoadingOverlay();
        // The sweeper is made after the base SetUp and reset in TearDown before the base TearDown,
        // so it spans only the test body.
        sweeper = std::make_unique<qem::test::NewGroupSweeper>();
        qem::test::writeBoxMesh(dir / "box.mesh", "Wood");
        qem::test::writeFile(dir / "scene.material", kMaterials);
        // Green rises with the row, from 0.4 at row 0 to 0.4 + 63/160, about 0.79, at row 63, so
        // the sky is not one colour; red stays 0.2 and blue 0.9.
        qem::test::writePicture(dir / "sky.png", 64, 64, [](unsigned, unsigned y) {
            return Ogre::ColourValue(0.2f, 0.4f + y / 160.0f, 0.9f);
        });
    }
    void TearDown() override
    {
        // Viewports a test added are removed only when the GL context was started, before the
        // sweeper and base fixture go.
        if (qem::test::GlOgre* ogre = qem::test::GlOgre::started())
            ogre->window()->removeAllViewports();
        sweeper.reset();
        GlOgreTest::TearDown();
    }

    Ogre::SceneNode* addNode(const std::string& name)
    {
        return sm->getRootSceneNode()->createChildSceneNode(name);
    }
    std::string osm(const std::string& text)
    {
        // The comma operator writes the file first, then yields its path; each call overwrites the
        // same scene.osm.
        return (qem::test::writeFile(dir / "scene.osm", text), dir / "scene.osm").string();
    }

    qem::test::TempDir dir;
    std::unique_ptr<qem::test::NewGroupSweeper> sweeper;
};

TEST_F(OsmRenderTest, ASceneWithASkyAndAPictureIsNotOneFlatColour)
{
    const std::string text = R"(<oe_scene>
      <lightColor r="0.5" g="0.5" b="0.5"/>
      <skyTechnique type="3" material="SkyGradient" dist="500" bow="10" tiling="1" xSegments="16" ySegments="16"
                    drawFirst="true"/>
      <entities><entity name="Crate" filename="box.mesh"><position x="1.2" y="0" z="0"/></entity></entities>
      <lights><light name="Sun" type="directional" on="true"><color r="1" g="1" b="1"/>
        <rotation w="0.9238795" x="-0.3826834" y="0" z="0"/></light></lights>
    </oe_scene>)";
    ASSERT_TRUE(OSMScene::createScene(osm(text), addNode("Environment"), nullptr));
    // A checkerboard of 8-pixel squares alternating yellow and red, kept in its own Poster
    // subfolder.
    qem::test::writePicture(dir / "Poster" / "poster.png", 32, 32, [](unsigned x, unsigned y) {
        return ((x / 8 + y / 8) % 2) ? Ogre::ColourValue(1, 0.9f, 0) : Ogre::ColourValue(0.8f, 0, 0.1f);
    });
    Ogre::SceneNode* poster = addNode("Poster");
    // At x = -0.8 the poster sits left of the crate, which the document places at x = 1.2.
    poster->setPosition(-0.8f, 0, 0);
    ASSERT_TRUE(loadPicture((dir / "Poster" / "poster.png").string(), poster));

    Ogre::Camera* camera = sm->createCamera("QEM test camera");
    camera->setNearClipDistance(0.1f);
    scopelet::poseCamera(camera, Ogre::Vector3(0, 0.3f, 3), Ogre::Vector3(0, 0.3f, 0), Ogre::Radian(0),
                         Ogre::Degree(50));
    const unsigned width = 160, height = 120;
    // renderPixels yields RGBA bytes, four per pixel, row by row, as the indexing below reads
    // them.
    const auto pixels = qem::test::renderPixels(camera, width, height, Ogre::ColourValue::Black);
    // Setting QEM_LOADERS_SHOT to a file path saves the rendered frame there; the checks do not
    // depend on it.
    if (const char* shot = std::getenv("QEM_LOADERS_SHOT")) {
        Ogre::Image image;
        image.loadDynamicImage(const_cast<unsigned char*>(pixels.data()), width, height, 1,
                               Ogre::PF_BYTE_RGBA);
        image.save(shot);
    }

    std::set<Ogre::uint32> colours;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    // At least four distinct colours rules out a frame of background alone or of one flat fill.
    EXPECT_GE(colours.size(), 4u);
    // Points at pixel (x, y)'s RGBA bytes; at(80, 2) starts at byte (2 * 160 + 80) * 4 = 1600.
    auto at = [&](unsigned x, unsigned y) { return &pixels[(y * width + x) * 4]; };
    // The sky picture's blue of 0.9 is about 229 as a byte and its red of 0.2 about 51, where a
    // white dome would have high red too.
    EXPECT_GT(at(80, 2)[2], 150) << "the sky's blue fills the top of the view";
    EXPECT_LT(at(80, 2)[0], 120) << "the sky's picture, not a white dome";
    // Column 45 of 160 lies left of centre, where the poster was moved; both checker colours have
    // red at least 0.8 and blue at most 0.1.
    const unsigned char* posterPixel = at(45, 60);
    EXPECT_GT(posterPixel[0], 100) << "the picture's red or yellow squares";
    EXPECT_LT(posterPixel[2], 100);
}

TEST_F(OsmRenderTest, ShadowSettingsAreApplied)
{
    const std::string text = R"(<oe_scene>
      <shadowTechnique type="18" tex_size="256" tex_count="2"><color r="0.2" g="0.2" b="0.2"/></shadowTechnique>
    </oe_scene>)";
    ASSERT_TRUE(OSMScene::createScene(osm(text), addNode("Hall"), nullptr));
    // The test expects the document's shadow type to come out as stencil modulative, with the
    // colour from the nested color element.
    EXPECT_EQ(sm->getShadowTechnique(), Ogre::SHADOWTYPE_STENCIL_MODULATIVE);
    EXPECT_EQ(sm->getShadowColour(), Ogre::ColourValue(0.2f, 0.2f, 0.2f));
    // tex_count sets the number of shadow texture configurations and tex_size their width.
    ASSERT_EQ(sm->getShadowTextureConfigList().size(), 2u);
    EXPECT_EQ(sm->getShadowTextureConfigList()[0].width, 256u);
    EXPECT_EQ(sm->getShadowTextureConfigList()[0].format, Ogre::PF_X8R8G8B8);
}

TEST_F(OsmRenderTest, TheLoadingBarDrawsIntoTheWindowWhoseViewportsTakeTheBackgroundColour)
{
    Ogre::Camera* camera = sm->createCamera("QEM test camera");
    scopelet::cameraNode(camera);
    Ogre::Viewport* viewport = qem::test::GlOgre::instance().window()->addViewport(camera);
    const std::string text = R"(<oe_scene>
      <bkgcolor r="0.1" g="0.2" b="0.3"/>
      <entities><entity name="Crate" filename="box.mesh"/><entity name="Crate" filename="box.mesh"/></entities>
    </oe_scene>)";
    // Here the window is passed, and each of its viewports is expected to take the document's
    // bkgcolor.
    ASSERT_TRUE(OSMScene::createScene(osm(text), addNode("Hall"), qem::test::GlOgre::instance().window()));

    EXPECT_EQ(viewport->getBackgroundColour(), Ogre::ColourValue(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(sm->hasEntity("Crate"));
    // The two Crate entities clash, so the second gets the suffix ` (0)`.
    EXPECT_TRUE(sm->hasEntity("Crate (0)"));
    // Drawing the loading bar must not leave the main render queue switched off for later frames.
    EXPECT_TRUE(sm->isRenderQueueToBeProcessed(Ogre::RENDER_QUEUE_MAIN)) << "the scene is drawn whole again";
}

TEST_F(OsmRenderTest, AFailedLoadGivesTheSettingsBack)
{
    Ogre::Camera* camera = sm->createCamera("QEM test camera");
    scopelet::cameraNode(camera);
    Ogre::Viewport* viewport = qem::test::GlOgre::instance().window()->addViewport(camera);
    viewport->setBackgroundColour(Ogre::ColourValue::White);
    // With the overlay gone, a load given a window is expected to fail with a runtime assertion;
    // the document holds shadow, background and sky settings, so each can be checked as undone.
    qem::test::dropLoadingOverlay();
    const std::string text = R"(<oe_scene>
      <shadowTechnique type="18" tex_size="256" tex_count="2"/>
      <bkgcolor r="0.1" g="0.2" b="0.3"/>
      <skyTechnique type="3" material="SkyGradient" dist="500" bow="10" tiling="1" xSegments="8" ySegments="8"/>
      <entities><entity name="Crate" filename="box.mesh"/></entities>
    </oe_scene>)";
    // Recorded before the target node is made inside the call below, which is why the node count
    // differs by one later.
    const auto before = qem::test::recordScene(sm);
    EXPECT_THROW(OSMScene::createScene(osm(text), addNode("Hall"), qem::test::GlOgre::instance().window()),
                 Ogre::RuntimeAssertionException);
    // Put back at once so the missing overlay affects only the failed load.
    qem::test::ensureLoadingOverlay();

    EXPECT_EQ(sm->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
    EXPECT_FALSE(sm->isSkyDomeEnabled());
    // The white set before the load is back, not the document's bkgcolor.
    EXPECT_EQ(viewport->getBackgroundColour(), Ogre::ColourValue::White);
    // The sky dome's own planes stay with the scene manager, switched off, for the next dome.
    auto after = qem::test::recordScene(sm);
    for (auto it = after.entities.begin(); it != after.entities.end();)
        it = it->rfind("SkyDomePlane", 0) == 0 ? after.entities.erase(it) : std::next(it);
    EXPECT_EQ(after.entities, before.entities);
    EXPECT_EQ(after.groups, before.groups);
    EXPECT_EQ(after.nodes.size(), before.nodes.size() + 1) << "only the target node, made by the test";
}

} // namespace
