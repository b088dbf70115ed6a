// Who frees what a stop's problem points to, and the numbers the computation panel shows; no display.

#include "HeadlessOgre.h"

#include "PanelProgress.h"
#include "ProblemOwnership.h"

#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreEntity.h>

#include <cmath>
#include <limits>

namespace {

// Counts of live CountingConstraint and CountingMeasure objects. SetUp zeroes them and TearDown
// expects both back at zero after releasing everything, so a release that leaks, or frees an
// object twice, leaves a nonzero count.
int constraintsAlive = 0;
int measuresAlive = 0;

/// A constraint and a measure that count how many of them live.
struct CountingConstraint : OcclusionConstraint
{
    // The base constructor gets the id, the target and six numbers. The body installs a
    // CountingMeasure as softEvaluator, so the measure count shows whether releasing the
    // constraint frees its measure too.
    CountingConstraint(const std::string& id, ZOVTarget* target)
        : OcclusionConstraint(id, target, 0, 0, 1, 1, 0, 0)
    {
        ++constraintsAlive;
        softEvaluator = new CountingMeasure();
    }
    ~CountingConstraint() override { --constraintsAlive; }

    // evaluate always returns 0; the measure exists only to be counted.
    struct CountingMeasure : ZOVSoftConstraintEvaluator
    {
        CountingMeasure() { ++measuresAlive; }
        ~CountingMeasure() override { --measuresAlive; }
        float evaluate(ZOVCamera*, std::vector<ZOVTarget*>*) override { return 0; }
    };
};

// The problem holds six constraints over two targets: four counting ones on the statue, one
// counting one on the vase, and a ScreenSeparationConstraint over both.
class ProblemOwnership : public qem::test::HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        // Reset here so counts left by an earlier test in the same process do not carry over.
        constraintsAlive = measuresAlive = 0;
        statue = new ZOVTarget(addCube("Statue", Ogre::Vector3(0, 0, 0)));
        vase = new ZOVTarget(addCube("Vase", Ogre::Vector3(300, 0, 0)));
        // An item's four constraints share its target, as the stop-viewpoint dialog makes them.
        for (const char* id : {"Occlusion 0", "InView 0", "Size 0", "Orientation 0"})
            problem.addConstraint(new CountingConstraint(id, statue));
        // This is the vase's only single-target constraint, so releasing it must not free the
        // vase's target while "Apart" still uses it.
        problem.addConstraint(new CountingConstraint("Occlusion 1", vase));
        // A pair on both.
        problem.addConstraint(new ScreenSeparationConstraint("Apart", statue, vase, 0.5f, 0, 1, 1, 0, 0));
    }
    void TearDown() override
    {
        qem::releaseConstraints(problem);
        EXPECT_EQ(constraintsAlive, 0);
        EXPECT_EQ(measuresAlive, 0);
        HeadlessOgreTest::TearDown();
    }

    ZOVTarget* statue = nullptr;
    ZOVTarget* vase = nullptr;
    ZOVProblem problem;
};

TEST_F(ProblemOwnership, ReleasingAConstraintFreesItWithItsMeasureAndKeepsTargetsStillInUse)
{
    // Four counting constraints remain, the statue's, each with its measure. The vase's target
    // stays because the pair still holds it.
    qem::releaseConstraint(problem, "Occlusion 1");
    EXPECT_EQ(constraintsAlive, 4);
    EXPECT_EQ(measuresAlive, 4);
    EXPECT_EQ(problem.constraints.count("Occlusion 1"), 0u);
    // The pair still uses the vase's target.
    ASSERT_EQ(problem.targets.count("Vase"), 1u);
    EXPECT_EQ(problem.targets.at("Vase").target, vase);
    // Reading the entity's name through the stored pointer checks that the target object itself is
    // still alive, not only its map entry.
    EXPECT_EQ(vase->getOgreEntity()->getName(), "Vase");

    for (const char* id : {"Occlusion 0", "InView 0", "Size 0"})
        qem::releaseConstraint(problem, id);
    EXPECT_EQ(constraintsAlive, 1);
    ASSERT_EQ(problem.targets.count("Statue"), 1u);
    // With three of the statue's four constraints gone, its target must stay for "Orientation 0";
    // reaching its entity through that constraint proves it.
    EXPECT_EQ(problem.constraints.at("Orientation 0")->getTargets()[0]->getOgreEntity()->getName(), "Statue");

    qem::releaseConstraint(problem, "Apart");
    // Once the pair and then the last statue constraint are released, neither target has a user
    // left, so both target entries go.
    qem::releaseConstraint(problem, "Orientation 0");
    EXPECT_EQ(constraintsAlive, 0);
    EXPECT_EQ(measuresAlive, 0);
    EXPECT_TRUE(problem.constraints.empty());
    EXPECT_TRUE(problem.targets.empty());
}

