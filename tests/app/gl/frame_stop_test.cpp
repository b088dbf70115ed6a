// The add-stops dialog run for real inside its constructor, driven by button events from a script: which
// stops it offers, the names it hands back and when it says there is nothing to add.

#include "GuiHarness.h"
#include "HeadlessOgre.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TourScene.h"

#include "FrameStop.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checklst.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;
using Names = std::vector<std::string>;

Names names(const wxArrayString& strings)
{
    Names made;
    for (const wxString& s : strings)
        made.push_back(s.utf8_string());
    return made;
}

wxArrayString strings(const Names& names)
{
    wxArrayString made;
    for (const std::string& name : names)
        made.Add(wxString::FromUTF8(name));
    return made;
}

// Sends the button event straight to the button's handler, with no check that the button is shown
// or enabled, so the handler runs whatever state the dialog is in.
void click(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

class FrameStopTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { qem::test::startGuiTests(); }

    void SetUp() override
    {
        sm = qem::test::HeadlessOgre::instance().createSceneManager();
        // Four stops in the scene, the entry stop first; their names in this order are what every
        // dialog below is given.
        scene = std::make_unique<qem::test::TourScene>(
            sm, dir / "Show",
            std::vector<qem::test::StopPicture>{{"--- Entry ---", Ogre::ColourValue::White},
                                                {"Hall", Ogre::ColourValue::White},
                                                {"Porch", Ogre::ColourValue::White},
                                                {"Garden", Ogre::ColourValue::White}},
            0, 0);
    }
    // The scene is released before the scene manager it was built on is destroyed.
    void TearDown() override
    {
        scene.reset();
        qem::test::HeadlessOgre::instance().destroySceneManager(sm);
    }

    /// Runs the dialog over all four stops for a tour holding `held`; `drive` acts on it once it is up.
    Names run(const std::string& held, const std::function<void(FrameStop&)>& drive, Names* offered = nullptr)
    {
        // Wraps `held` in a tour named Main; an empty `held` gives a tour with no stops.
        const std::unique_ptr<Tour> tour = scene->readTour("<tour name=\"Main\">" + held + "</tour>");
        // The script's one answer is this callback, run against the modal dialog while the
        // constructor below is still inside it; it captures `offered` and `drive` by reference.
        ScriptedDialogs dialogs{DialogAnswer::run([&](wxDialog& shown) {
            auto& dialog = dynamic_cast<FrameStop&>(shown);
            EXPECT_EQ(dialog.GetTitle(), "Tour");
            if (offered) {
                *offered = names(dialog.candidates);
                // Each check-list entry must match `candidates` at the same index, so `offered` is
                // also the order shown on screen.
                for (unsigned i = 0; i < dialog.m_checkListStops->GetCount(); ++i)
                    EXPECT_EQ(dialog.m_checkListStops->GetString(i), dialog.candidates[i]);
            }
            drive(dialog);
        })};
        // All four names go in, the entry stop included; the dialog does its own filtering, and
        // `chosen` is read only after the constructor has returned.
        const FrameStop dialog(nullptr, strings(scene->stops().getNames()), *tour);
        return names(dialog.chosen);
    }

    qem::test::TempDir dir;
    Ogre::SceneManager* sm = nullptr;
    std::unique_ptr<qem::test::TourScene> scene;
};

TEST_F(FrameStopTest, OffersNeitherTheEntryStopNorStopsOfTheTour)
{
    Names offered;
    run(
        "<stop name=\"Porch\"/>", [](FrameStop& d) { click(d.m_sdbSizerCancel); }, &offered);
    // The tour holds Porch, so Porch and the entry stop are left out and the rest keep scene
    // order.
    EXPECT_EQ(offered, (Names{"Hall", "Garden"}));

    // The entry stop stays out even for a tour without it.
    run(
        "<stop name=\"--- Entry ---\"/>", [](FrameStop& d) { click(d.m_sdbSizerCancel); }, &offered);
    // `offered` is overwritten by this second run, not appended to.
    EXPECT_EQ(offered, (Names{"Hall", "Porch", "Garden"}));
}

