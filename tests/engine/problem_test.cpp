/*
 * Checks how ZOVProblem keeps its constraint map and its per-entity target entries in step as
 * constraints come and go, and how it stores bounds, evaluates one constraint and merges the boxes
 * of its targets. Each entry in problem.targets is keyed by entity name and carries the summed
 * weight of its constraints, the ids of those constraints and one target pointer. In every case
 * checked here, getMaxFitness equals the sum of those weights. Constraints and targets are created
 * by each test and only referenced by the problem, so they must outlive every call that reaches
 * them.
 */
#include "EngineDoubles.h"
#include "HeadlessOgre.h"

#include <OgreEntity.h>

#include <memory>

using qem::test::FixedMeasure;
using qem::test::HeadlessOgreTest;

class ProblemTest : public HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        vase = std::make_unique<ZOVTarget>(addCube("vase", {0, 0, 0}));
        // The extra argument {1, 2, 3} makes the bust larger than the vase. The later tests expect
        // its world box to reach (350, 100, 150), so its half-extents are 50, 100 and 150, against
        // the vase's 50 on every axis.
        bust = std::make_unique<ZOVTarget>(addCube("bust", {300, 0, 0}, {1, 2, 3}));
    }

    /// A one-target constraint of the given weight.
    std::unique_ptr<ZOVConstraint> on(ZOVTarget* target, const std::string& id, float weight)
    {
        // Only the weight varies between calls. The value 0.5 in [0, 1] and the zero start and end
        // times are the same every time.
        return std::make_unique<SizeConstraint>(id, target, 0.5f, 0, 1, weight, 0, 0);
    }

    const TargetInfo* entry(const std::string& entity) const
    {
        const auto found = problem.targets.find(entity);
        // Returns null instead of calling at(), so a test can check that an entry is gone without
        // an exception.
        return found == problem.targets.end() ? nullptr : &found->second;
    }

    std::unique_ptr<ZOVTarget> vase;
    std::unique_ptr<ZOVTarget> bust;
    // Declared after the targets, so it is destroyed before them.
    ZOVProblem problem;
};

TEST_F(ProblemTest, ANewProblemIsEmpty)
{
    EXPECT_EQ(problem.id, "ZOV Problem");
    EXPECT_EQ(ZOVProblem("Stop 3").id, "Stop 3");
    EXPECT_EQ(problem.minRoll, 0);
    EXPECT_EQ(problem.maxRoll, 0);
    EXPECT_EQ(problem.minFOVy, 0);
    EXPECT_EQ(problem.maxFOVy, 0);
    EXPECT_TRUE(problem.constraints.empty());
    EXPECT_TRUE(problem.targets.empty());
    EXPECT_EQ(problem.getNumConstraints(), 0u);
    EXPECT_EQ(problem.getMaxFitness(), 0);
}

// Weights accumulate per entity: 1 + 0.5 gives 1.5. Removing "a" subtracts its 1 and drops its id
// from the entry's set, leaving 0.5 and {"b"}. Removing "b" empties the set, and the entry is
// erased.
TEST_F(ProblemTest, WeightsOfOneEntityAddUpAndAnEntryGoesWithItsLastConstraint)
{
    auto heavy = on(vase.get(), "a", 1);
    auto light = on(vase.get(), "b", 0.5f);
    problem.addConstraint(heavy.get());
    problem.addConstraint(light.get());
    ASSERT_NE(entry("vase"), nullptr);
    EXPECT_FLOAT_EQ(entry("vase")->weight, 1.5f);
    EXPECT_FLOAT_EQ(problem.getMaxFitness(), 1.5f);
    EXPECT_EQ(problem.getNumConstraints(), 2u);

    problem.removeConstraint("a");
    EXPECT_EQ(problem.getNumConstraints(), 1u);
    ASSERT_NE(entry("vase"), nullptr);
    EXPECT_FLOAT_EQ(entry("vase")->weight, 0.5f);
    EXPECT_EQ(entry("vase")->constraints.size(), 1u);
    EXPECT_EQ(entry("vase")->constraints.count("b"), 1u);

    problem.removeConstraint("b");
    EXPECT_EQ(entry("vase"), nullptr);
    EXPECT_TRUE(problem.constraints.empty());
}

// An entry is erased when its set of constraint ids becomes empty, not when its weight reaches
// zero. After "a" goes the weight is 0, but "b" still holds the entry.
TEST_F(ProblemTest, AnEntryStaysWhileAConstraintOfWeightZeroRemains)
{
    auto weighted = on(vase.get(), "a", 2);
    auto weightless = on(vase.get(), "b", 0);
    problem.addConstraint(weighted.get());
    problem.addConstraint(weightless.get());

    problem.removeConstraint("a");
    ASSERT_NE(entry("vase"), nullptr);
    EXPECT_EQ(entry("vase")->weight, 0);
    EXPECT_EQ(entry("vase")->constraints.count("b"), 1u);
}