TEST_F(ProblemOwnership, AnUnknownIdChangesNothing)
{
    // All six constraints remain, five of them counting ones, as SetUp made them.
    qem::releaseConstraint(problem, "Occlusion 7");
    EXPECT_EQ(problem.constraints.size(), 6u);
    EXPECT_EQ(constraintsAlive, 5);
}

TEST_F(ProblemOwnership, ReleasingAllFreesEveryConstraintAndMeasure)
{
    qem::releaseConstraints(problem);
    EXPECT_EQ(constraintsAlive, 0);
    EXPECT_EQ(measuresAlive, 0);
    EXPECT_TRUE(problem.constraints.empty());
    EXPECT_TRUE(problem.targets.empty());
}

TEST_F(ProblemOwnership, ReplacedBoundsFreeTheOldBoxesOnceAndKeepThoseStillUsed)
{
    // An older problem shares one box between its bounds: it is freed once.
    auto* shared = new Ogre::AxisAlignedBox(Ogre::Vector3(-1, -1, -1), Ogre::Vector3(1, 1, 1));
    // Both bounds point to the same box, so replaceProblemBounds has to delete it only once.
    problem.setProblemBounds(shared, shared, Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(1),
                             Ogre::Radian(1));
    auto* position = new Ogre::AxisAlignedBox(Ogre::Vector3(0, 1.7f, 0), Ogre::Vector3(6, 1.71f, 4));
    auto* lookAt = new Ogre::AxisAlignedBox(Ogre::Vector3(1, 0, 1), Ogre::Vector3(2, 1, 2));
    // The boxes are stored as given, and the last two angles become minFOVy and maxFOVy: 0.5 and
    // 0.9.
    qem::replaceProblemBounds(problem, position, lookAt, Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(0.5f),
                              Ogre::Radian(0.9f));
    EXPECT_EQ(problem.positionBox, position);
    EXPECT_EQ(problem.lookAtBox, lookAt);
    EXPECT_FLOAT_EQ(problem.minFOVy, 0.5f);
    EXPECT_FLOAT_EQ(problem.maxFOVy, 0.9f);

    // A box given again stays; the one replaced goes.
    auto* nearer = new Ogre::AxisAlignedBox(Ogre::Vector3(1, 0, 1), Ogre::Vector3(1.5f, 1, 1.5f));
    qem::replaceProblemBounds(problem, position, nearer, Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(0.5f),
                              Ogre::Radian(0.9f));
    // Reading position's maximum checks that the box passed again was kept and not freed.
    EXPECT_EQ(problem.positionBox->getMaximum(), Ogre::Vector3(6, 1.71f, 4));
    EXPECT_EQ(problem.lookAtBox, nearer);

    // This call is the only release of position and nearer in this test.
    qem::replaceProblemBounds(problem, nullptr, nullptr, Ogre::Radian(0), Ogre::Radian(0), Ogre::Radian(0),
                              Ogre::Radian(0));
}

// ---------------------------------------------------------------------------------------------------------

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
        // gaugePercent truncates rather than rounds: 0.999 gives 99, while qualityText shows
        // "0.999".
        EXPECT_EQ(qem::gaugePercent(c.value), c.gauge);
        EXPECT_EQ(qem::qualityText(c.value), c.text);
    }
}

} // namespace
