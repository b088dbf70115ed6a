#pragma once

// A minimal 3-D front end for tests and benchmarks: the renderer's own window of a fixed size, the
// configuration restored or obtained from the runtime's provider, as the program's front ends do.

#include "RenderPanel.h"
#include "RendererConfig.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>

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

} // namespace qem::test
