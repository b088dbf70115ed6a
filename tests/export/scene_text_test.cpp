// Names and numbers of the written scenes where the golden scenes do not reach: every character that would
// break a DEF name, and numbers that are not finite.

#include "CaseNames.h"
#include "SceneText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qem::test {
namespace {

// One case: a label used as the test's name, a raw name, and the name sanitizeName must give.
struct NameCase
{
    std::string name;
    std::string input;
    std::string expected;
};

// Lets gtest print a case by its label rather than its bytes.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

class SanitizeNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(SanitizeNameTest, GivesANameEveryReaderTakes)
{
    EXPECT_EQ(sanitizeName(GetParam().input), GetParam().expected);
}

// Each rejected character becomes one "_", so "a{b}[c]" gives "a_b__c_" with the length kept. A
// leading digit or sign gets "_" prepended, as "1st" gives "_1st". Bytes of other scripts' letters
// pass unchanged, and empty stays empty.
INSTANTIATE_TEST_SUITE_P(Names, SanitizeNameTest,
                         ::testing::ValuesIn(std::vector<NameCase>{
                             {"blank and dot", "Main Hall.East", "Main_Hall_East"},
                             {"kept as it stands", "Vase_(0)-b+c", "Vase_(0)-b+c"},
                             {"empty", "", ""},
                             {"leading digit", "1st", "_1st"},
                             {"leading sign", "-a", "_-a"},
                             {"comment sign", "x#y", "x_y"},
                             {"quotes", "a\"b'c", "a_b_c"},
                             {"brackets and braces", "a{b}[c]", "a_b__c_"},
                             {"comma and backslash", "a,b\\c", "a_b_c"},
                             {"control characters", "a\tb\nc\x7f", "a_b_c_"},
                             {"letters of other scripts", "Sal\xc3\xa8tte", "Sal\xc3\xa8tte"},
                         }),
                         CaseName());

TEST(SceneNumbers, NumbersThatAreNotFiniteAreWrittenAsZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(radianToText(nan), "0");
    // NaN and infinities of either sign are each written as 0 in place: (inf, -inf, 0.5) gives "0
    // 0 0.5".
    EXPECT_EQ(colourToText(inf, -inf, 0.5f), "0 0 0.5");
    const float points[] = {nan, 1, inf};
    // A count of 1 takes one point of three floats, so the list holds a single line.
    EXPECT_EQ(vrmlPointList3(points, 1), "point [\n0 1 0\n]");
}

TEST(SceneNumbers, SixSignificantDigitsInTheCLocalesForm)
{
    EXPECT_EQ(radianToText(1.23456789e6f), "1.23457e+06");
    EXPECT_EQ(colourToText(0.1f, 1.0f / 3, 2e-7f), "0.1 0.333333 2e-07");
    // The quaternion (w 0.5, x 0.5, y 0.5, z 0.5) is a turn of 2·acos(0.5) ≈ 2.0944 radians. Its
    // axis, (0.5, 0.5, 0.5) divided by sin(π/3), is 0.57735 on each coordinate.
    EXPECT_EQ(axisAngleToText(Ogre::Quaternion(0.5f, 0.5f, 0.5f, 0.5f)), "0.57735 0.57735 0.57735 2.0944");
}

TEST(SceneNumbers, IndexListsTakeWholeTriangles)
{
    const std::uint32_t indices[] = {0, 1, 2, 70000, 3, 4, 5};
    // Seven indices hold two whole triangles; the leftover 5 is dropped and each triangle ends
    // with -1. The value 70000 shows that indices above 16 bits are kept.
    EXPECT_EQ(vrmlIndexList(indices, 7), "[0 1 2 -1,\n70000 3 4 -1,\n]");
    EXPECT_EQ(x3dIndexList(indices, 7), "0 1 2 -1, 70000 3 4 -1, ");
}

} // namespace
} // namespace qem::test
