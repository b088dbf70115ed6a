// What the Stops page and its display settings dialog work out without a window: the address shown for a
// description, and the size and opacity values of the settings with their unit conversions.

#include "FrameOSD.h"
#include "StopsPage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qem::osd {
std::ostream& operator<<(std::ostream& out, const SizeSpin& spin)
{
    return out << spin.value << " in " << spin.minimum << "-" << spin.maximum << ", unit " << spin.unit;
}
} // namespace qem::osd

namespace {

TEST(StopsPageTest, ShowsShortAddressesWholeAndTheTailOfLongOnes)
{
    const std::string of28 = "http://example.org/page.html";
    ASSERT_EQ(of28.size(), 28u);
    EXPECT_EQ(qem::shownAddress(of28), of28);
    EXPECT_EQ(qem::shownAddress(of28 + "l"), "...://example.org/page.htmll");
    EXPECT_EQ(qem::shownAddress(""), "");
    // Characters count, not bytes: 28 accented letters are shown whole, 29 lose their first four whole.
    std::string accented;
    for (int i = 0; i < 28; ++i)
        accented += "è";
    EXPECT_EQ(qem::shownAddress(accented), accented);
    EXPECT_EQ(qem::shownAddress("a" + accented), "..." + accented.substr(0, 2 * 25));
}

TEST(DisplaySettingsTest, FillsTheControlsFromTheStoredLayout)
{
    struct Case
    {
        const char* name;
        bool relative;
        float size;
        qem::osd::SizeSpin expected;
    };
    const Case cases[] = {
        {"40 per cent", true, 0.40f, {1, 100, 40, 0}},
        {"30 per cent", true, 0.30f, {1, 100, 30, 0}},
        {"35 per cent rounds", true, 0.35f, {1, 100, 35, 0}},
        {"a fraction rounds to the nearest", true, 0.333f, {1, 100, 33, 0}},
        {"400 pixels", false, 400.0f, {1, 4096, 400, 1}},
        {"240 pixels", false, 240.0f, {1, 4096, 240, 1}},
        {"pixels keep their whole part", false, 240.9f, {1, 4096, 240, 1}},
        {"nothing is held at the bottom", true, 0.0f, {1, 100, 1, 0}},
        {"more than the window", true, 1.5f, {1, 100, 100, 0}},
        {"more pixels than the range", false, 5000.0f, {1, 4096, 4096, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qem::osd::fill(c.relative, c.size), c.expected);
    }
    EXPECT_EQ(qem::osd::opacityPercent(0.35f), 35);
    EXPECT_EQ(qem::osd::opacityPercent(1.0f), 100);
    EXPECT_EQ(qem::osd::opacityPercent(0.0f), 1);
}

TEST(DisplaySettingsTest, ConvertsBetweenPercentAndPixelsOfTheWindow)
{
    struct Case
    {
        const char* name;
        int value;
        int window;
        int percent; // the value, as pixels, in per cent
        int pixels;  // the value, as per cent, in pixels
    };
    const Case cases[] = {
        {"35 on 1000", 35, 1000, 3, 350},
        {"350 on 1000", 350, 1000, 35, 3500},
        {"a few pixels give 1, not 0", 5, 1000, 1, 50},
        {"the whole range gives 100", 4096, 1000, 100, 4096},
        {"whole parts", 99, 768, 12, 760},
        {"1 per cent of a small window", 1, 50, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qem::osd::toPercent(c.value, c.window), c.percent);
        EXPECT_EQ(qem::osd::toPixels(c.value, c.window), c.pixels);
    }
    // Back and forth on the 1000-pixel window.
    EXPECT_EQ(qem::osd::toPercent(qem::osd::toPixels(35, 1000), 1000), 35);
}

} // namespace
