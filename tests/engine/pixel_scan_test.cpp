// The pixel counts of the pixel-accurate measures, on images drawn by hand in every pixel format the render
// textures may come back in, with rows padded as the renderer may pad them.

#include "CaseNames.h"
#include "PAPixelScan.h"

#include <gtest/gtest.h>

#include <OgreColourValue.h>
#include <OgreException.h>
#include <OgreImage.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace scopelet;

namespace {

/// An image in memory drawn from rows of characters: '.' black, 'R', 'G', 'B' the pure colours, 'Y' red and
/// green, 'M' red and blue, 'C' green and blue, 'W' white.
class Canvas
{
public:
    // Width comes from the first row and height from the row count, and every row is read as being
    // as long as the first; an empty list gives a 0 by 0 canvas. The delegated constructor paints
    // black, then each character is repainted.
    Canvas(const std::vector<std::string>& rows, Ogre::PixelFormat format, std::size_t padding = 3)
        : Canvas(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), format,
                 padding)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                set(x, y, colourOf(rows[y][x]));
    }
    // rowBytes is width times bytes per pixel plus padding: a 5-wide PF_R8G8B8 canvas with the
    // default 3 has 5 × 3 + 3 = 18 bytes per row.
    Canvas(int width, int height, Ogre::PixelFormat format, std::size_t padding = 3)
        : width(width), height(height), format(format),
          rowBytes(width * Ogre::PixelUtil::getNumElemBytes(format) + padding),
          bytes(rowBytes * height + 1, 0xA5) // padding that no scan may read as a pixel
    {
        // Pixels are painted black explicitly because the 0xA5 fill is not black in any format;
        // only the padding keeps the fill.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                set(x, y, Ogre::ColourValue::Black);
    }

    void set(int x, int y, const Ogre::ColourValue& colour)
    {
        // packColour lays the float colour out in the canvas's format, so one drawing reads as the
        // same colours in every format.
        Ogre::PixelUtil::packColour(colour, format, pixel(x, y));
    }
    // Writes the two bytes in host order, for exact 16-bit values that a float colour would not
    // pin down, such as 0xFFFE in PF_L16.
    void setRaw16(int x, int y, std::uint16_t value) { std::memcpy(pixel(x, y), &value, 2); }

    // The view points into this canvas's buffer, so it is only valid while the canvas lives.
    PixelImage view() const { return PixelImage{bytes.data(), width, height, rowBytes, format}; }

    static Ogre::ColourValue colourOf(char c)
    {
        switch (c) {
        case 'R':
            return Ogre::ColourValue(1, 0, 0);
        case 'G':
            return Ogre::ColourValue(0, 1, 0);
        case 'B':
            return Ogre::ColourValue(0, 0, 1);
        case 'Y':
            return Ogre::ColourValue(1, 1, 0);
        case 'M':
            return Ogre::ColourValue(1, 0, 1);
        case 'C':
            return Ogre::ColourValue(0, 1, 1);
        case 'W':
            return Ogre::ColourValue(1, 1, 1);
        // '.' and any unlisted character give black.
        default:
            return Ogre::ColourValue(0, 0, 0);
        }
    }

private:
    std::uint8_t* pixel(int x, int y)
    {
        // Offset is y × rowBytes + x × bytes per pixel, so each row's padding lies past its last
        // pixel.
        return &bytes[y * rowBytes + x * Ogre::PixelUtil::getNumElemBytes(format)];
    }

    int width;
    int height;
    Ogre::PixelFormat format;
    std::size_t rowBytes;
    std::vector<std::uint8_t> bytes;
};

// Three-byte layouts in both channel orders, plus four-byte layouts with alpha and with an unused
// byte.
const Ogre::PixelFormat colourFormats[] = {Ogre::PF_R8G8B8, Ogre::PF_B8G8R8, Ogre::PF_A8R8G8B8,
                                           Ogre::PF_X8B8G8R8};
// White and black pack to a channel's full value or zero in each of these, so white-only drawings
// read the same in luminance as in colour.
const Ogre::PixelFormat luminanceFormats[] = {Ogre::PF_L8, Ogre::PF_L16, Ogre::PF_R8G8B8};

