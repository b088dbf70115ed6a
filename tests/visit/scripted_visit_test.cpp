// A whole visit of the fixture exhibition, step by step through the front ends' entry points (frames, the
// visitor's pose, clicks on items, links of the description panel), each step with the situation it leaves,
// what the front end hears, the guidance text and what the description panel shows.

#include "VisitScene.h"

#include "VectorExpect.h"
#include "VisitEngine.h"

#include "Cameras.h"
#include "Picking.h"
#include "RuntimeState.h"
#include "SceneServices.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>

#include <functional>

namespace {

using qem::runtime;
using qem::test::expectVectorNear;
using ::testing::ElementsAreArray;

// Turning the camera's forward -Z by -90 degrees about +Y gives +X, the direction the poses at
// 765, 799, 807, 817 and 829 face.
const Ogre::Quaternion kLookingEast(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y);

// Guidance between stops of the Main tour, one line for each entry condition; steps compare it as
// an exact string, so a changed word or newline fails them.
const char* const kMainEntryHints = "Go near to \"Vase\" to visit \"Hall\".\n"
                                    "Walk away from \"Gallery\" to visit \"Door\".\n"
                                    "Click on \"Statue\" to visit \"Gallery\".\n";
// Guidance while in Hall: its timed advance and its exit condition on the vase.
const char* const kInHall = "You are at: Hall\n"
                            "Wait 5.0 seconds or click on \"next\" to advance in the tour.\n"
                            "Walk away from \"Vase\" to exit from the current stop.\n";
const char* const kFollowToGallery = "Follow the path on the floor to \"Gallery\".\n";
const char* const kInGallery = "You are at: Gallery\nGo near to \"Lamp\" to advance in the tour.\n";
const char* const kInDoor = "You are at: Door\nGo near to \"Hall\" to advance in the tour.\n";
// Guidance between stops of the Short tour, matched exactly, leading space included.
const char* const kShortEntryHints = " to visit \"Gallery\".\n";
const char* const kInGalleryOfShort =
    "You are at: Gallery\nClick on \"leave\" to exit from the current stop.\n";

/// One step of the visit and what it leaves.
struct Step
{
    // Shown by SCOPED_TRACE, so a failing expectation names its step.
    const char* name;
    // Runs the step's inputs; every later field describes the state after it.
    std::function<void()> act;
    const char* situation;          ///< "inactive", "between stops", "in <stop>", "heading for", "carried to"
    // Compared in order against takeVisitCalls, which the loop drains after every step, so each
    // list holds only what that step produced.
    std::vector<std::string> calls; ///< what the front end heard during the step
    const char* guidance;           ///< the guidance text shown, empty while hidden
    const char* panel;              ///< "hidden" or "<stop>'s page"
    // Left empty when the common expectations suffice; the loop skips an empty one.
    std::function<void()> check = {};
};

class ScriptedVisit : public qem::test::VisitSceneTest
{
protected:
    // Checks run from the coarsest state down. A current stop with behaviours means the visitor is
    // inside it; a current stop without them is only the target, split by whether the visitor is
    // being carried.
    std::string situation() const
    {
        const qem::VisitState& visit = runtime().visit;
        if (!visit.active)
            return "inactive";
        if (!visit.currentStop)
            return "between stops";
        const std::string name = visit.currentStop->getStopName();
        if (visit.currentBehaviours)
            return "in " + name;
        return (visit.carried() ? "carried to " : "heading for ") + name;
    }

    std::string panel() const
    {
        const qem::DescriptionPanelState& description = runtime().description;
        // Hidden covers three cases: the panel is off, it has no description, or the description
        // has no source.
        if (!description.descriptionShown || !description.current ||
            description.current->source == StopDescription::SourceNone)
            return "hidden";
        // Matches by address, not content, so only the description object a stop actually owns
        // names the page.
        for (const std::string& name : exhibition->getStops().getNames())
            if (&exhibition->findStop(name)->getDescription() == description.current)
                return name + "'s page";
        return "another page";
    }

    /// The visitor stands at `position` looking at `target`.
    void look(const Ogre::Vector3& position, const Ogre::Vector3& target)
    {
        jumpToPose(position, Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(target - position));
    }

    /// A click on the item where the view shows it.
    void click(const std::string& name)
    {
        const Ogre::Vector3 at = item(name).getPosition();
        const Ogre::Camera* camera = runtime().view.firstPersonCamera;
        // ASSERT leaves only this helper on failure; projecting an out-of-view point would give a
        // click off the item.
        ASSERT_TRUE(camera->isVisible(at)) << name << " is not in view";
        const Ogre::Vector2 point = projectToViewport(at, camera);
        EXPECT_TRUE(pickVisitItem(point.x, point.y));
    }

