#pragma once

// The player's visit log: where the visitor went, one sample at a time, for a study of the visit. A
// tab-separated text file in the "logs" folder of the user data folder, named after the time the player
// started, its lines ended by CR LF:
//     //VE<tab><the document's full path>
//     //ENTITY<tab>TIMESTAMP<tab>X<tab>Y<tab>Z<tab>PITCH<tab>YAW<tab>ROLL
//     Entity<tab><milliseconds since 1970><tab><x><tab><y><tab><z><tab><pitch><tab><yaw><tab><roll>
// Positions are the avatar's, the angles (radians) the view's pitch, yaw and roll; each number has two
// significant digits. Between the samples, a line that begins "//" like the header's tells what the visit did
// that the samples alone would not explain (a stop entered at once where no carry reaches it):
//     //NOTE<tab><milliseconds since 1970><tab><a sentence>

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace qem {

/// A number as the log writes it: two significant digits in the general notation of the C locale, as a
/// standard stream writes it by default: 1.7, 12, -0.057, 1.2e+02.
std::string logNumber(double value);

/// A time as file names carry it: the local date, "T" and the local time, with "-" in place of every ":"
/// (2012-03-03T14-05-09).
std::string fileTimeStamp(std::chrono::system_clock::time_point time);
/// Milliseconds since 1 January 1970.
std::int64_t epochMilliseconds(std::chrono::system_clock::time_point time);

/// When the log takes a sample: once more than the sample rate (seconds) has gathered since the last one.
/// The frame that takes a sample starts the gathering anew and does not count its own time, so at a steady
/// 1/64 s a frame and a rate of 1 s the first sample is taken in frame 66 and then one in every 66th.
class LogSampler
{
public:
    explicit LogSampler(double rate) : mRate(rate) {}
    /// A frame of `seconds`: true when it takes a sample.
    bool frame(double seconds);

private:
    double mRate;
    double mGathered = 0.0;
};

/// The angles of a view's orientation, radians: the yaw about the world's vertical axis (-pi to pi, 0 looking
/// along -Z), then the pitch up or down (-pi/2 to pi/2, positive looking up), then the roll about the view's
/// own axis (-pi to pi), 0 for a level view whichever way it looks.
struct ViewAngles
{
    double pitch;
    double yaw;
    double roll;
};
ViewAngles viewAngles(const Ogre::Quaternion& orientation);

/// One sample line, without its line end: the angles are the view's (viewAngles).
std::string visitLogSample(std::int64_t milliseconds, const Ogre::Vector3& position,
                           const Ogre::Quaternion& orientation);

class VisitLog
{
public:
    /// Makes `folder` when missing and the log "<stamp>.csv" in it with its two header lines. Throws
    /// std::runtime_error naming the file when it cannot be written.
    VisitLog(const std::string& folder, const std::string& stamp, const std::string& documentPath);

    /// Appends a sample and writes the whole log again (atomically: a failed write leaves the last one).
    /// Throws std::runtime_error naming the file when it cannot be written.
    void sample(std::int64_t milliseconds, const Ogre::Vector3& position,
                const Ogre::Quaternion& orientation);
    /// Appends a note line (its tabs and line ends made blanks) and writes the whole log again, as sample
    /// does.
    void note(std::int64_t milliseconds, const std::string& text);

    const std::string& path() const { return mPath; }

private:
    void write();

    std::string mPath;
    std::string mText;
};

} // namespace qem
