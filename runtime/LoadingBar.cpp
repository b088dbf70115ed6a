/*
 * Drives the loading overlay. start() is called once to find the overlay elements and measure the
 * bar. Each beginStage() limits the scene manager to the overlay render queue and divides the bar
 * into steps. Each step() widens the progress bar and redraws the window, and finish() restores
 * normal rendering. beginStage and step use the scene manager and the elements that start()
 * stored, so start must come first.
 */
#include "LoadingBar.h"

#include <OgreOverlayManager.h>
#include <OgreRenderQueue.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <limits>

void LoadingBar::start(Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window)
{
    mSceneManager = sceneManager;
    mWindow = window;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    mOverlay = overlays ? overlays->getByName("Core/LoadOverlay") : nullptr;
    if (!mOverlay)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Cannot find loading overlay", "LoadingBar::start");
    // Ogre raises its own exception if any of these elements is missing.
    mProgress = overlays->getOverlayElement("Core/LoadPanel/Bar/Progress");
    mDescription = overlays->getOverlayElement("Core/LoadPanel/Description");
    mComment = overlays->getOverlayElement("Core/LoadPanel/Comment");
    mBarWidth = overlays->getOverlayElement("Core/LoadPanel/Bar")->getWidth();
    mOverlay->hide();
}

void LoadingBar::beginStage(unsigned count, const std::string& text)
{
    mSceneManager->clearSpecialCaseRenderQueues();
    mSceneManager->addSpecialCaseRenderQueue(Ogre::RENDER_QUEUE_OVERLAY);
    mSceneManager->setSpecialCaseRenderQueueMode(Ogre::SceneManager::SCRQM_INCLUDE);
    // Counts above 65535 are clamped to fit the 16-bit counter.
    mStepCount =
        static_cast<std::uint16_t>(std::min<unsigned>(count, std::numeric_limits<std::uint16_t>::max()));
    mStepsDone = 0;
    // For example, a bar 300 wide with a count of 4 gives steps of 75 each.
    mStepWidth = mStepCount > 0 ? mBarWidth / mStepCount : 0; // an empty stage has no steps to size
    mProgress->setWidth(0);
    mDescription->setCaption(text);
    mOverlay->show();
}

void LoadingBar::step(const std::string& comment)
{
    // The count saturates at its maximum instead of wrapping to zero.
    if (mStepsDone < std::numeric_limits<std::uint16_t>::max())
        ++mStepsDone;
    mComment->setCaption(comment);
    // With a count of 4, steps 1 to 3 draw widths of 75, 150 and 225, and step 4 finishes the
    // stage without drawing a full bar. With a count of 0, the first step finishes the stage.
    if (mStepsDone < mStepCount) {
        mProgress->setWidth(mStepsDone * mStepWidth);
        if (mWindow)
            mWindow->update();
    } else {
        finish();
    }
}

void LoadingBar::finish()
{
    // A null overlay (start never called) or an overlay that is already hidden makes this a no-op,
    // so repeated calls are harmless.
    if (!mOverlay || !mOverlay->isVisible())
        return;
    mSceneManager->clearSpecialCaseRenderQueues();
    // Exclude mode with an empty list of queues lets every queue draw again.
    mSceneManager->setSpecialCaseRenderQueueMode(Ogre::SceneManager::SCRQM_EXCLUDE);
    mOverlay->hide();
}
