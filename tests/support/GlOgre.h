#pragma once

#include <gtest/gtest.h>

#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

namespace qem::test {

/// A renderer root on the GL render system with a hidden 320 x 240 window (GL needs a context even for
/// off-screen targets) and the image codecs. Needs an X display: tests using it carry the label "gl" and
/// live in executables of their own, since a process has one root and a headless one differs.
class GlOgre
{
public:
    /// Starts the root on first use. Throws when it cannot start (no X display, no GL), leaving no renderer
    /// singleton behind, so that the failure is reported as it is and a later call may try again.
    static GlOgre& instance();
    /// The root when it has started, else null; never starts it (for tear-downs).
    static GlOgre* started();

    Ogre::Root& root() { return *mRoot; }
    Ogre::RenderWindow* window() { return mWindow; }

    Ogre::SceneManager* createSceneManager();
    void destroySceneManager(Ogre::SceneManager* sceneManager);

private:
    GlOgre();
    Ogre::Root* mRoot = nullptr;
    Ogre::RenderWindow* mWindow = nullptr;
};

/// Test fixture: `sm` is a fresh scene manager for every test, destroyed after it. When the root cannot
/// start, the set-up fails and `sm` stays null; fixtures deriving from this one tear down only what their
/// set-up made.
class GlOgreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Ogre::SceneManager* sm = nullptr;
};

} // namespace qem::test
