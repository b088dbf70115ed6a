// Renderer start-up from the files the build lays out, and its refusals. In an executable of its own: it
// makes and ends the process's renderer root.

#include "TestPanel.h"

#include "MgrIntersectionTest.h"
#include "PAMeasures.h"
#include "Process.h"
#include "RuntimeState.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>
#include <OgreMeshManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <wx/init.h>

#include <cstdlib>

namespace {

using qem::test::TempDir;

/// A renderer configuration dialog that the user cancels; it notes the render system it came up with.
class CancelledDialog : public qem::RendererConfigProvider
{
public:
    bool configure(Ogre::Root& root) override
    {
        ++asked;
        offered = root.getRenderSystem() ? root.getRenderSystem()->getName() : std::string();
        return false;
    }
    int asked = 0;
    std::string offered;
};

class RendererStartup : public ::testing::Test
{
protected:
    void SetUp() override { setenv("QEM_USER_DATA_DIR", user.path().c_str(), 1); }
    void TearDown() override { unsetenv("QEM_USER_DATA_DIR"); }

    wxInitializer toolkit;
    TempDir user;
};

struct RefusalCase
{
    const char* name;
    const char* plugins;   ///< null: no file
    const char* resources; ///< null: no file
    const char* says;      ///< part of the error text
};

TEST_F(RendererStartup, RefusesMissingOrUnusableFilesAndLeavesNoRenderer)
{
    const std::string glPlugins = qem::test::readFile(qem::applicationDir() + "plugins.cfg");
    const std::string noRenderSystem = "PluginFolder=" OGRE_PLUGIN_DIR "\nPlugin=Codec_FreeImage\n";
    const RefusalCase cases[] = {
        {"no plug-in list", nullptr, "[General]\n", "plugins.cfg"},
        {"no render system", noRenderSystem.c_str(), "[General]\n", "No render system"},
        {"no resource list", glPlugins.c_str(), nullptr, "resources.cfg"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir app;
        if (c.plugins)
            qem::test::writeFile(app / "plugins.cfg", c.plugins);
        if (c.resources)
            qem::test::writeFile(app / "resources.cfg", c.resources);
        try {
            qem::test::TestPanel panel(app.path().string(), 64, 64);
            ADD_FAILURE() << "started";
        } catch (const qem::RendererStartError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(Ogre::Root::getSingletonPtr(), nullptr);
    }
}

TEST_F(RendererStartup, StartsFromItsFilesAndTearsDown)
{
    auto cancelled = std::make_unique<CancelledDialog>();
    const CancelledDialog* dialog = cancelled.get();
    qem::setRendererConfigProvider(std::move(cancelled));
    {
        qem::test::TestPanel panel(qem::applicationDir(), 320, 240);

        // No saved configuration and a cancelled dialog: no window, no scene. The dialog came up with the
        // render system installed chosen, so that it could have been accepted as it was.
        EXPECT_FALSE(panel.start());
        EXPECT_EQ(dialog->asked, 1);
        EXPECT_EQ(dialog->offered, "OpenGL Rendering Subsystem");
        EXPECT_EQ(panel.getRenderWindow(), nullptr);
        EXPECT_EQ(panel.getSceneManager(), nullptr);

        qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());
        ASSERT_TRUE(panel.start());
        ASSERT_NE(panel.getSceneManager(), nullptr);
        EXPECT_EQ(panel.getSceneManager()->getName(), "QEM Scene Manager");
        EXPECT_TRUE(std::filesystem::exists(user / "ogre.cfg"));
        EXPECT_TRUE(std::filesystem::exists(user / "Ogre.log"));

        const qem::RuntimeState& state = qem::runtime();
        EXPECT_EQ(state.sceneManager, panel.getSceneManager());
        EXPECT_EQ(state.renderWindow, panel.getRenderWindow());
        ASSERT_NE(state.view.firstPersonCamera, nullptr);
        EXPECT_EQ(state.view.firstPersonCamera->getName(), "QEM First Person Camera");
        EXPECT_EQ(state.view.mapCamera->getName(), "QEM Map Camera");
        EXPECT_EQ(panel.getRenderWindow()->getViewport(0)->getCamera(), state.view.firstPersonCamera);
        EXPECT_NE(state.view.viewportOverlay, nullptr);
        EXPECT_NE(MgrIntersectionTest::GetCollisionWorld(), nullptr);
        // The description panel's frame (its border and title bar from the media) and the camera engine.
        EXPECT_EQ(state.description.border, 4);
        EXPECT_EQ(state.description.titleHeight, 24);
        ASSERT_NE(state.description.frame, nullptr);
        EXPECT_FALSE(state.description.frame->isVisible());
        EXPECT_NE(state.engine, nullptr);
        ASSERT_NE(state.engineCamera, nullptr);
        EXPECT_EQ(state.engineCamera->getName(), "QEM-ZOV Camera");
        EXPECT_FLOAT_EQ(state.engineCamera->getFarClipDistance(),
                        state.view.firstPersonCamera->getFarClipDistance());

        // The program's media are where resources.cfg says.
        auto& overlays = Ogre::OverlayManager::getSingleton();
        for (const char* name :
             {"Core/DebugOverlay", "Core/ViewportOverlay", "Core/LoadOverlay", "Core/NaviOverlay"}) {
            SCOPED_TRACE(name);
            EXPECT_NE(overlays.getByName(name), nullptr);
        }
        for (const char* name :
             {"Core/CurrFps", "Core/AverageFps", "Core/BestFps", "Core/WorstFps", "Core/NumTris",
              "Core/NumBatches", "Core/DebugText", "Core/LoadPanel/Bar", "Core/LoadPanel/Bar/Progress",
              "Core/LoadPanel/Description", "Core/LoadPanel/Comment", "Navi/NaviPanel", "Navi/NaviText",
              "Navi/ButtonBack", "Navi/ButtonForward", "Navi/ButtonMinimize", "Navi/ButtonMaximize"}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(overlays.hasOverlayElement(name));
        }
        EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("QEM/grid", Ogre::RGN_DEFAULT));
        // The camera library's off-screen materials, which its pixel-accurate evaluator draws targets in,
        // wait for its first measure: starting compiles none of their shaders.
        auto& materials = Ogre::MaterialManager::getSingleton();
        EXPECT_FALSE(materials.resourceExists("ZOV_OSR_Size", Ogre::RGN_AUTODETECT));
        {
            PASizeEvaluator measure(panel.getSceneManager(), 64, 48);
        }
        const Ogre::MaterialPtr offScreen = materials.getByName("ZOV_OSR_Size", Ogre::RGN_AUTODETECT);
        ASSERT_TRUE(offScreen);
        EXPECT_EQ(offScreen->getGroup(), "Scopelet");
        for (const char* name : {"avatar.mesh", "VOI.mesh", "axes.mesh"}) {
            SCOPED_TRACE(name);
            const Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().load(name, Ogre::RGN_DEFAULT);
            ASSERT_GT(mesh->getNumSubMeshes(), 0u);
            EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(
                mesh->getSubMesh(0)->getMaterialName(), Ogre::RGN_DEFAULT));
            EXPECT_EQ(mesh->getSubMesh(0)->getMaterialName().rfind("QEM/", 0), 0u);
        }

        // Text and panels render with the font and materials of the media.
        overlays.getOverlayElement("Core/DebugText")->setCaption("Headlight ON \xc3\xa8");
        overlays.getByName("Core/DebugOverlay")->show();
        overlays.getByName("Core/LoadOverlay")->show();
        EXPECT_NO_THROW(panel.getRoot()->renderOneFrame());
        EXPECT_TRUE(Ogre::FontManager::getSingleton().getByName("QEM/Sans")->isLoaded());
        overlays.getByName("Core/LoadOverlay")->hide();
        overlays.getByName("Core/DebugOverlay")->hide();
    }
    // Torn down: the scene and the window are gone; the root stays for the rest of the process.
    EXPECT_EQ(qem::runtime().sceneManager, nullptr);
    EXPECT_EQ(qem::runtime().view.firstPersonCamera, nullptr);
    EXPECT_EQ(qem::runtime().engine, nullptr);
    EXPECT_EQ(qem::runtime().engineCamera, nullptr);
    EXPECT_EQ(qem::runtime().description.frame, nullptr);
    ASSERT_NE(Ogre::Root::getSingletonPtr(), nullptr);
    EXPECT_FALSE(Ogre::Root::getSingleton().isInitialised());

    // Nothing of the media was refused by the renderer's script readers, which report in the log only.
    const std::string log = qem::test::readFile(user / "Ogre.log");
    const size_t error = log.find("Error:");
    EXPECT_EQ(error, std::string::npos) << log.substr(error, log.find('\n', error) - error);
}

} // namespace
