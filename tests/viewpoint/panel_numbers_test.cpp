// The numbers the computation panel shows; no display.

#include "PanelProgress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each case pairs a value with the gauge percentage, truncated and held to 0..100 (0.8746 gives
// 87, 3.0 gives 100, -0.2 and NaN give 0), and with the text rounded to three places (0.8746 gives
// "0.875").
TEST(PanelNumbers, AGaugeShowsTheTruncatedPercentageWithinItsRange)
{
    const struct
    {
        double value;
        int gauge;
        const char* text;
    } cases[] = {{0.8746, 87, "0.875"}, {0.5, 50, "0.500"},
                 {0.999, 99, "0.999"},  {1.0, 100, "1.000"},
                 {3.0, 100, "3.000"},   {0.0, 0, "0.000"},
                 {-0.2, 0, "-0.200"},   {std::numeric_limits<double>::quiet_NaN(), 0, "nan"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(qem::gaugePercent(c.value), c.gauge);
        EXPECT_EQ(qem::qualityText(c.value), c.text);
    }
}

} // namespace
