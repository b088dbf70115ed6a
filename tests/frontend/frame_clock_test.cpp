// The front ends' frame clock: the time between frames, none of a pause (a modal box, a window not shown);
// the player's frame statistics over the clock's frames, which a pause leaves out; and a carry whose frames
// stop for several seconds goes on from where it stood.

#include "FrameClock.h"

#include "CaseNames.h"
#include "VisitScene.h"

#include "VisitEngine.h"

#include "Cameras.h"
#include "RuntimeState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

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

/// A stretch of frames: `count` frames of `milliseconds` each, after a pause of `pause` milliseconds in which
/// no frame was drawn (the frame clock restarted at its end, as a modal box's end restarts it).
struct Stretch
{
    int count;
    int milliseconds;
    int pause = 0;
};

/// What F shows: the rates in frames per second, the frame times in milliseconds.
struct Shown
{
    float last, average, best, worst;
    int bestTime, worstTime;
};

struct StatisticsCase
{
    const char* name;
    std::vector<Stretch> frames;
    Shown shown;
};

std::ostream& operator<<(std::ostream& out, const StatisticsCase& c)
{
    return out << c.name;
}

// clang-format off
const StatisticsCase kStatistics[] = {
    {"less than a second", {{10, 16}}, {0, 62.5f, 0, 0, 16, 16}},
    {"steady", {{150, 20}}, {50, 50, 50, 50, 20, 20}},
    {"a question standing 21 s between two seconds of frames", {{50, 20}, {50, 20, 21000}},
     {50, 50, 50, 50, 20, 20}},
    {"a question standing 21 s within a second", {{25, 20}, {25, 20, 21000}, {50, 20}},
     {50, 50, 50, 50, 20, 20}},
    {"a window minimised for a minute, then quicker frames", {{50, 20}, {100, 10, 60000}},
     {100, 150 * 1000 / 2000.0f, 100, 50, 10, 20}},
    {"one slow frame", {{25, 20}, {1, 500}, {50, 20}}, {50, 76 * 1000 / 2000.0f, 50, 26, 20, 500}},
};
// clang-format on

class FrameStatisticsRows : public ::testing::TestWithParam<StatisticsCase>
{
};

// The rates and frame times F shows, over the frames the frame clock counts: a pause in which no frame was
// drawn is no frame's time and no second's.
TEST_P(FrameStatisticsRows, LeaveOutThePauses)
{
    const StatisticsCase& c = GetParam();
    std::int64_t now = 0;
    qem::FrameClock clock([&now] { return now; });
    qem::FrameStatistics statistics;
    for (const Stretch& stretch : c.frames) {
        now += stretch.pause;
        if (stretch.pause > 0)
            clock.restart();
        for (int i = 0; i < stretch.count; ++i) {
            now += stretch.milliseconds;
            statistics.frame(clock.frame());
        }
    }
    EXPECT_FLOAT_EQ(statistics.lastFps(), c.shown.last);
    EXPECT_FLOAT_EQ(statistics.averageFps(), c.shown.average);
    EXPECT_FLOAT_EQ(statistics.bestFps(), c.shown.best);
    EXPECT_FLOAT_EQ(statistics.worstFps(), c.shown.worst);
    EXPECT_EQ(statistics.bestFrameTime(), c.shown.bestTime);
    EXPECT_EQ(statistics.worstFrameTime(), c.shown.worstTime);
}

INSTANTIATE_TEST_SUITE_P(Table, FrameStatisticsRows, ::testing::ValuesIn(kStatistics), qem::test::CaseName());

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