struct ScanCase
{
    const char* name;
    std::function<float(const PixelImage&)> scan;
    std::vector<std::string> rows;
    // -1 is what the scans return when there is nothing to measure.
    float expected;
    bool colour; ///< needs colours; otherwise drawn in white and black only, and read in luminance too
};

// Short aliases so each entry in the case table fits on one line.
const auto size = scanSize;
const auto width = scanWidth;
const auto height = scanHeight;
const auto occlusion = scanOcclusion;
const auto separation = scanScreenSeparation;
// The flag picks the side; the mirrored cases below show that true asks for right of.
const auto leftOf = [](const PixelImage& i) { return scanRelativeLocation(i, false); };
const auto rightOf = [](const PixelImage& i) { return scanRelativeLocation(i, true); };
// The frame of pixels 2 to 4 of 8, both ways.
const auto framing = [](const PixelImage& i) { return scanFraming(i, 0.25f, 0.25f, 0.5f, 0.5f); };
// A single image fed through the same accumulated counts that several views would add into.
const auto inView = [](const PixelImage& i) {
    InViewCounts counts;
    countInView(i, counts);
    return inViewShare(counts);
};

const std::vector<std::string> blank = {".....", "....."};
const std::vector<std::string> frame8 = {"........", "....W...", "..W.....", "........",
                                         "....WW..", "........", "........", "........"};

// Worked values: size "W..", "..W" is 2 lit of 6; width spans columns 0 to 4, so 4 of 5; height
// spans rows 0 to 2, so 2 of 3; occlusion is the share of red pixels that also carry green, so
// "RRYY" over "C..C" gives 2 of 4; separation is the nearest red-green distance over the image
// width, so "R.G" gives 2/3 and the closest-pair case gives √5/5 from (0, 0) to (2, 1); leftOf is
// the share of red pixels left of every blue one, so "RMR." gives 1 of 3.
const ScanCase scanCases[] = {
    // A target that is not seen.
    {"unseen size is 0", size, blank, 0, false},
    {"unseen width", width, blank, -1, false},
    {"unseen height", height, blank, -1, false},
    {"unseen framing", framing, blank, -1, false},
    {"unseen occlusion", occlusion, blank, -1, true},
    {"unseen separation", separation, blank, -1, true},
    {"unseen relative location", leftOf, blank, -1, true},
    {"unseen in view", inView, blank, -1, true},
    {"an empty image has size 0", size, {}, 0, false},
    {"an empty image has no width", width, {}, -1, false},

    {"size counts lit pixels", size, {"W..", "..W"}, 2.0f / 6, false},
    {"a one-pixel-wide target has width 0", width, {"..W..", "..W.."}, 0, false},
    {"width spans the extreme columns", width, {"W....", "....W"}, 4.0f / 5, false},
    {"a one-pixel-high target has height 0", height, {".....", "WWW..", "....."}, 0, false},
    {"height spans the extreme rows", height, {"W.", "..", "W."}, 2.0f / 3, false},
    // Pixels 2 and 4 are the frame's bounds, both inside; (4, 1) is above it and (5, 4) right of it.
    {"framing includes both bounds", framing, frame8, 2.0f / 4, false},

    {"occlusion half covered", occlusion, {"RRYY", "C..C"}, 0.5f, true},
    {"occlusion with nothing in front", occlusion, {"RR", "CC"}, 0, true},
    {"occlusion fully covered", occlusion, {"YY", "W."}, 1, true},

    {"targets that overlap are 0 apart", separation, {"R.Y.G"}, 0, true},
    {"overlap wins over any gap", separation, {"R....", "....Y"}, 0, true},
    {"one column between the targets", separation, {"R.G", "R.G"}, 2.0f / 3, true},
    {"the closest pair counts", separation, {"R...G", "..G..", "R...."}, std::sqrt(5.0f) / 5, true},
    {"a diagonal gap", separation, {"R..", "...", "..G"}, std::sqrt(8.0f) / 3, true},
    {"no second target", separation, {"RR.", "..."}, -1, true},
    {"no first target", separation, {"..G", "G.."}, -1, true},
    {"a pixel of both colours in part belongs to neither", separation, {"R.M.G"}, 2.0f / 5, true},

    {"first wholly left of second", leftOf, {"RR.B", "R..B"}, 1, true},
    {"first wholly right of second", leftOf, {"B.RR"}, 0, true},
    {"first straddling second", leftOf, {"RMR."}, 1.0f / 3, true},
    {"left only of the whole second", leftOf, {"RR.B", "..B.", ".BRR"}, 1.0f / 4, true},
    {"mirrored: first right of second", rightOf, {"B.RR"}, 1, true},
    {"mirrored: first left of second", rightOf, {"RR.B"}, 0, true},
    {"no second target to be left of", leftOf, {"RR"}, -1, true},
    {"no first target to be right of", rightOf, {"BB"}, -1, true},

    {"in view counts the blue share of red", inView, {"MRM.B", "....."}, 2.0f / 3, true},
    {"in view wholly inside", inView, {"MM", "W."}, 1, true},
    {"in view wholly outside", inView, {"RR", "BG"}, 0, true},
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const ScanCase& c, std::ostream* out)
{
    *out << c.name;
}

