// The front ends' frame clock: the time between frames, none of a pause (a modal box, a window not shown);
// and a carry whose frames stop for several seconds goes on from where it stood.

#include "FrameClock.h"

#include "VisitScene.h"

#include "VisitEngine.h"

#include "Cameras.h"
#include "RuntimeState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using qem::runtime;

TEST(FrameClock, FramesCountTheTimeBetweenThemButNoneOfAPause)
{
    std::int64_t now = 5000;
    qem::FrameClock clock([&now] { return now; });
    now += 16;
    EXPECT_EQ(clock.frame(), 16) << "the first frame counts from the clock's start";
    now += 20;
    EXPECT_EQ(clock.frame(), 20);
    EXPECT_EQ(clock.frame(), 0);
    now += 4000; // a modal box
    clock.restart();
    now += 17;
    EXPECT_EQ(clock.frame(), 17);
}

class PausedCarry : public qem::test::VisitSceneTest
{
};

// Carried from Gallery to Hall at 25 frames a second, the frames stop for 4 s a second into the carry (the
// question Esc asks, say) and the clock restarts as the box goes: the visitor goes on from where the last
// frame left it, no step between two frames longer than the carry's pace allows, and arrives.
TEST_F(PausedCarry, GoesOnFromWhereItStood)
{
    loadFixture();
    startPreview(exhibition.get(), exhibition->findTour("Main"), &tourStop("Main", "Gallery"));
    std::int64_t now = 0;
    qem::FrameClock clock([&now] { return now; });
    enterStop(&tourStop("Main", "Hall"));
    ASSERT_TRUE(runtime().visit.carried());
    // The avatar walks 1 m in 1.75 s at a speed of 1 m/s.
    const float fastest = runtime().navigation.settings.currentSpeed / 1.75f;
    Ogre::Vector3 before = getAvatarPosition();
    float longest = 0.0f;
    int frames = 0;
    for (; runtime().visit.carried() && frames < 1000; ++frames) {
        now += 40;
        if (frames == 25) {
            now += 4000;
            clock.restart();
        }
        const int milliseconds = clock.frame();
        updateVisit(milliseconds);
        if (!runtime().visit.carried())
            break;
        const float step = getAvatarPosition().distance(before);
        SCOPED_TRACE("frame " + std::to_string(frames));
        EXPECT_LE(step, fastest * float(milliseconds) / 1000.0f + 1e-4f);
        longest = std::max(longest, step);
        before = getAvatarPosition();
    }
    EXPECT_FALSE(runtime().visit.carried());
    EXPECT_EQ(runtime().visit.currentStop, &tourStop("Main", "Hall"));
    EXPECT_LT(longest, fastest * 0.04f + 1e-4f);
}

} // namespace
