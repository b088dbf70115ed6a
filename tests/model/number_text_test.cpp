// Numbers in data-file text: printf's fixed form in the C locale, whatever the magnitude.

#include "NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string printfFixed(double value, int decimals)
{
    std::vector<char> buffer(512);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    return buffer.data();
}

TEST(NumberText, FixedFormIsPrintfsForAnyMagnitude)
{
    struct Case
    {
        double value;
        int decimals;
    };
    const Case cases[] = {
        {2.5, 1},  {2, 1},     {12.25, 1},    {-0.04, 1},   {0, 3},    {FLT_MAX, 1},
        {1e20, 3}, {1e300, 1}, {-DBL_MAX, 1}, {DBL_MIN, 2}, {0.5, 60}, {1e100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
        EXPECT_EQ(qem::formatFixed(c.value, c.decimals), printfFixed(c.value, c.decimals));
    }
}

TEST(NumberText, RealsReadInTheCLocaleRoundedToTheNearestFloat)
{
    struct Case
    {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"2.5", 2.5f},
        {"  -0.125 m", -0.125f},
        {"2,5", 2}, // the C locale's form only
        {"0.1", 0.1f},
        {"1e-50", 0},
        {"3.4028235e38", FLT_MAX},  // just above the largest float, nearer to it than to infinity
        {"3.4028236e38", INFINITY}, // past halfway to the next power of two
        {"-1e40", -INFINITY},
        {"inf", INFINITY},
        {"abc", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(qem::parseReal(c.text), c.value);
    }
    EXPECT_TRUE(std::isnan(qem::parseReal("nan")));
}

} // namespace