class ScanTest : public ::testing::TestWithParam<ScanCase>
{
};

} // namespace

// Every case is redrawn in each format of its group, on rows padded with the 0xA5 fill.
TEST_P(ScanTest, GivesTheExpectedValueInEveryFormat)
{
    const ScanCase& c = GetParam();
    auto check = [&](Ogre::PixelFormat format) {
        SCOPED_TRACE(Ogre::PixelUtil::getFormatName(format));
        Canvas canvas(c.rows, format);
        EXPECT_FLOAT_EQ(c.scan(canvas.view()), c.expected);
    };
    if (c.colour)
        for (Ogre::PixelFormat format : colourFormats)
            check(format);
    else
        for (Ogre::PixelFormat format : luminanceFormats)
            check(format);
}

INSTANTIATE_TEST_SUITE_P(Scans, ScanTest, ::testing::ValuesIn(scanCases), qem::test::CaseName());

// A channel counts only at full value: 0xFFFE leaves size at 0, 0xFFFF lights 1 of 2 pixels for
// 0.5, and red at 254/255 is no red target at all, so occlusion is -1.
TEST(ScanTest, ALitChannelIsOneAtItsFullValueOnly)
{
    Canvas nearlyLit(2, 1, Ogre::PF_L16);
    nearlyLit.setRaw16(0, 0, 0xFFFE);
    EXPECT_FLOAT_EQ(scanSize(nearlyLit.view()), 0);
    nearlyLit.setRaw16(1, 0, 0xFFFF);
    EXPECT_FLOAT_EQ(scanSize(nearlyLit.view()), 0.5f);

    Canvas almostRed(1, 1, Ogre::PF_R8G8B8);
    almostRed.set(0, 0, Ogre::ColourValue(254.0f / 255, 0, 0));
    EXPECT_FLOAT_EQ(scanOcclusion(almostRed.view()), -1);
}

// "MR" adds 2 target pixels and 1 inside; "RR" adds 2 more with none inside, giving 1 of 4 = 0.25.
TEST(ScanTest, InViewCountsAddUpOverSeveralViews)
{
    InViewCounts counts;
    countInView(Canvas({"MR"}, Ogre::PF_R8G8B8).view(), counts);
    countInView(Canvas({"..", "RR"}, Ogre::PF_R8G8B8).view(), counts);
    EXPECT_EQ(counts.target, 4);
    EXPECT_EQ(counts.inside, 1);
    EXPECT_FLOAT_EQ(inViewShare(counts), 0.25f);
}

TEST(ScanTest, DistanceIsTheMeanOfTheNonZeroPixelsInThousands)
{
    Canvas depth(3, 2, Ogre::PF_L16);
    depth.setRaw16(0, 0, 6553);
    depth.setRaw16(2, 1, 13107);
    // Mean of 6553 and 13107 is 9830, and 9830 / 65535 × 1000 is about 150.
    EXPECT_NEAR(scanDistance(depth.view()), (6553.0 + 13107.0) / 2 / 65535 * 1000, 1e-3);

    Canvas eightBit(2, 1, Ogre::PF_L8);
    eightBit.set(1, 0, Ogre::ColourValue::White);
    EXPECT_FLOAT_EQ(scanDistance(eightBit.view()), 1000);

    // An all-zero depth image has no pixels to average, so -1.
    EXPECT_FLOAT_EQ(scanDistance(Canvas(4, 4, Ogre::PF_L16).view()), -1);
}

