/*
 * Tests the camera constraint classes: how a constraint's fitness scores a measured value against
 * its range and desired value, using DistanceToCameraConstraint fed by a FixedMeasure; how type
 * names map to numbers; the fields each constructor keeps; and copying and assignment.
 */
#include "CaseNames.h"
#include "EngineDoubles.h"

#include <gtest/gtest.h>

#include <memory>

using qem::test::FixedMeasure;

namespace {

struct ComparisonCase
{
    const char* name;
    float min, max, desired, value;
    float expected;
};

// Every branch of the comparison, in the order it is tested.
const ComparisonCase kComparisons[] = {
    {"just below the range scores the distance to the far end", 0, 1, 1, -0.01f, -1.01f},
    {"far below the range", 0, 1, 0.5f, -2, -3},
    {"above the range scores the distance to the low end", 0, 1, 0.5f, 3, -3},
    {"at the desired value", 0, 10, 5, 5, 1},
    {"at the low end", 0, 10, 5, 0, 0},
    {"at the high end", 0, 10, 5, 10, 0},
    {"half way up to the desired value", 0, 10, 5, 2.5f, 0.5f},
    {"half way down from the desired value", 0, 10, 5, 7.5f, 0.5f},
    {"a single point range hit exactly", 2, 2, 2, 2, 1},
    {"desired at the low end, inside", 0, 4, 0, 1, 0.75f},
    {"desired at the low end, at the high end", 0, 4, 0, 4, 0},
    {"desired at the high end, inside", 0, 4, 4, 1, 0.25f},
    {"desired at the high end, at the low end", 0, 4, 4, 0, 0},
    {"desired above the range, at the high end", 0, 1, 2, 1, 0.5f},
    {"desired above the range, inside", 0, 1, 2, 0.5f, 0.25f},
    {"desired below the range, inside", 1, 2, 0, 1.5f, 0.25f},
};

// Lets gtest print a case by its numbers.
void PrintTo(const ComparisonCase& c, std::ostream* out)
{
    *out << "v " << c.value << " in [" << c.min << ", " << c.max << "] around " << c.desired;
}

class ComparisonTest : public ::testing::TestWithParam<ComparisonCase>
{
};

} // namespace

