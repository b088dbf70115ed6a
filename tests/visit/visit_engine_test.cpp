// The visit engine's parts on the fixture exhibition: conditions at their limits, the item pick, actions
// whose names match nothing, the items a visit shows, hides and highlights for itself, an unconditional
// transition, a tour that does not exist, and the starts of a visit.

#include "VisitScene.h"

#include "VisitEngine.h"
#include "Walking.h"

#include "AvatarBody.h"
#include "Cameras.h"
#include "Connectivity.h"
#include "Env.h"
#include "Exhibition.h"
#include "Picking.h"
#include "RuntimeState.h"
#include "SceneServices.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>

#include <memory>

namespace {

using qem::runtime;
using ::testing::ElementsAre;

class VisitEngineTest : public qem::test::VisitSceneTest
{
protected:
    void SetUp() override
    {
        VisitSceneTest::SetUp();
        loadFixture();
    }

    /// A preview of the tour "Main" in Hall.
    void inHall()
    {
        startPreview(exhibition.get(), exhibition->findTour("Main"), &tourStop("Main", "Hall"));
        takeVisitCalls();
    }
};

struct ConditionCase
{
    const char* name;
    const char* condition;
    Ogre::Vector3 avatar; ///< where the visitor stands
    float visitTime;
    bool holds;
};

TEST_F(VisitEngineTest, ConditionsHoldStrictlyWithinTheirLimits)
{
    // The vase stands at (1.5, 0.5, 0.5); Door's viewpoint at (5.5, 1.7, 2).
    const Ogre::Vector3 vase(1.5f, 0.5f, 0.5f), door(5.5f, 1.7f, 2);
    const ConditionCase cases[] = {
        {"unconditional", "0", door, 0, true},
        {"time not yet passed", "1#5.0", door, 5.0f, false},
        {"time passed", "1#5.0", door, 5.25f, true},
        {"click, decided by its event", "2#Vase", vase, 0, false},
        {"link, decided by its event", "7#next", vase, 0, false},
        {"near an item, inside", "3#Vase#2.0", vase + Ogre::Vector3(0, 0, 1.99f), 0, true},
        {"near an item, at the distance", "3#Vase#2.0", vase + Ogre::Vector3(0, 0, 2), 0, false},
        {"far from an item, beyond", "4#Vase#2.0", vase + Ogre::Vector3(0, 0, 2.01f), 0, true},
        {"far from an item, at the distance", "4#Vase#2.0", vase + Ogre::Vector3(0, 0, 2), 0, false},
        {"an item of no name is neither near", "3#Urn#2.0", vase, 0, false},
        {"nor far", "4#Urn#2.0", vase + Ogre::Vector3(100, 0, 0), 0, false},
        {"near a stop's viewpoint, inside", "5#Door#1.0", door + Ogre::Vector3(0.99f, 0, 0), 0, true},
        {"near a stop's viewpoint, at the distance", "5#Door#1.0", door + Ogre::Vector3(1, 0, 0), 0, false},
        {"far from a stop's viewpoint", "6#Door#1.0", door + Ogre::Vector3(1.01f, 0, 0), 0, true},
        {"a stop out of the tour is neither near", "5#Entry#100.0", door, 0, false},
        {"nor far", "6#Entry#0.5", door, 0, false},
    };
    inHall();
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        jumpToPose(c.avatar, Ogre::Quaternion::IDENTITY);
        runtime().visit.visitTime = c.visitTime;
        EXPECT_EQ(checkCondition(Condition::fromString(c.condition).get()), c.holds);
    }
    EXPECT_FALSE(checkCondition(nullptr));
}

