// The visit log: its numbers, the time stamps of its name, when it samples, and the file it writes.

#include "VisitLog.h"

#include "ItalianLocale.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

using std::chrono::system_clock;

/// 14:05:09 on 3 March 2012, UTC.
const system_clock::time_point kMarch3 = system_clock::from_time_t(1330783509);

/// Local time is UTC while it lives.
class UtcZone
{
public:
    UtcZone()
    {
        if (const char* zone = std::getenv("TZ"))
            mOld = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone()
    {
        if (mOld.empty())
            unsetenv("TZ");
        else
            setenv("TZ", mOld.c_str(), 1);
        tzset();
    }

private:
    std::string mOld;
};

TEST(VisitLogNumbers, HaveTwoSignificantDigitsWhateverTheLocale)
{
    const std::pair<double, const char*> cases[] = {
        {1.7, "1.7"}, {12.345, "12"}, {-0.0567, "-0.057"}, {123.4, "1.2e+02"}, {0.0, "0"}, {-3.14159, "-3.1"},
    };
    qem::test::ItalianLocale italian;
    for (const auto& [value, text] : cases)
        EXPECT_EQ(qem::logNumber(value), text) << value;
}

TEST(VisitLogNames, AreTheLocalDateAndTimeWithoutColons)
{
    UtcZone utc;
    EXPECT_EQ(qem::fileTimeStamp(kMarch3), "2012-03-03T14-05-09");
    EXPECT_EQ(qem::fileTimeStamp(kMarch3 + std::chrono::milliseconds(999)), "2012-03-03T14-05-09");
    EXPECT_EQ(qem::epochMilliseconds(kMarch3 + std::chrono::milliseconds(250)), 1330783509250);
}

// At 1/64 s a frame, which sums without rounding, and a rate of 1 s: 65 frames gather 65/64 s, more than the
// rate, so frame 66 samples; it does not count its own time, so the next is frame 132.
TEST(VisitLogSampling, TakesTheFirstSampleInFrame66ThenEvery66th)
{
    struct Rate
    {
        double seconds;
        std::vector<int> frames;
    };
    const Rate rates[] = {{1.0, {66, 132, 198}}, {0.5, {34, 68, 102, 136, 170, 204}}};
    for (const Rate& rate : rates) {
        qem::LogSampler sampler(rate.seconds);
        std::vector<int> sampled;
        for (int frame = 1; frame <= 210; ++frame)
            if (sampler.frame(1.0 / 64.0))
                sampled.push_back(frame);
        EXPECT_EQ(sampled, rate.frames) << rate.seconds;
    }
}

TEST(VisitLogFile, StartsWithItsHeadersAndIsWrittenWholeAfterEachSampleAndNote)
{
    qem::test::TempDir dir;
    const std::filesystem::path folder = dir / "user" / "logs";
    qem::VisitLog log(folder.string(), "2012-03-03T14-05-09", "/home/visitor/Show/Show.qem");
    EXPECT_EQ(log.path(), (folder / "2012-03-03T14-05-09.csv").string());
    const std::string header = "//VE\t/home/visitor/Show/Show.qem\r\n"
                               "//ENTITY\tTIMESTAMP\tX\tY\tZ\tPITCH\tYAW\tROLL\r\n";
    EXPECT_EQ(qem::test::readFile(log.path()), header);

    log.sample(1330783509250, {1.7f, 12.345f, -0.0567f}, Ogre::Quaternion::IDENTITY);
    log.sample(1330783510281, {123.4f, 1.7f, 0.0f},
               Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    EXPECT_EQ(qem::test::readFile(log.path()), header +
                                                   "Entity\t1330783509250\t1.7\t12\t-0.057\t0\t0\t0\r\n"
                                                   "Entity\t1330783510281\t1.2e+02\t1.7\t0\t0\t1.6\t0\r\n");

    // A note between the samples keeps to its one line.
    log.note(1330783510500, "Taken to \"Pictures\" at once:\tno carry\nreaches it.");
    EXPECT_EQ(qem::test::readFile(log.path()),
              header + "Entity\t1330783509250\t1.7\t12\t-0.057\t0\t0\t0\r\n"
                       "Entity\t1330783510281\t1.2e+02\t1.7\t0\t0\t1.6\t0\r\n"
                       "//NOTE\t1330783510500\tTaken to \"Pictures\" at once: no carry reaches it.\r\n");
}

// The view turns as the avatar does, about the world's vertical axis and then its own horizontal one: its
// angles read back as they were turned, each in its range, and a view that never rolled has a roll of 0,
// also looking back or sideways, where the angles of an axis reprojected on its own give pi or noise.
TEST(VisitLogAngles, ReadBackAsTurnedWithNoRollForAViewThatNeverRolled)
{
    const float yaws[] = {0, 45, 90, 135, 179, -179, -90, -135};
    const float pitches[] = {0, 30, -45, 89};
    for (float yaw : yaws)
        for (float pitch : pitches) {
            SCOPED_TRACE("yaw " + std::to_string(yaw) + ", pitch " + std::to_string(pitch));
            const Ogre::Quaternion view = Ogre::Quaternion(Ogre::Degree(yaw), Ogre::Vector3::UNIT_Y) *
                                          Ogre::Quaternion(Ogre::Degree(pitch), Ogre::Vector3::UNIT_X);
            const qem::ViewAngles angles = qem::viewAngles(view);
            EXPECT_NEAR(angles.yaw, Ogre::Degree(yaw).valueRadians(), 1e-4);
            EXPECT_NEAR(angles.pitch, Ogre::Degree(pitch).valueRadians(), 1e-4);
            EXPECT_EQ(angles.roll, 0.0);
            EXPECT_EQ(qem::visitLogSample(0, Ogre::Vector3::ZERO, view),
                      "Entity\t0\t0\t0\t0\t" + qem::logNumber(angles.pitch) + "\t" +
                          qem::logNumber(angles.yaw) + "\t0");
        }
    // A rolled view keeps its roll.
    const Ogre::Quaternion rolled = Ogre::Quaternion(Ogre::Degree(150), Ogre::Vector3::UNIT_Y) *
                                    Ogre::Quaternion(Ogre::Degree(20), Ogre::Vector3::UNIT_Z);
    EXPECT_NEAR(qem::viewAngles(rolled).roll, Ogre::Degree(20).valueRadians(), 1e-4);
    EXPECT_NEAR(qem::viewAngles(rolled).yaw, Ogre::Degree(150).valueRadians(), 1e-4);
}

TEST(VisitLogFile, ThatCannotBeWrittenSaysWhich)
{
    qem::test::TempDir dir;
    qem::test::writeFile(dir / "logs", "a file where the folder should be");
    try {
        qem::VisitLog log((dir / "logs").string(), "stamp", "Show.qem");
        FAIL() << "a log was opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("stamp.csv"), std::string::npos) << e.what();
    }
}

} // namespace
