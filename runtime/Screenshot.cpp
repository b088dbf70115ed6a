/*
 * Copies the frame the render window shows into an RGB image and writes it to a file whose
 * extension chooses the format. Failure is reported through the renderer's log and an optional
 * reason string rather than by an exception.
 */
#include "Screenshot.h"

#include "ImageFile.h"
#include "RuntimeState.h"

#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>

bool saveScreenshot(const std::string& path, std::string* reason)
{
    Ogre::RenderWindow* window = qem::runtime().renderWindow;
    if (!window) {
        if (reason)
            *reason = "there is no window to take the picture of";
        return false;
    }
    bool saved = false;
    try {
        // The frame is rendered without a swap so the copy below can read it; the swap at the end
        // runs even when writing failed.
        window->update(false);
        Ogre::Image image(Ogre::PF_BYTE_RGB, window->getWidth(), window->getHeight());
        window->copyContentsToMemory(Ogre::Box(0, 0, window->getWidth(), window->getHeight()),
                                     image.getPixelBox());
        qem::writeImageFile(image, path, qem::fileExtension(path));
        saved = true;
    } catch (const std::exception& e) {
        Ogre::LogManager::getSingleton().logError("Screenshot \"" + path + "\" not saved: " + e.what());
        if (reason)
            *reason = e.what();
    }
    window->swapBuffers();
    return saved;
}