TEST_F(VisitEngineTest, ThePickReportsTheNearestItemOnlyWhileAVisitRuns)
{
    // In Hall, looking at the vase past the walls of the rooms' model, whose box holds the viewer.
    const Ogre::Vector3 eye(1.5f, 1.7f, 3.5f);
    const Ogre::Vector3 vase = item("Vase").getPosition();
    jumpToPose(eye, Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(vase - eye));
    const Ogre::Vector2 at = projectToViewport(vase, runtime().view.firstPersonCamera);
    EXPECT_FALSE(pickVisitItem(at.x, at.y)) << "no visit yet";

    startVisit(exhibition.get());
    followLink("Main", "8#Main");
    takeVisitCalls();
    jumpToPose(eye, Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(vase - eye));
    EXPECT_TRUE(pickVisitItem(at.x, at.y));
    EXPECT_FALSE(pickVisitItem(0.5, 0.02)) << "the ceiling";
    EXPECT_THAT(takeVisitCalls(), ElementsAre("itemSelected Vase"));

    runtime().visit.visitListener = nullptr;
    EXPECT_FALSE(pickVisitItem(at.x, at.y)) << "nobody to tell";
}

TEST_F(VisitEngineTest, ActionsOnNamesThatMatchNothing)
{
    inHall();
    const std::string inHallText = guidance();
    // Items of no name: nothing happens.
    for (const char* action : {"1#Urn", "2#Urn", "3#Urn", "4#Urn"})
        followLink("x", action);
    EXPECT_EQ(runtime().visit.currentStop, &tourStop("Main", "Hall"));

    // A path or a transport to a stop out of the tour: between stops without a word, the page and the text
    // as they were; the path line shows all the same.
    followLink("x", "5#Entry");
    EXPECT_EQ(runtime().visit.currentStop, nullptr);
    EXPECT_EQ(runtime().visit.currentBehaviours, nullptr);
    EXPECT_TRUE(sm->hasSceneNode(qem::kPathLineNode));
    EXPECT_EQ(guidance(), inHallText);
    EXPECT_TRUE(runtime().description.descriptionShown);
    EXPECT_THAT(takeVisitCalls(), ElementsAre("runAction 1#Urn", "runAction 2#Urn", "runAction 3#Urn",
                                              "runAction 4#Urn", "runAction 5#Entry"));
    inHall();
    followLink("x", "6#Entry");
    EXPECT_EQ(runtime().visit.currentStop, nullptr);
    EXPECT_FALSE(runtime().visit.carried());
    EXPECT_EQ(guidance(), inHallText);
    EXPECT_THAT(takeVisitCalls(), ElementsAre("runAction 6#Entry"));

    // A tour of no name: active between stops of no tour, told with an empty name; nothing is entered.
    followLink("x", "8#Nowhere");
    EXPECT_TRUE(runtime().visit.active);
    EXPECT_EQ(runtime().visit.currentTour, nullptr);
    frames(10, 250);
    EXPECT_THAT(takeVisitCalls(), ElementsAre("runAction 8#Nowhere", "stopChanged ", "tourChanged "));
    EXPECT_EQ(guidance(), "");
}

TEST_F(VisitEngineTest, AnUnconditionalFirstTransitionRunsEveryFrame)
{
    // Hall's first transition made unconditional, teleporting to Hall itself: entered again every frame.
    StopInstance& hall = tourStop("Main", "Hall");
    hall.getTransitions().at(0).setCondition(std::make_unique<Condition>());
    hall.getTransitions().at(0).setAction(Action::fromString("7#Hall"));
    inHall();
    frames(3, 100);
    EXPECT_THAT(takeVisitCalls(), ElementsAre("stopChanged Hall", "stopChanged Hall", "stopChanged Hall"));
}

struct ItemState
{
    bool hidden;
    bool colliding;
    bool highlighted;

    bool operator==(const ItemState& other) const
    {
        return hidden == other.hidden && colliding == other.colliding && highlighted == other.highlighted;
    }
};

std::ostream& operator<<(std::ostream& out, const ItemState& state)
{
    return out << "hidden " << state.hidden << ", colliding " << state.colliding << ", highlighted "
               << state.highlighted;
}