TEST_F(ProblemTest, APairOnOneEntityCountsTwiceAndLeavesWhole)
{
    // Both target slots name the vase, so its entry receives the weight 2 once per slot, giving 4.
    // Removing the pair takes both shares and both references, so the vase entry goes while the
    // bust entry of the other constraint stays.
    ScreenSeparationConstraint pair("pair", vase.get(), vase.get(), 0.1f, 0, 1, 2, 0, 0);
    auto other = on(bust.get(), "other", 1);
    problem.addConstraint(&pair);
    problem.addConstraint(other.get());
    ASSERT_NE(entry("vase"), nullptr);
    EXPECT_FLOAT_EQ(entry("vase")->weight, 4);

    problem.removeConstraint("pair");
    EXPECT_EQ(entry("vase"), nullptr);
    EXPECT_NE(entry("bust"), nullptr);
}

TEST_F(ProblemTest, AnEntryNamesARemainingTargetWhenItsCreatorLeaves)
{
    // The program makes one target per constraint set and may delete it with its constraints.
    auto secondVase = std::make_unique<ZOVTarget>(vase->entity);
    auto creator = on(vase.get(), "a", 1);
    auto follower = on(secondVase.get(), "b", 1);
    problem.addConstraint(creator.get());
    problem.addConstraint(follower.get());
    // The entry points at the target of the first constraint added for the entity.
    EXPECT_EQ(entry("vase")->target, vase.get());

    // With "a" gone, the entry switches to the target of a remaining constraint, secondVase, so it
    // does not keep the target of a constraint that has left.
    problem.removeConstraint("a");
    ASSERT_NE(entry("vase"), nullptr);
    EXPECT_EQ(entry("vase")->target, secondVase.get());
}

// A second constraint whose id is already present is ignored as a whole: it does not replace the
// first, and the bust gets neither an entry nor the weight 5. Removing an id that was never added
// changes nothing.
TEST_F(ProblemTest, UnknownAndRepeatedIdsChangeNothing)
{
    auto first = on(vase.get(), "same", 1);
    auto second = on(bust.get(), "same", 5);
    problem.addConstraint(first.get());
    problem.removeConstraint("absent");
    problem.addConstraint(second.get());

    EXPECT_EQ(problem.constraints.size(), 1u);
    EXPECT_EQ(problem.getNumConstraints(), 1u);
    EXPECT_EQ(problem.constraints.at("same"), first.get());
    EXPECT_EQ(entry("bust"), nullptr);
    EXPECT_FLOAT_EQ(entry("vase")->weight, 1);
    EXPECT_FLOAT_EQ(problem.getMaxFitness(), 1);

    problem.removeConstraint("same");
    EXPECT_TRUE(problem.targets.empty());
}

// The stop-viewpoint dialog gives item i of n four constraints on one shared target, weights N, N/5, 0.5 N
// and N with N = n - i, adds them in one order and later removes every constraint in id order. Float rounding
// of the summed weights must not leave entries behind.
TEST_F(ProblemTest, TheViewpointDialogsPatternLeavesNoEntry)
{
    std::vector<std::unique_ptr<ZOVTarget>> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(
            std::make_unique<ZOVTarget>(addCube("item " + std::to_string(i), {i * 200.0f, 0, 0})));

    // Each round starts from an empty problem because the previous round removed everything, which
    // the size check after adding relies on.
    for (int count = 1; count <= 20; ++count) {
        SCOPED_TRACE("items: " + std::to_string(count));
        std::vector<std::unique_ptr<ZOVConstraint>> made;
        for (int i = 0; i < count; ++i) {
            // N/5 and 0.5 N are computed in double and rounded to float once, giving weights such
            // as 0.2 that a float cannot hold exactly.
            const double n = count - i;
            ZOVTarget* target = items[i].get();
            const std::string suffix = std::to_string(i);
            made.push_back(std::make_unique<OcclusionConstraint>("Occlusion " + suffix, target, 0, 0, 1,
                                                                 static_cast<float>(n), 0, 0));
            made.push_back(std::make_unique<OrientationConstraint>(
                "Orientation " + suffix, target, Ogre::Radian(3.1415927f), Ogre::Radian(1.5707964f),
                Ogre::Radian(4.712389f), true, static_cast<float>(n / 5), 0, 0));
            made.push_back(std::make_unique<SizeConstraint>("Size " + suffix, target, 0.75f, 0, 1,
                                                            static_cast<float>(0.5 * n), 0, 0));
            made.push_back(std::make_unique<InViewVolumeConstraint>("InView " + suffix, target, 1,
                                                                    static_cast<float>(n), 0, 0));
        }
        // The constraints stay owned by made, which is destroyed only at the end of the round,
        // after all of them have been removed.
        for (auto& c : made)
            problem.addConstraint(c.get());
        ASSERT_EQ(problem.targets.size(), static_cast<size_t>(count));

        // The ids are copied first because removeConstraint erases from problem.constraints, which
        // would invalidate the iterator of a loop over that map.
        std::vector<std::string> ids;
        for (const auto& c : problem.constraints)
            ids.push_back(c.first);
        for (const std::string& id : ids)
            problem.removeConstraint(id);
        EXPECT_TRUE(problem.constraints.empty());
        EXPECT_TRUE(problem.targets.empty());
    }
}

