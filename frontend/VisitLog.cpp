/*
 * Turns visit data into the log's text and writes it: helpers format numbers, times and
 * orientations, LogSampler picks which frames take a sample, and VisitLog keeps the whole log in
 * memory, appending the header, samples and notes and rewriting the file after each. Every line
 * ends in CR LF.
 */
#include "VisitLog.h"

#include "AtomicFile.h"

#include <OgreMatrix3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <locale>
#include <sstream>

namespace qem {

std::string logNumber(double value)
{
    std::ostringstream text;
    // The classic locale keeps the decimal point, so a user locale with a decimal comma cannot
    // turn 1.7 into 1,7.
    text.imbue(std::locale::classic());
    // With the default float format, precision counts significant digits: 0.0567 gives 0.057 and
    // 123 gives 1.2e+02.
    text.precision(2);
    text << value;
    return text.str();
}

std::string fileTimeStamp(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    // The format yields 19 characters for a four-digit year, well within the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%S", &local);
    return text;
}

std::int64_t epochMilliseconds(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

bool LogSampler::frame(double seconds)
{
    // The test comes before adding, and it is strict: at a rate of 0.1 with 0.05 s frames, frames
    // 1 to 3 gather 0.15 and frame 4 samples, since 0.1 alone is not above the rate.
    if (mGathered > mRate) {
        mGathered = 0.0;
        return true;
    }
    mGathered += seconds;
    return false;
}

ViewAngles viewAngles(const Ogre::Quaternion& orientation)
{
    // The view turns as the avatar does: yaw about the world's Y axis, then pitch about its own X axis, then
    // roll about its own Z axis.
    Ogre::Matrix3 rotation;
    orientation.ToRotationMatrix(rotation);
    Ogre::Radian yaw, pitch, roll;
    // The YXZ order matches the avatar's turning: yaw first, then pitch, then roll.
    rotation.ToEulerAnglesYXZ(yaw, pitch, roll);
    // A level view has no roll: what is left of one is rounding.
    const auto clean = [](Ogre::Radian angle) {
        const double radians = angle.valueRadians();
        // Values under 1e-5 rad become 0, so a rounding residue such as -3e-07 is written as 0.
        return std::abs(radians) < 1e-5 ? 0.0 : radians;
    };
    // The struct's order is pitch, yaw, roll, unlike the order of extraction.
    return {clean(pitch), clean(yaw), clean(roll)};
}

std::string visitLogSample(std::int64_t milliseconds, const Ogre::Vector3& position,
                           const Ogre::Quaternion& orientation)
{
    const ViewAngles angles = viewAngles(orientation);
    const double numbers[] = {position.x, position.y, position.z, angles.pitch, angles.yaw, angles.roll};
    std::string line = "Entity\t" + std::to_string(milliseconds);
    for (double number : numbers)
        line += "\t" + logNumber(number);
    return line;
}

VisitLog::VisitLog(const std::string& folder, const std::string& stamp, const std::string& documentPath)
    : mPath((std::filesystem::path(folder) / (stamp + ".csv")).string())
{
    std::error_code error;
    // The error_code overload does not throw, so a folder that cannot be made is reported by the
    // first write instead.
    std::filesystem::create_directories(folder, error);
    mText = "//VE\t" + documentPath + "\r\n" + "//ENTITY\tTIMESTAMP\tX\tY\tZ\tPITCH\tYAW\tROLL\r\n";
    // The header is written at once, so a visit that never samples still leaves a file.
    write();
}

void VisitLog::sample(std::int64_t milliseconds, const Ogre::Vector3& position,
                      const Ogre::Quaternion& orientation)
{
    mText += visitLogSample(milliseconds, position, orientation) + "\r\n";
    write();
}

void VisitLog::note(std::int64_t milliseconds, const std::string& text)
{
    std::string line = text;
    // Tabs and line ends would break the line's fields or split it into several lines, so each
    // becomes a blank.
    for (char& c : line)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    mText += "//NOTE\t" + std::to_string(milliseconds) + "\t" + line + "\r\n";
    write();
}

void VisitLog::write()
{
    // The whole text is written each time, so every write grows with the log's length.
    writeFileAtomically(mPath, mText);
}

} // namespace qem