    bool pathShown() const
    {
        // Checked first because Ogre's getSceneNode throws for an unknown name.
        if (!sm->hasSceneNode(qem::kPathLineNode))
            return false;
        Ogre::SceneNode* line = sm->getSceneNode(qem::kPathLineNode);
        // The node can exist with its line hidden, so visibility of its single object is what
        // counts as shown.
        return line->numAttachedObjects() == 1 && line->getAttachedObject(0)->isVisible();
    }

    // The carried step expects this on, and a click that enters the stop while carried expects it
    // off.
    bool viewTracking() const { return runtime().view.avatarNode->getAutoTrackTarget() != nullptr; }
};

TEST_F(ScriptedVisit, RunsTheToursOfTheFixtureExhibition)
{
    Exhibition& show = loadFixture();
    const Ogre::Vector3 hall(2, 1.7f, 3.5f);
    // Set in the Hall step at 813 so the re-entry step can count the extra page load.
    std::size_t pagesLoaded = 0;

    // clang-format off
    const Step steps[] = {
        {"a document of two tours starts with the tours page", [&] { startVisit(&show); }, "inactive", {}, "",
         "Entry's page"},
        {"nothing happens until a tour is chosen", [&] { frames(4, 250); }, "inactive", {}, "",
         "Entry's page"},
        {"the tours page's link starts the tour", [&] { followLink("Main", "8#Main"); }, "between stops",
         {"runAction 8#Main", "stopChanged ", "tourChanged Main"}, kMainEntryHints, "hidden"},
        {"of two entry conditions holding together the earlier stop's wins", [&] { frame(250); },
         "carried to Hall", {}, "", "hidden", [&] { EXPECT_TRUE(viewTracking()); }},
        {"the transport arrives", [&] { frames(14, 250); }, "in Hall", {"stopChanged Hall"}, kInHall,
         "Hall's page", [&] { expectVectorNear(getAvatarPosition(), hall, 1e-5f); }},
        {"4.75 s in the stop", [&] { frames(19, 250); }, "in Hall", {}, kInHall, "Hall's page"},
        {"at exactly 5 s the time has not passed yet", [&] { frame(250); }, "in Hall", {}, kInHall,
         "Hall's page"},
        {"past 5 s the path to Gallery shows, and the guidance says to follow it", [&] { frame(250); },
         "heading for Gallery", {}, kFollowToGallery, "hidden", [&] { EXPECT_TRUE(pathShown()); }},
        {"exactly 2 m from Gallery's viewpoint is not close enough",
         [&] {
             // By the step's name this pose is exactly 2 m from Gallery's viewpoint, which must
             // not count as near; 771 stands 0.1 m closer.
             jumpToPose({11, 1.7f, 2}, kLookingEast);
             frame(250);
         },
         "heading for Gallery", {}, kFollowToGallery, "hidden"},
        {"closer, the visitor is carried the rest of the way",
         [&] {
             // Facing the statue keeps it in view for the click in the next step.
             look({10.9f, 1.7f, 2}, item("Statue").getPosition());
             frame(250);
         },
         "carried to Gallery", {}, "", "hidden", [&] { EXPECT_FALSE(pathShown()); }},
        {"clicking the statue, Gallery's entry, while carried there enters it at once",
         [&] { click("Statue"); }, "in Gallery", {"itemSelected Statue", "stopChanged Gallery"}, kInGallery,
         "Gallery's page",
         [&] {
             // Entering by the click ends the transport at once, so the following 20 frames must
             // not enter Gallery again.
             EXPECT_FALSE(runtime().visit.carried());
             EXPECT_FALSE(viewTracking());
         }},
        {"the transport ended there: Gallery is not entered a second time", [&] { frames(20, 250); },
         "in Gallery", {}, kInGallery, "Gallery's page"},
        {"a link lights the lamp", [&] { followLink("Lamp", "3#Lamp"); }, "in Gallery", {"runAction 3#Lamp"},
         kInGallery, "Gallery's page", [&] { EXPECT_FALSE(runtime().visit.touchedItems.at("Lamp").hidden); }},
        {"a link highlights the vase", [&] { followLink("Vase", "1#Vase"); }, "in Gallery",
         {"runAction 1#Vase"}, kInGallery, "Gallery's page", [&] { EXPECT_TRUE(item("Vase").highlighted); }},
        {"a link takes the highlight off", [&] { followLink("Vase", "2#Vase"); }, "in Gallery",
         {"runAction 2#Vase"}, kInGallery, "Gallery's page", [&] { EXPECT_FALSE(item("Vase").highlighted); }},
        {"a link puts the lamp out", [&] { followLink("Lamp", "4#Lamp"); }, "in Gallery",
         {"runAction 4#Lamp"},
         kInGallery, "Gallery's page",
         [&] {
             // Putting the lamp out both hides it in the visit's own record and takes it out of
             // collision.
             EXPECT_TRUE(runtime().visit.touchedItems.at("Lamp").hidden);
             EXPECT_FALSE(item("Lamp").isColliding());
         }},
        {"near the lamp the transition carries the visitor to Door",
         [&] {
             // Near the lamp, Gallery's transition holds and starts the transport to Door.
             jumpToPose({8.5f, 1.7f, 1.5f}, kLookingEast);
             frame(250);
         },
         "carried to Door", {}, "", "hidden"},
        {"through the door into the other room", [&] { frames(120, 250); }, "in Door", {"stopChanged Door"},
         kInDoor, "hidden"},
        {"near Hall's viewpoint the transition teleports there",
         [&] {
             // A teleporting transition lands on Hall's viewpoint in the same frame, which 812
             // checks exactly.
             jumpToPose({2.5f, 1.7f, 3.5f}, kLookingEast);
             frame(250);
         },
         "in Hall", {"stopChanged Hall"}, kInHall, "Hall's page",
         [&] {
             expectVectorNear(getAvatarPosition(), hall, 1e-5f);
             pagesLoaded = documents.size();
         }},
        {"teleporting to the current stop enters it again",
         [&] {
             // The visitor first moves off the viewpoint, so the position check at 823 proves the
             // teleport moved them back.
             jumpToPose({3, 1.7f, 3}, kLookingEast);
             frames(4, 250);
             followLink("again", "7#Hall");
         },
         "in Hall", {"runAction 7#Hall", "stopChanged Hall"}, kInHall, "Hall's page",
         [&] {
             expectVectorNear(getAvatarPosition(), hall, 1e-5f);
             // Exact zero: entering again restarts the stop's clock instead of keeping the time
             // already spent.
             EXPECT_EQ(runtime().visit.visitTime, 0.0f);
             // Entering the same stop again loads its page once more.
             EXPECT_EQ(documents.size(), pagesLoaded + 1) << "the page loads again";
         }},
        {"walking away from the vase leaves Hall",
         [&] {
             // Far from the vase, Hall's exit condition holds and the visit falls back to between
             // stops.
             jumpToPose({8.5f, 1.7f, 3}, kLookingEast);
             frame(250);
         },
         "between stops", {"stopChanged "}, kMainEntryHints, "hidden"},
        {"between stops no entry condition holds there", [&] { frames(4, 250); }, "between stops", {},
         kMainEntryHints, "hidden"},
        {"a teleport link enters Hall from between stops", [&] { followLink("hall", "7#Hall"); }, "in Hall",
         {"runAction 7#Hall", "stopChanged Hall"}, kInHall, "Hall's page"},
        {"a teleport to a stop out of the tour leaves the stop", [&] { followLink("entry", "7#Entry"); },
         "between stops", {"runAction 7#Entry", "stopChanged "}, kMainEntryHints, "hidden"},
        {"a link changes the tour", [&] { followLink("Short", "8#Short"); }, "between stops",
         {"runAction 8#Short", "stopChanged ", "tourChanged Short"}, kShortEntryHints, "hidden"},
        {"the unconditional entry holds at once", [&] { frame(250); }, "carried to Gallery", {}, "",
         "hidden"},
        {"arriving in Gallery of the short tour", [&] { frames(100, 250); }, "in Gallery",
         {"stopChanged Gallery"}, kInGalleryOfShort, "Gallery's page"},
        {"the link of the exit condition leaves the stop", [&] { followLink("leave", "0"); }, "between stops",
         {"linkSelected leave", "stopChanged "}, kShortEntryHints, "hidden"},
    };
    // clang-format on

    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(situation(), step.situation);
        EXPECT_THAT(takeVisitCalls(), ElementsAreArray(step.calls));
        EXPECT_EQ(guidance(), step.guidance);
        EXPECT_EQ(panel(), step.panel);
        if (step.check)
            step.check();
        // ASSERT failures inside the helpers and the step lambdas only leave them, so the loop
        // stops here rather than run later steps on a broken visit.
        if (HasFatalFailure())
            return;
    }
}

} // namespace