TEST_P(ComparisonTest, FitnessNormalisesTheRawValue)
{
    const ComparisonCase& c = GetParam();
    FixedMeasure measure(c.value);
    // The arguments are id, no target, desired, min, max, weight 1 and times 0 and 0.
    DistanceToCameraConstraint constraint("c", nullptr, c.desired, c.min, c.max, 1, 0, 0);
    constraint.setSoftEvaluator(&measure);

    EXPECT_FLOAT_EQ(constraint.fitness(nullptr), c.expected);
    // Satisfaction is the fitness with negatives raised to 0.
    EXPECT_FLOAT_EQ(constraint.constraintSatisfation(nullptr), c.expected > 0 ? c.expected : 0.0f);
    // One measurement per call, so fitness and satisfaction each query the evaluator.
    EXPECT_EQ(measure.calls, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ComparisonTest, ::testing::ValuesIn(kComparisons), qem::test::CaseName());

TEST(ConstraintTypeTest, NamesMapToTheirNumbersAndAnythingElseToDistance)
{
    // Only exact names match. A wrong case, a trailing space or an empty name falls back to 2, the
    // distance type.
    const std::pair<std::string, int> cases[] = {
        {InViewVolumeConstraint::STRING_TYPE, 0},
        {OrientationConstraint::STRING_TYPE, 1},
        {DistanceToCameraConstraint::STRING_TYPE, 2},
        {SizeConstraint::STRING_TYPE, 3},
        {OcclusionConstraint::STRING_TYPE, 4},
        {WidthConstraint::STRING_TYPE, 5},
        {HeightConstraint::STRING_TYPE, 6},
        {ScreenSeparationConstraint::STRING_TYPE, 7},
        {RelativeSpatialLocationConstraint::STRING_TYPE, 8},
        {FramingConstraint::STRING_TYPE, 9},
        {"Framing", 9},
        {"RelativeSpatialLocation", 8},
        {"framing", 2},
        {"OCCLUSION", 2},
        {"Size ", 2},
        {"", 2},
    };
    for (const auto& [name, number] : cases) {
        SCOPED_TRACE("'" + name + "'");
        EXPECT_EQ(ZOVConstraint::GET_CONSTRAINT_TYPE(name), number);
    }
}

TEST(ConstraintTypeTest, EachClassCarriesItsNumberNameAndTargetsInOrder)
{
    ZOVTarget first(nullptr);
    ZOVTarget second(nullptr);
    const Ogre::Vector2 upperLeft(0.1f, 0.2f);
    const Ogre::Vector2 lowerRight(0.8f, 0.9f);
    std::unique_ptr<ZOVConstraint> all[] = {
        std::make_unique<InViewVolumeConstraint>("0", &first, 0.7f, 2, 3, 4),
        std::make_unique<OrientationConstraint>("1", &first, Ogre::Radian(0.7f), Ogre::Radian(0.1f),
                                                Ogre::Radian(0.9f), true, 2, 3, 4),
        std::make_unique<DistanceToCameraConstraint>("2", &first, 0.7f, 0.1f, 0.9f, 2, 3, 4),
        std::make_unique<SizeConstraint>("3", &first, 0.7f, 0.1f, 0.9f, 2, 3, 4),
        std::make_unique<OcclusionConstraint>("4", &first, 0.7f, 0.1f, 0.9f, 2, 3, 4),
        std::make_unique<WidthConstraint>("5", &first, 0.7f, 0.1f, 0.9f, 2, 3, 4),
        std::make_unique<HeightConstraint>("6", &first, 0.7f, 0.1f, 0.9f, 2, 3, 4),
        std::make_unique<ScreenSeparationConstraint>("7", &first, &second, 0.7f, 0.1f, 0.9f, 2, 3, 4),
        std::make_unique<RelativeSpatialLocationConstraint>("8", &first, &second, RSD_BELOW, 0.7f, 0.1f, 0.9f,
                                                            2, 3, 4),
        std::make_unique<FramingConstraint>("9", &first, upperLeft, lowerRight, 0.7f, 0.1f, 0.9f, 2, 3, 4),
    };
    // Each class sits at the index equal to its type number and ID.
    for (int i = 0; i < 10; ++i) {
        ZOVConstraint& c = *all[i];
        SCOPED_TRACE(c.getStringConstraintType());
        EXPECT_EQ(c.getConstraintID(), std::to_string(i));
        EXPECT_EQ(c.getConstraintType(), i);
        EXPECT_EQ(ZOVConstraint::GET_CONSTRAINT_TYPE(c.getStringConstraintType()), i);
        EXPECT_FLOAT_EQ(c.getDesiredValue(), 0.7f);
        // InViewVolumeConstraint takes no range, and 0 to 1 is expected.
        EXPECT_FLOAT_EQ(c.getMinValue(), i == 0 ? 0.0f : 0.1f);
        EXPECT_FLOAT_EQ(c.getMaxValue(), i == 0 ? 1.0f : 0.9f);
        EXPECT_FLOAT_EQ(c.getWeight(), 2);
        EXPECT_FLOAT_EQ(c.getStartTime(), 3);
        EXPECT_FLOAT_EQ(c.getEndTime(), 4);
        EXPECT_EQ(c.getSoftEvaluator(), nullptr);
        EXPECT_EQ(c.getHardEvaluator(), nullptr);
        const std::vector<ZOVTarget*> expected =
            i == 7 || i == 8 ? std::vector<ZOVTarget*>{&first, &second} : std::vector<ZOVTarget*>{&first};
        EXPECT_EQ(c.getTargets(), expected);
    }
    EXPECT_TRUE(static_cast<OrientationConstraint&>(*all[1]).isHorizontal());
    EXPECT_EQ(static_cast<RelativeSpatialLocationConstraint&>(*all[8]).getDescriptor(), RSD_BELOW);
    EXPECT_EQ(static_cast<FramingConstraint&>(*all[9]).getUpperLeft(), upperLeft);
    EXPECT_EQ(static_cast<FramingConstraint&>(*all[9]).getLowerRight(), lowerRight);
}

TEST(ConstraintCopyTest, CopiesKeepTheExtrasAndShareTargetsAndMeasures)
{
    ZOVTarget target(nullptr);
    FixedMeasure measure(0.5f);
    OrientationConstraint original("o", &target, Ogre::Radian(1), Ogre::Radian(0), Ogre::Radian(2), true, 3,
                                   0, 0);
    original.setSoftEvaluator(&measure);

    // The copy shares the evaluator and target pointers rather than cloning them.
    OrientationConstraint copy(original);
    EXPECT_TRUE(copy.isHorizontal());
    EXPECT_EQ(copy.getSoftEvaluator(), &measure);
    EXPECT_EQ(copy.getTargets(), original.getTargets());

    FramingConstraint framing("f", &target, {0, 0}, {1, 1}, 1, 0, 1, 1, 0, 0);
    FramingConstraint other("g", nullptr, {0.2f, 0.3f}, {0.4f, 0.5f}, 0, 0, 1, 1, 0, 0);
    // Assignment brings over the ID and the framing corners.
    framing = other;
    EXPECT_EQ(framing.getConstraintID(), "g");
    EXPECT_EQ(framing.getUpperLeft(), Ogre::Vector2(0.2f, 0.3f));
    EXPECT_EQ(framing.getLowerRight(), Ogre::Vector2(0.4f, 0.5f));
}