TEST(ScanTest, AnImageInAFormatTheScansCannotReadIsRefused)
{
    Ogre::Image floats(Ogre::PF_FLOAT32_RGB, 2, 2);
    // A float format cannot be read by the scans, so pixelsOf throws instead of returning a view.
    EXPECT_THROW(pixelsOf(floats), Ogre::InvalidParametersException);

    Ogre::Image colour(Ogre::PF_R8G8B8, 3, 2);
    const PixelImage view = pixelsOf(colour);
    EXPECT_EQ(view.width, 3);
    EXPECT_EQ(view.height, 2);
    // 3 pixels of 3 bytes each, with no row padding in an Ogre image of this size.
    EXPECT_EQ(view.rowBytes, 9u);
}

namespace {

/// Every pair compared, as the measure was first written: the reference the fast scan must match exactly.
float separationAllPairs(const std::vector<std::string>& rows)
{
    // Assumes at least one row. Any 'Y' returns 0 at once, before any pair is measured.
    const int width = static_cast<int>(rows[0].size());
    const int height = static_cast<int>(rows.size());
    std::vector<std::pair<int, int>> first;
    std::vector<std::pair<int, int>> second;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (rows[y][x] == 'Y')
                return 0.0f;
            if (rows[y][x] == 'R')
                first.emplace_back(x, y);
            else if (rows[y][x] == 'G')
                second.emplace_back(x, y);
        }
    if (first.empty() || second.empty())
        return -1.0f;
    // Starting at the image diagonal, which is longer than any pair distance: a 3 by 3 image
    // starts at √18 and the diagonal case ends at √8, so 2.83 / 3.
    float d = std::sqrt(static_cast<float>(width) * width + static_cast<float>(height) * height);
    for (const auto& a : first)
        for (const auto& b : second) {
            const int dx = a.first - b.first;
            const int dy = a.second - b.second;
            d = std::min(d, std::sqrt(static_cast<float>(dx * dx + dy * dy)));
        }
    return d / static_cast<float>(width);
}

} // namespace

TEST(ScanTest, ScreenSeparationMatchesComparingEveryPair)
{
    // A fixed seed makes a failing image come back the same on every run.
    std::mt19937 random(20240611);
    // Covers a single pixel, a single column, a single row, and non-square sizes; a 1 by 1 image
    // can never hold both targets.
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 9}, {9, 1}, {7, 5}, {40, 30}, {64, 17}, {100, 75}};
    int compared = 0;
    for (const auto& size : sizes)
        for (int round = 0; round < 40; ++round) {
            // From a few scattered pixels to large blobs, so that both near and far pairs decide.
            const double density = std::uniform_real_distribution<double>(0.001, 0.3)(random);
            std::bernoulli_distribution painted(density);
            std::bernoulli_distribution firstTarget(0.5);
            std::vector<std::string> rows(size.second, std::string(size.first, '.'));
            for (auto& row : rows)
                for (char& pixel : row)
                    if (painted(random))
                        pixel = firstTarget(random) ? 'R' : 'G';
            // Every tenth round places a 'Y' so the overlap path is compared too.
            if (round % 10 == 9) // now and then, one pixel where the targets overlap
                rows[random() % size.second][random() % size.first] = 'Y';
            const Canvas canvas(rows, Ogre::PF_R8G8B8);
            const float expected = separationAllPairs(rows);
            SCOPED_TRACE(::testing::Message() << size.first << " x " << size.second << ", round " << round);
            // Exact equality: the fast scan must reach the very same float, and the assertion
            // stops at the first mismatch, with the size and round in the trace.
            ASSERT_EQ(scanScreenSeparation(canvas.view()), expected);
            // Only images with both targets present and apart count; -1 and 0 do not.
            compared += expected > 0;
        }
    // Of the 7 × 40 = 280 images, more than 120 must have had a real gap, so that the comparison
    // is not mostly trivial.
    EXPECT_GT(compared, 120); // most images had both targets apart
}
