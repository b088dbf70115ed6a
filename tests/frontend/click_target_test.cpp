// Which items the viewer and the player show the hand cursor over: those a click would do something with in
// the visit as it stands, on the fixture exhibition of the visit tests.

#include "ClickTarget.h"

#include "VisitScene.h"

#include "VisitEngine.h"

#include "Condition.h"
#include "RuntimeState.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ClickTargets : public qem::test::VisitSceneTest
{
protected:
    /// The names of the fixture's items a click would do something with now.
    std::string targets() const
    {
        std::string names;
        for (const char* name : {"Vase", "Lamp", "Statue"})
            if (qem::isClickTarget(&item(name)))
                names += (names.empty() ? "" : " ") + std::string(name);
        return names;
    }
};

TEST_F(ClickTargets, AreTheItemsTheCurrentStopOrTheTourWaitsForAClickOn)
{
    Exhibition& show = loadFixture();
    Tour* main = show.findTour("Main");
    // Hall leaves on a click on the vase, and one of its transitions waits for a click on the lamp.
    tourStop("Main", "Hall").setExit(std::make_unique<CIClick>("Vase"));
    tourStop("Main", "Hall")
        .addTransition(std::make_unique<CIClick>("Lamp"), Action::fromString("7#Door"),
                       &tourStop("Main", "Door"));

    EXPECT_EQ(targets(), "") << "no visit";
    EXPECT_FALSE(qem::isClickTarget(nullptr));

    startPreview(&show, main, &tourStop("Main", "Gallery"));
    EXPECT_EQ(targets(), "") << "in Gallery, whose transition waits to be near the lamp";

    enterStop(nullptr);
    EXPECT_EQ(targets(), "Statue") << "between stops, where Gallery is entered by a click on the statue";

    startPreview(&show, main, &tourStop("Main", "Hall"));
    EXPECT_EQ(targets(), "Vase Lamp") << "in Hall";

    qem::runtime().visit.currentBehaviours = nullptr;
    EXPECT_EQ(targets(), "Vase") << "heading for Hall: its exit counts, its transitions do not yet";
}

} // namespace
