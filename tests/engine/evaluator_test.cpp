#include "EngineDoubles.h"

#include <gtest/gtest.h>

#include <memory>

using qem::test::BaseEvaluator;
using qem::test::BoundedProblem;
using qem::test::FixedMeasure;

namespace {

/// A problem of constraints on no target whose raw values are set per test; each constraint's range is [0, 1]
/// around 1, so a raw value is its fitness when in range.
class LazyFitnessTest : public ::testing::Test
{
protected:
    FixedMeasure& add(const std::string& id, float weight, float raw)
    {
        measures.push_back(std::make_unique<FixedMeasure>(raw));
        constraints.push_back(std::make_unique<SizeConstraint>(id, nullptr, 1, 0, 1, weight, 0, 0));
        constraints.back()->setSoftEvaluator(measures.back().get());
        problem.addConstraint(constraints.back().get());
        return *measures.back();
    }
    float lazy(float bestSoFar, float& penalty)
    {
        evaluator.setupEvaluation(&problem);
        return evaluator.evaluateFitness(nullptr, bestSoFar, problem.getMaxFitness(), penalty);
    }

    std::vector<std::unique_ptr<FixedMeasure>> measures;
    std::vector<std::unique_ptr<ZOVConstraint>> constraints;
    ZOVProblem problem;
    BaseEvaluator evaluator;
};

} // namespace

TEST_F(LazyFitnessTest, SumsPositiveTermsAndChargesTheRestAsPenalty)
{
    add("a", 2, 0.5f);
    add("b", 1, 1);
    add("c", 2, -0.25f); // below the range: the distance to the far end, 1.25
    float penalty = 0.5f;

    EXPECT_FLOAT_EQ(lazy(-1, penalty), 2);
    EXPECT_FLOAT_EQ(penalty, 0.5f + 2.5f);
    EXPECT_FLOAT_EQ(evaluator.evaluateCamera(nullptr), 2);
}

TEST_F(LazyFitnessTest, GivesUpAsSoonAsTheBestCannotBeBeaten)
{
    FixedMeasure& a = add("a", 1, 1);
    FixedMeasure& b = add("b", 1, 1);
    float penalty = 0;

    EXPECT_EQ(lazy(2, penalty), -1); // at the maximum: nothing can beat it
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);

    b.value = 0.5f;
    EXPECT_EQ(lazy(1.5f, penalty), -1); // the complete sum equals the best
    EXPECT_FLOAT_EQ(lazy(1.4f, penalty), 1.5f);
}

TEST_F(LazyFitnessTest, ADisabledMeasureIsSkippedOnceAndItsWeightStaysInReach)
{
    FixedMeasure& a = add("a", 1, 0); // would score 0
    add("b", 1, 1);
    a.enabled = false;
    float penalty = 0;

    // Skipping "a" keeps its weight in what remains, so a best of 1.5 still looks beatable after "b".
    EXPECT_FLOAT_EQ(lazy(1.5f, penalty), 1);
    EXPECT_EQ(a.calls, 0);
    EXPECT_TRUE(a.enabled);
    // Measured again the next time: its 0 leaves 1 within reach, which cannot beat 1.5.
    EXPECT_EQ(lazy(1.5f, penalty), -1);
    EXPECT_EQ(a.calls, 1);
}

TEST_F(LazyFitnessTest, AConstraintWithoutAMeasureScoresZeroEverywhere)
{
    add("a", 1, 1);
    constraints.push_back(std::make_unique<WidthConstraint>("b", nullptr, 1, 0, 1, 2, 0, 0));
    ZOVConstraint& unmeasured = *constraints.back();
    problem.addConstraint(&unmeasured);
    float penalty = 0;

    EXPECT_EQ(unmeasured.fitness(nullptr), 0);
    EXPECT_EQ(unmeasured.constraintSatisfation(nullptr), 0);
    EXPECT_FLOAT_EQ(lazy(0.5f, penalty), 1);
    EXPECT_EQ(penalty, 0);
    EXPECT_EQ(lazy(1, penalty), -1); // its weight leaves what remains like any measured 0
    EXPECT_FLOAT_EQ(evaluator.evaluateCamera(nullptr), 1);
    EXPECT_EQ(problem.evaluateCamera(nullptr, "b"), 0);
}

TEST_F(LazyFitnessTest, AProblemWithoutConstraintsScoresZero)
{
    float penalty = 0;
    EXPECT_EQ(lazy(-1, penalty), 0);
    EXPECT_EQ(evaluator.evaluateCamera(nullptr), 0);
    EXPECT_EQ(evaluator.inFeasibleVolume(1e9f, -1e9f, 0), 1);
}

TEST_F(LazyFitnessTest, SetUpBindsTheEvaluatorAndTheProblemToEachOther)
{
    BaseEvaluator other("other");
    other.setupEvaluation(&problem);
    evaluator.setupEvaluation(&problem);
    EXPECT_EQ(problem.getCameraEvaluator(), &evaluator);
    EXPECT_EQ(evaluator.boundProblem(), &problem);
    EXPECT_EQ(evaluator.getID(), "Base Evaluator");
}

TEST(RandomCamerasTest, DrawsInsideTheBoundsFromACopyOfTheGenerator)
{
    // Roll and field of view with the minimum above the maximum draw above the range, by the span.
    BoundedProblem bounded({{-1, 0, 10}, {1, 0, 20}}, {{5, 5, 5}, {6, 7, 8}}, Ogre::Radian(0.5f),
                           Ogre::Radian(0.25f), Ogre::Radian(1), Ogre::Radian(1));
    BaseEvaluator evaluator;
    evaluator.setupEvaluation(&bounded.problem);
    MTRand generator;
    generator.seedWithWord(3);
    const MTRand before = generator;

    const auto cameras = evaluator.getNRandomFeasibleCameras(500, "any", generator);
    ASSERT_EQ(cameras.size(), 500u);
    const float low[8] = {-1, 0, 10, 5, 5, 5, 0.5f, 1};
    const float high[8] = {1, 0, 20, 6, 7, 8, 0.75f, 1};
    for (const auto& camera : cameras) {
        ASSERT_EQ(camera.size(), 8u);
        for (int d = 0; d < 8; ++d) {
            EXPECT_GE(camera[d], low[d]) << "dimension " << d;
            EXPECT_LE(camera[d], high[d]) << "dimension " << d;
        }
    }
    // The first value is the first draw of the generator's copy.
    MTRand replay = before;
    EXPECT_FLOAT_EQ(cameras[0][0], static_cast<float>(-1 + 2 * replay.nextUnit()));

    EXPECT_EQ(evaluator.getNRandomFeasibleCameras(500, "", generator), cameras);
    MTRand a = generator;
    MTRand b = before;
    EXPECT_EQ(a.nextWord(), b.nextWord());
    EXPECT_TRUE(evaluator.getNRandomFeasibleCameras(0, "any", generator).empty());
}