// A visit shows, hides and highlights items for itself: the items' hidden flags, which the document saves,
// stay the author's; the visitor walks through an item the visit hid. Ending the visit puts the items back as
// they were, and the next visit starts from the author's exhibition again.
TEST_F(VisitEngineTest, AVisitShowsAndHidesItemsForItselfAndPutsThemBackWhenItEnds)
{
    // The lamp is hidden in the document (loaded with its collision objects); the vase is shown.
    const auto state = [this](const char* name) {
        const Item& it = item(name);
        return ItemState{it.isHidden(), it.isColliding(), it.highlighted};
    };
    const std::string document = exhibition->toText();
    const ItemState lamp = state("Lamp"), vase = state("Vase");
    ASSERT_EQ(lamp, (ItemState{true, true, false}));
    ASSERT_EQ(vase, (ItemState{false, true, false}));

    struct Step
    {
        const char* action;
        const char* item;
        ItemState after;
    };
    const Step steps[] = {
        {"4#Vase", "Vase", {false, false, false}}, {"4#Vase", "Vase", {false, false, false}},
        {"3#Vase", "Vase", {false, true, false}},  {"4#Vase", "Vase", {false, false, false}},
        {"1#Vase", "Vase", {false, false, true}},  {"4#Lamp", "Lamp", {true, true, false}},
        {"3#Lamp", "Lamp", {true, true, false}},   {"4#Lamp", "Lamp", {true, false, false}},
        {"2#Lamp", "Lamp", {true, false, false}},
    };
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit == 0 ? "first visit" : "second visit");
        inHall();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.action);
            followLink("x", step.action);
            EXPECT_EQ(state(step.item), step.after);
        }
        EXPECT_EQ(exhibition->toText(), document);
        endVisit();
        EXPECT_EQ(state("Lamp"), lamp);
        EXPECT_EQ(state("Vase"), vase);
        EXPECT_EQ(exhibition->toText(), document);
    }
}

// Made solid again around a visitor who walked into it, the statue leaves the visitor standing clear beside
// it, at eye height on a walkable square, where walking would push the visitor up over the walls.
TEST_F(VisitEngineTest, MakingSolidWhatTheVisitorStandsInMovesTheVisitorBesideIt)
{
    // The grids show the items, as a save leaves them.
    Connectivity& structure = *exhibition->getEnvironment()->getStructure();
    structure.rebuild();
    inHall();
    followLink("x", "4#Statue");
    const Ogre::Vector3 inside(11, 1.7f, 3); // the statue is a box of 1 m standing there
    jumpToPose(inside, Ogre::Quaternion::IDENTITY);
    followLink("x", "3#Statue");

    const Ogre::Vector3 at = getAvatarPosition();
    EXPECT_FLOAT_EQ(at.y, inside.y) << "not at eye height";
    EXPECT_FALSE(qem::carriedBodyTouches(at, structure.bodySize())) << at << " is not clear";
    EXPECT_LT(at.distance(inside), 1.5f) << "not beside the statue";
    const std::int32_t index = structure.cellContaining(at);
    ASSERT_GE(index, 0);
    Cell& cell = *structure.getCell(std::uint32_t(index));
    EXPECT_TRUE(cell.getPlanner().isWalkable(cell.getGrid().columnOf(at.x), cell.getGrid().rowOf(at.z)));
    // Walking leaves the visitor standing there.
    for (int i = 0; i < 10; ++i)
        updateWalking(50);
    EXPECT_TRUE(getAvatarPosition().positionEquals(at, 1e-3f)) << getAvatarPosition();
}

TEST_F(VisitEngineTest, StartsByTheNumberOfTours)
{
    const Ogre::Vector3 entry(1, 1.7f, 2);
    // No document: inactive.
    runtime().visit.active = true;
    startVisit(nullptr);
    EXPECT_FALSE(runtime().visit.active);

    // One tour: active between its stops, at the entry stop's viewpoint, the tour told.
    exhibition->removeTour("Short");
    jumpToPose(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    startVisit(exhibition.get());
    EXPECT_TRUE(runtime().visit.active);
    EXPECT_EQ(runtime().visit.currentTour, exhibition->findTour("Main"));
    EXPECT_EQ(getAvatarPosition(), entry);
    EXPECT_THAT(takeVisitCalls(), ElementsAre("stopChanged ", "tourChanged Main"));
    EXPECT_NE(guidance().find("to visit \"Hall\""), std::string::npos);

    // No tour: inactive.
    exhibition->removeTour("Main");
    startVisit(exhibition.get());
    EXPECT_FALSE(runtime().visit.active);
    EXPECT_TRUE(takeVisitCalls().empty());
}

} // namespace
