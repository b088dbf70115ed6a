/*
 * Tests LoadingBar against the "Core/LoadOverlay" overlay on a headless scene manager, with the
 * fixture starting the bar before each test. beginStage shows the overlay and limits rendering to
 * the overlay queue; each step widens the progress element by its share and sets the comment
 * caption. The stage's last step, or finish, hides the overlay and restores normal rendering.
 * Starting without the overlay must throw ItemIdentityException.
 */
#include "LoaderTestSupport.h"

#include <LoadingBar.h>

#include <OgreOverlay.h>
#include <OgreOverlayManager.h>

#include <cmath>

namespace {

class LoadingBarTest : public qem::test::HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        qem::test::ensureLoadingOverlay();
        bar.start(sm, nullptr);
    }

    static Ogre::OverlayElement* element(const char* name)
    {
        return Ogre::OverlayManager::getSingleton().getOverlayElement(name);
    }
    static bool shown()
    {
        return Ogre::OverlayManager::getSingleton().getByName("Core/LoadOverlay")->isVisible();
    }
    // True only while the overlay queue renders and the main queue does not.
    bool onlyOverlaysDrawn() const
    {
        return sm->isRenderQueueToBeProcessed(Ogre::RENDER_QUEUE_OVERLAY) &&
               !sm->isRenderQueueToBeProcessed(Ogre::RENDER_QUEUE_MAIN);
    }

    LoadingBar bar;
};

TEST_F(LoadingBarTest, EachStepFillsItsShareOfTheBarAndTheLastOneEndsTheStage)
{
    EXPECT_FALSE(shown());
    bar.beginStage(4, "Loading");
    EXPECT_TRUE(shown());
    EXPECT_TRUE(onlyOverlaysDrawn());
    EXPECT_EQ(element("Core/LoadPanel/Description")->getCaption(), "Loading");
    EXPECT_FLOAT_EQ(element("Core/LoadPanel/Bar/Progress")->getWidth(), 0);

    // This local shadows the member, hence this->bar below; with width 200 the three steps give
    // 50, 100 and 150.
    const float bar = element("Core/LoadPanel/Bar")->getWidth();
    for (int i = 1; i <= 3; ++i) {
        this->bar.step("Chair " + std::to_string(i));
        EXPECT_FLOAT_EQ(element("Core/LoadPanel/Bar/Progress")->getWidth(), bar * i / 4);
        EXPECT_EQ(element("Core/LoadPanel/Comment")->getCaption(), "Chair " + std::to_string(i));
        EXPECT_TRUE(shown());
    }
    // The fourth of four steps ends the stage without a call to finish.
    this->bar.step("Table");
    EXPECT_FALSE(shown());
    EXPECT_FALSE(onlyOverlaysDrawn());
    EXPECT_EQ(sm->getSpecialCaseRenderQueueMode(), Ogre::SceneManager::SCRQM_EXCLUDE);
}

TEST_F(LoadingBarTest, AnEmptyStageShowsAnEmptyBarAndFinishesAnyNumberOfTimes)
{
    bar.beginStage(0, "Loading");
    EXPECT_TRUE(shown());
    EXPECT_FLOAT_EQ(element("Core/LoadPanel/Bar/Progress")->getWidth(), 0);
    bar.step("stray");
    // A stage of zero steps must not give an infinite or NaN width when a step arrives.
    EXPECT_TRUE(std::isfinite(element("Core/LoadPanel/Bar/Progress")->getWidth()));
    bar.finish();
    bar.finish();
    EXPECT_FALSE(shown());
    EXPECT_FALSE(onlyOverlaysDrawn());
}

TEST(LoadingBarStart, RaisesTheItemIdentityErrorWithoutTheOverlay)
{
    qem::test::HeadlessOgre::instance();
    // The overlay is dropped before the scene manager is made, so start finds none.
    qem::test::dropLoadingOverlay();
    Ogre::SceneManager* sm = qem::test::HeadlessOgre::instance().createSceneManager();
    LoadingBar bar;
    try {
        bar.start(sm, nullptr);
        ADD_FAILURE() << "started without the overlay";
    } catch (const Ogre::ItemIdentityException& e) {
        EXPECT_EQ(e.getDescription(), "Cannot find loading overlay");
        EXPECT_EQ(e.getSource(), "LoadingBar::start");
    }
    qem::test::HeadlessOgre::instance().destroySceneManager(sm);
}

} // namespace