TEST_F(ProblemTest, BoundsReferToTheCallersBoxes)
{
    Ogre::AxisAlignedBox position({-1, -1, -1}, {1, 1, 1});
    Ogre::AxisAlignedBox lookAt({-2, -2, -2}, {2, 2, 2});
    problem.setProblemBounds(&position, &lookAt, Ogre::Radian(-0.1f), Ogre::Radian(0.2f), Ogre::Radian(0.3f),
                             Ogre::Radian(0.9f));
    // The problem keeps pointers to the caller's boxes, so this change made after the call is seen
    // through positionBox.
    position.setMaximum(5, 5, 5);

    EXPECT_EQ(problem.positionBox->getMaximum(), Ogre::Vector3(5, 5, 5));
    EXPECT_EQ(problem.lookAtBox, &lookAt);
    EXPECT_FLOAT_EQ(problem.minRoll, -0.1f);
    EXPECT_FLOAT_EQ(problem.maxRoll, 0.2f);
    EXPECT_FLOAT_EQ(problem.minFOVy, 0.3f);
    EXPECT_FLOAT_EQ(problem.maxFOVy, 0.9f);
}

TEST_F(ProblemTest, EvaluatesOneConstraintWeightedAndAnUnknownIdAsZero)
{
    FixedMeasure measure(0.25f); // fitness 0.5 in [0, 1] around 0.5
    auto c = on(vase.get(), "c", 4);
    c->setSoftEvaluator(&measure);
    problem.addConstraint(c.get());

    // The measured fitness 0.5 is multiplied by the weight 4, giving 2. An id not in the problem
    // yields 0 rather than an error.
    EXPECT_FLOAT_EQ(problem.evaluateCamera(nullptr, "c"), 2);
    EXPECT_EQ(problem.evaluateCamera(nullptr, "absent"), 0);
}

TEST_F(ProblemTest, TargetsBoxMergesTheWorldBoxesOfAllTargets)
{
    // The caller owns the returned box. With no targets it is the null box.
    std::unique_ptr<Ogre::AxisAlignedBox> none(problem.getTargetsAABB(false));
    EXPECT_TRUE(none->isNull());

    auto a = on(vase.get(), "a", 1);
    auto b = on(bust.get(), "b", 1);
    problem.addConstraint(a.get());
    problem.addConstraint(b.get());
    std::unique_ptr<Ogre::AxisAlignedBox> box(problem.getTargetsAABB(true));
    // The vase spans -50 to 50 on each axis, and the bust spans 250 to 350, -100 to 100 and -150
    // to 150. So the merge runs on x from -50 to 350 and takes y and z from the bust.
    EXPECT_EQ(box->getMinimum(), Ogre::Vector3(-50, -100, -150));
    EXPECT_EQ(box->getMaximum(), Ogre::Vector3(350, 100, 150));
}

TEST_F(ProblemTest, ATargetDescribesItsEntitysWorldBox)
{
    EXPECT_EQ(bust->getOgreEntity()->getName(), "bust");
    EXPECT_EQ(bust->getPosition(), Ogre::Vector3(300, 0, 0));
    EXPECT_EQ(bust->getAABB().getMaximum(), Ogre::Vector3(350, 100, 150));
    const Ogre::Sphere sphere = bust->getBoundingSphere();
    EXPECT_EQ(sphere.getCenter(), Ogre::Vector3(300, 0, 0));
    // The radius 150 is the largest half-extent of the bust's box, not its half-diagonal, which
    // would be about 187.
    EXPECT_FLOAT_EQ(sphere.getRadius(), 150);
}
