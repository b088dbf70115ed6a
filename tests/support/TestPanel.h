#pragma once

// A minimal 3-D front end for tests and benchmarks: the renderer's own window of a fixed size, the
// configuration restored or obtained from the runtime's provider, as the program's front ends do.

#include "Cameras.h"
#include "GuiApplication.h"
#include "Process.h"
#include "RenderPanel.h"
#include "RendererConfig.h"
#include "TempDir.h"

#include <OgreException.h>
#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace qem::test {

class TestPanel : public RenderPanel
{
public:
    TestPanel(const std::string& appFolder, unsigned width, unsigned height)
        : RenderPanel(appFolder), mWidth(width), mHeight(height)
    {
    }
    ~TestPanel() override = default;

    bool createRenderWindow() override
    {
        if (!qem::obtainRendererConfiguration(*getRoot(), qem::rendererConfigProvider()))
            return false;
        getRoot()->initialise(false);
        Ogre::NameValuePairList parameters{{"vsync", "false"}};
        setRenderWindow(getRoot()->createRenderWindow("QEM", mWidth, mHeight, false, &parameters));
        return true;
    }

    /// The front ends' start-up order: window, scene manager, scene set-up. False without a configuration.
    bool start()
    {
        if (!createRenderWindow())
            return false;
        createSceneManager();
        setupScene();
        return true;
    }

private:
    unsigned mWidth;
    unsigned mHeight;
};

/// The window's picture (RGB) as it is drawn now, read back; its buffers are swapped after.
inline Ogre::Image grabWindow(Ogre::RenderWindow& window)
{
    window.update(false);
    Ogre::Image image(Ogre::PF_BYTE_RGB, window.getWidth(), window.getHeight());
    window.copyContentsToMemory(Ogre::Box(0, 0, window.getWidth(), window.getHeight()), image.getPixelBox());
    window.swapBuffers();
    return image;
}

/// The process's started runtime, as a front end starts it: the toolkit's GUI application (the description
/// panel draws its pages with it), the renderer from the files the build lays out next to the test, an
/// auto-accepted configuration, a temporary user data folder, and the scene set up, on a window of `width` x
/// `height` (the size of the first call counts). Started on first use and kept until the process ends.
inline TestPanel& startedRuntime(unsigned width = 320, unsigned height = 240)
{
    startGuiApplication();
    static TempDir user;
    static TestPanel* panel = [width, height] {
        setenv("QEM_USER_DATA_DIR", user.path().c_str(), 1);
        qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());
        // A start that fails half way (no display) tears down what it made, so that the failure is
        // reported as it is rather than as a second renderer the next attempt could not make.
        auto started = std::make_unique<TestPanel>(qem::applicationDir(), width, height);
        try {
            if (!started->start())
                throw std::runtime_error("the renderer configuration was refused");
        } catch (const Ogre::Exception& e) {
            // Its texts may lie in the render system's library, which goes with the renderer.
            throw std::runtime_error(e.getFullDescription());
        }
        updateAspectRatio();
        return started.release();
    }();
    return *panel;
}

} // namespace qem::test