TEST_F(FrameStopTest, WithNothingToOfferItOnlySaysSo)
{
    const std::unique_ptr<Tour> tour = scene->readTour(
        "<tour name=\"Main\"><stop name=\"Hall\"/><stop name=\"Porch\"/><stop name=\"Garden\"/></tour>");
    // The tour already holds all three stops that are not the entry, so the only thing expected on
    // screen is one OK box titled Tour.
    ScriptedDialogs dialogs{DialogAnswer::ok().titled("Tour")};
    const FrameStop dialog(nullptr, strings(scene->stops().getNames()), *tour);
    ASSERT_EQ(dialogs.shown().size(), 1u) << "the message, never the dialog";
    EXPECT_EQ(dialogs.shown()[0].kind, "message");
    EXPECT_EQ(dialogs.shown()[0].text, "There are not stops to add to the current tour.");
    // With nothing offered, `chosen` is empty and the dialog itself is never shown.
    EXPECT_TRUE(dialog.chosen.empty());
    EXPECT_FALSE(dialog.IsShown());
}

struct ChoiceCase
{
    const char* name;
    std::function<void(FrameStop&)> drive;
    Names chosen;
};

TEST_F(FrameStopTest, HandsBackTheCheckedNamesInListOrder)
{
    const auto check = [](FrameStop& d, unsigned i) { d.m_checkListStops->Check(i); };
    // With an empty tour the list is Hall, Porch, Garden at indices 0, 1 and 2; each case gives
    // the names expected back.
    const ChoiceCase cases[] = {
        {"checked last first",
         [&](FrameStop& d) {
             // Checking index 2 before index 0 still yields Hall before Garden: the result follows
             // list order, not the order of checking.
             check(d, 2);
             check(d, 0);
             click(d.m_sdbSizerOK);
         },
         {"Hall", "Garden"}},
        {"nothing checked", [](FrameStop& d) { click(d.m_sdbSizerOK); }, {}},
        {"select all",
         [](FrameStop& d) {
             click(d.m_buttonSelectAll);
             click(d.m_sdbSizerOK);
         },
         {"Hall", "Porch", "Garden"}},
        {"unselect all",
         [](FrameStop& d) {
             click(d.m_buttonSelectAll);
             click(d.m_buttonUnselectAll);
             click(d.m_sdbSizerOK);
         },
         {}},
        {"invert",
         [&](FrameStop& d) {
             // Porch checked and then inverted leaves indices 0 and 2 checked, giving Hall and
             // Garden; a second inversion brings back Porch alone.
             check(d, 1);
             click(d.m_buttonInvertSelection);
             click(d.m_sdbSizerOK);
         },
         {"Hall", "Garden"}},
        {"invert twice",
         [&](FrameStop& d) {
             check(d, 1);
             click(d.m_buttonInvertSelection);
             click(d.m_buttonInvertSelection);
             click(d.m_sdbSizerOK);
         },
         {"Porch"}},
        {"cancel after checking",
         [](FrameStop& d) {
             // Cancel and the close box both hand back nothing, even with every stop checked.
             click(d.m_buttonSelectAll);
             click(d.m_sdbSizerCancel);
         },
         {}},
        {"close box after checking",
         [](FrameStop& d) {
             click(d.m_buttonSelectAll);
             d.Close();
         },
         {}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run("", c.drive), c.chosen);
    }
}

TEST_F(FrameStopTest, Screenshot)
{
    run("<stop name=\"Porch\"/>", [](FrameStop& d) {
        // Porch is held, so the list is Hall and Garden, and index 1 is Garden; events are pumped
        // so that the check shows before the screenshot is taken.
        d.m_checkListStops->Check(1);
        qem::test::pumpEvents(100);
        qem::test::screenshot("add-stops", &d);
        click(d.m_sdbSizerCancel);
    });
}

} // namespace
