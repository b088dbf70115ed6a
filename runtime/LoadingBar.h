#pragma once

// The progress bar shown over the 3-D view while an oFusion scene's entities load: the overlay
// "Core/LoadOverlay" with a bar ("Core/LoadPanel/Bar" and its "Progress" child), a description and a comment.
// While a stage runs the scene manager draws the overlay queue only, so each step costs one overlay frame.

#include <OgreOverlay.h>
#include <OgreOverlayElement.h>

#include <cstdint>
#include <string>

namespace Ogre {
class RenderWindow;
class SceneManager;
} // namespace Ogre

class LoadingBar
{
public:
    /// Finds the overlay and its elements, remembers the bar's width and hides the overlay. `window` (may be
    /// none) is drawn after each step. Raises Ogre's item-identity exception "Cannot find loading overlay"
    /// when there is no such overlay (or no overlay system at all), and Ogre's own when an element is
    /// missing.
    void start(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window);

    /// Shows the overlay with `text` as the description and an empty bar that `count` steps fill; from here
    /// on the scene manager draws overlays only, until finish().
    void beginStage(unsigned count, const std::string& text);

    /// One step done, `comment` (the name of what was loaded) shown; draws the window. The last step
    /// finishes the stage.
    void step(const std::string& comment);

    /// Hides the overlay and lets the scene manager draw everything again; nothing when the overlay is not
    /// shown, so that it can be called any number of times.
    void finish();

private:
    Ogre::RenderWindow* mWindow = nullptr;
    Ogre::SceneManager* mSceneManager = nullptr;
    Ogre::Overlay* mOverlay = nullptr;
    std::uint16_t mStepCount = 0;
    std::uint16_t mStepsDone = 0;
    float mBarWidth = 0;
    float mStepWidth = 0;
    Ogre::OverlayElement* mProgress = nullptr;
    Ogre::OverlayElement* mDescription = nullptr;
    Ogre::OverlayElement* mComment = nullptr;
};
