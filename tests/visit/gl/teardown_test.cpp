// The scene set-up of a 3-D front end and its teardown, with and without the description panel "Display"
// made. Each test starts and ends the process's renderer: CTest runs each in a process of its own.

#include "TestPanel.h"

#include "NaviManager.h"

#include "SceneServices.h"

#include "DescriptionPanel.h"
#include "Listener.h"
#include "RuntimeState.h"

#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using qem::runtime;

class SceneTeardown : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (Ogre::Root::getSingletonPtr())
            GTEST_SKIP() << "the renderer of this process was started already: run each test alone";
    }

    /// Starts a front end and checks what its scene set-up made for the visit and the editing.
    std::unique_ptr<qem::test::TestPanel> start()
    {
        qem::test::startGuiApplication();
        setenv("QEM_USER_DATA_DIR", user.path().c_str(), 1);
        qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());
        auto panel = std::make_unique<qem::test::TestPanel>(qem::applicationDir(), 320, 240);
        if (!panel->start())
            throw std::runtime_error("no renderer configuration");
        const qem::RuntimeState& state = runtime();
        Ogre::SceneManager* sm = panel->getSceneManager();
        EXPECT_EQ(state.editing.sceneManager, sm);
        EXPECT_TRUE(state.editing.undoStack.empty() && state.editing.redoStack.empty());
        EXPECT_EQ(state.editing.gridNode, sm->getSceneNode("planeNode"));
        EXPECT_FALSE(sm->getEntity("planeEntity")->isVisible());
        // The grid takes its material only when it is first shown, which the player never does.
        Ogre::SubEntity* plane = sm->getEntity("planeEntity")->getSubEntity(0);
        EXPECT_NE(plane->getMaterialName(), "QEM/grid");
        dressGrid();
        EXPECT_EQ(plane->getMaterialName(), "QEM/grid");
        EXPECT_EQ(state.visit.sceneManager, sm);
        EXPECT_EQ(state.visit.tourOverlay, Ogre::OverlayManager::getSingleton().getByName("QEM/TourOverlay"));
        EXPECT_NE(state.visit.tourOverlay, nullptr);
        EXPECT_FALSE(state.visit.tourOverlay->isVisible());
        return panel;
    }

    /// After the teardown nothing of the runtime state points into the scene that went.
    void expectForgotten()
    {
        const qem::RuntimeState& state = runtime();
        EXPECT_EQ(state.description.manager, nullptr);
        EXPECT_EQ(state.description.panel, nullptr);
        EXPECT_EQ(state.editing.sceneManager, nullptr);
        EXPECT_EQ(state.editing.gridNode, nullptr);
        EXPECT_EQ(state.visit.sceneManager, nullptr);
        EXPECT_EQ(state.visit.tourOverlay, nullptr);
        EXPECT_FALSE(Ogre::Root::getSingleton().isInitialised());
    }

    qem::test::TempDir user;
};

TEST_F(SceneTeardown, WithoutTheDescriptionPanel)
{
    std::unique_ptr<qem::test::TestPanel> panel = start();
    EXPECT_EQ(runtime().description.panel, nullptr);
    panel.reset();
    expectForgotten();
}

TEST_F(SceneTeardown, WithTheDescriptionPanel)
{
    std::unique_ptr<qem::test::TestPanel> panel = start();
    qem::createDescriptionPanel(1);
    ASSERT_NE(runtime().description.panel, nullptr);
    EXPECT_EQ(runtime().description.manager->getNavi(qem::kDescriptionPanelName),
              runtime().description.panel);
    // A visit and an edit under way when the front end goes.
    resetVisit();
    runtime().visit.active = true;
    runtime().editing.undoStack.push_back(std::make_unique<qem::TransformRecord>());
    panel.reset();
    expectForgotten();
    EXPECT_FALSE(runtime().visit.active);
    EXPECT_TRUE(runtime().editing.undoStack.empty());
}

} // namespace
