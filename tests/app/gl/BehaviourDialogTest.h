#pragma once

// The fixture of the behaviour dialogs' tests: three stops on a headless scene, Hall with description links,
// and the exhibition's item names. The dialogs run for real under the test script's X server, driven by the
// scripted dialogs' steps.

#include "GuiHarness.h"
#include "HeadlessOgre.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TourScene.h"

#include "Action.h"
#include "Behavior.h"
#include "Condition.h"
#include "Stops.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace qem::test {

using Names = std::vector<std::string>;

/// What a dialog built, as "<class> <text form>" ("CSNear 5#Hall#4.0"), or "none".
template <class Built> std::string built(const Built* object)
{
    if (!object)
        return "none";
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status), std::free);
    return std::string(status == 0 && name ? name.get() : typeid(*object).name()) + " " + object->encode();
}

class BehaviourDialogTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { startGuiTests(); }

    void SetUp() override
    {
        sm = HeadlessOgre::instance().createSceneManager();
        scene = std::make_unique<TourScene>(sm, dir / "Show",
                                            std::vector<StopPicture>{{"Hall", Ogre::ColourValue::White},
                                                                     {"Porch", Ogre::ColourValue::White},
                                                                     {"Garden", Ogre::ColourValue::White}},
                                            0, 0);
        // Hall's description registered two links; a link behaviour with an action of the author's own is
        // not one of them, nor is any other behaviour.
        addBehaviour("Hall", "7#Intro", "0");
        addBehaviour("Hall", "7#Extra", "5#Porch");
        addBehaviour("Hall", "1#3.0", "0");
        addBehaviour("Hall", "7#Più luce", "0");
        // Porch has only a link behaviour of the author's own.
        addBehaviour("Porch", "7#Extra", "7#Hall");
    }
    void TearDown() override
    {
        scene.reset();
        HeadlessOgre::instance().destroySceneManager(sm);
    }

    void addBehaviour(const std::string& stopName, const std::string& condition, const std::string& action)
    {
        stop(stopName).getBehaviors().add(
            std::make_unique<Behavior>(Condition::fromString(condition), Action::fromString(action)));
    }
    Stop& stop(const std::string& name) { return *scene->stops().find(name); }

    TempDir dir;
    Ogre::SceneManager* sm = nullptr;
    std::unique_ptr<TourScene> scene;
    Names items{"Vase", "Statue"};
};

} // namespace qem::test
