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
    static GlOgre& instance();

    Ogre::Root& root() { return *mRoot; }
    Ogre::RenderWindow* window() { return mWindow; }

    Ogre::SceneManager* createSceneManager();
    void destroySceneManager(Ogre::SceneManager* sceneManager);

private:
    GlOgre();
    Ogre::Root* mRoot = nullptr;
    Ogre::RenderWindow* mWindow = nullptr;
};

/// Test fixture: `sm` is a fresh scene manager for every test, destroyed after it.
class GlOgreTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Ogre::SceneManager* sm = nullptr;
};

} // namespace qem::test
