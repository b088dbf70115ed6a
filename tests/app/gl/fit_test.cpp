// Every window of the program as the author and the visitor see it at 1024 x 768, in English and in Italian,
// under a window manager that frames the windows as a desktop does: each control that shows shows whole (at
// least the size its content needs, inside its window), each dialog fits the screen the program is made
// for, and the start dialog stands in the middle of the screen. The windows come in groups, one process
// each, so that no process opens more than one 3-D front end; the screenshots stay as artefacts.

#include "EditorTest.h"
#include "FindWindow.h"
#include "FitCheck.h"
#include "GuiHarness.h"
#include "ScriptedDialogs.h"
#include "WindowManager.h"
#include "WizardDriver.h"

#include "BehaviourDialogs.h"
#include "DialogHelp.h"
#include "DialogVOI.h"
#include "Exhibition.h"
#include "FrameApplication.h"
#include "FrameHTML.h"
#include "FrameStop.h"
#include "Language.h"
#include "PanelProblem.h"
#include "Process.h"
#include "QEMCMS.h"
#include "wxAbout.h"
#include "wxDialogEdit.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/notebook.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;
using qem::test::selectEntry;

enum class Language
{
    English,
    Italian
};

class FitTest;

struct WindowGroup
{
    const char* name;
    void (FitTest::*open)();
};

void PrintTo(Language language, std::ostream* out)
{
    *out << (language == Language::Italian ? "Italian" : "English");
}

void PrintTo(const WindowGroup& group, std::ostream* out)
{
    *out << group.name;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "  " + line + "\n";
    return text;
}

void press(wxButton* button)
{
    ASSERT_TRUE(button->IsShown() && button->IsEnabled()) << button->GetLabel();
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

class FitTest : public qem::test::EditorTest,
                public ::testing::WithParamInterface<std::tuple<Language, WindowGroup>>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager.running());
        EditorTest::SetUp();
        if (italian()) {
            wxConfigBase::Get()->Write("language", "italiano");
            locale.reset(qem::makeLocale(wxLANGUAGE_ITALIAN, qem::applicationDir()));
        }
    }

    void TearDown() override
    {
        if (viewerFrame)
            viewerFrame->Destroy();
        EditorTest::TearDown();
        viewerMode = false;
    }

    bool italian() const { return std::get<0>(GetParam()) == Language::Italian; }

    /// Looks at a window as it shows now: a screenshot, and every control that does not show whole.
    void look(const std::string& name, wxWindow& window)
    {
        qem::test::pumpEvents(300);
        qem::test::screenshot((italian() ? "it " : "en ") + name, &window);
        const std::vector<std::string> cut = qem::test::cutOffControls(window);
        EXPECT_TRUE(cut.empty()) << name << " does not show whole:\n" << joined(cut);
    }

    /// A dialog besides: it fits the screen the program is made for.
    void lookAtDialog(const std::string& name, wxWindow& dialog)
    {
        look(name, dialog);
        EXPECT_LE(dialog.GetSize().x, 1024) << name;
        EXPECT_LE(dialog.GetSize().y, 768) << name;
    }

    /// The answers to the dialogs that follow, added to the script in force (script starts a new one).
    void answerNext(std::initializer_list<DialogAnswer> answers)
    {
        for (const DialogAnswer& answer : answers)
            dialogs->answer(DialogAnswer(answer));
    }

    /// A modal dialog looked at, then cancelled.
    DialogAnswer lookAndCancel(const std::string& name)
    {
        return DialogAnswer::run([this, name](wxDialog& dialog) {
            lookAtDialog(name, dialog);
            dialog.EndModal(wxID_CANCEL);
        });
    }

    /// The editor with a copy of the sample open; its start's questions answered whatever their language.
    void openSample()
    {
        const auto cancel = [](wxDialog& wizard) { qem::test::WizardDriver(wizard).cancel(); };
        ASSERT_NE(startEditor(false, {DialogAnswer::run(cancel), DialogAnswer::yes(), DialogAnswer::no()}),
                  nullptr);
        frame->loadExhibition(copyOfSample().string());
        ASSERT_NE(frame->exhibition, nullptr);
    }

    Stop& stop(const std::string& name) { return *frame->exhibition->findStop(name); }

public:
    // The groups of windows, each in a process of its own.

    void startDialog()
    {
        FrameApplication start(qem::applicationDir(), true);
        start.Show();
        look("start dialog, first run", start);
        expectCentred(start);
        press(start.m_buttonNo);
        look("start dialog", start);
        expectCentred(start);

        // On later runs it opens with the choice of the application at once.
        FrameApplication later(qem::applicationDir(), false);
        later.Show();
        look("start dialog, later run", later);
        expectCentred(later);
    }

    void wizardAndSmallDialogs()
    {
        // The wizard walked through its pages, then cancelled; the editor stays, with no exhibition.
        const auto walk = [this](wxDialog& dialog) {
            qem::test::WizardDriver wizard(dialog);
            // The wizard's own buttons speak the language too, from the toolkit's catalogue.
            const wxWindow* next = dialog.FindWindow(wxID_FORWARD);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(wxStripMenuCodes(next->GetLabel()), italian() ? "Avanti >" : "Next >");
            lookAtDialog("wizard, options", dialog);
            wizard.chooseCreate();
            wizard.next();
            lookAtDialog("wizard, folder", dialog);
            wizard.typeFolder(temp.path());
            wizard.next();
            lookAtDialog("wizard, name", dialog);
            wizard.typeName("Fit");
            wizard.next();
            lookAtDialog("wizard, environment", dialog);
            wizard.cancel();
        };
        ASSERT_NE(startEditor(false, {DialogAnswer::run(walk), DialogAnswer::yes(), DialogAnswer::no()}),
                  nullptr);
        look("editor without an exhibition", *frame);

        wxWindow* help = qem::showHelp(frame, qem::applicationDir());
        lookAtDialog("help", *help);
        help->Destroy();
        wxWindow* about = qem::showAbout(frame);
        lookAtDialog("about", *about);
        about->Destroy();
    }

    void editorPages()
    {
        ASSERT_NO_FATAL_FAILURE(openSample());
        frame->m_notebook->SetSelection(WxQEMCMS::PageItems);
        selectEntry(frame->m_listItems, "Vase");
        look("items page", *frame);

        frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
        selectEntry(frame->m_listStops, "Lamp Corner");
        look("stops page", *frame);
        frame->m_choiceSource->SetSelection(3);
        look("stops page, source none", *frame);

        frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
        selectEntry(frame->m_listTours, "Sculptures");
        selectEntry(frame->m_listTourStops, "Sculptures");
        look("tours page", *frame);
    }

    void stopDialogs()
    {
        ASSERT_NO_FATAL_FAILURE(openSample());
        frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
        selectEntry(frame->m_listStops, "Hall");

        press(frame->m_buttonEditDescription);
        FrameHTML* editor = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* found = dynamic_cast<FrameHTML*>(window);
                found && !wxTheApp->IsScheduledForDestruction(found))
                editor = found;
        ASSERT_NE(editor, nullptr);
        lookAtDialog("description editor", *editor);
        editor->Close();
        qem::test::pumpEvents(100);

        answerNext({lookAndCancel("display settings")});
        press(frame->m_buttonSettings);

        answerNext({DialogAnswer::run([this](wxDialog& dialog) {
            dynamic_cast<DialogVOI&>(dialog).onIncludeAll();
            lookAtDialog("stop viewpoint", dialog);
            dialog.Close();
        })});
        press(frame->m_buttonCompute);

        frame->setExpertMode(true);
        answerNext({DialogAnswer::run([this](wxDialog& dialog) {
                        lookAtDialog("problem settings", dialog);
                        PanelProblem* problem = qem::test::findDescendant<PanelProblem>(dialog);
                        ASSERT_NE(problem, nullptr);
                        problem->onAddConstraint();
                        dialog.Close();
                    }),
                    lookAndCancel("constraint")});
        press(frame->m_buttonCompute);

        answerNext({DialogAnswer::run([this](wxDialog& dialog) {
            lookAtDialog("engine settings", dialog);
            dialog.Close();
        })});
        wxCommandEvent command(wxEVT_MENU, WxQEMCMS::IdZovParameters);
        command.SetEventObject(frame);
        frame->ProcessWindowEvent(command);
        EXPECT_EQ(dialogs->remaining(), 0u);
    }

    void tourDialogs()
    {
        ASSERT_NO_FATAL_FAILURE(openSample());
        frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
        selectEntry(frame->m_listTours, "Sculptures");
        const std::unique_ptr<qem::BehaviourDialogs> ask = qem::programBehaviourDialogs();
        const std::vector<std::string> items = frame->exhibition->getItems().getNames();
        Tour& tour = *frame->exhibition->findTour("Sculptures");
        StopInstance& sculptures = *tour.findInstance("Sculptures");

        answerNext({lookAndCancel("entry condition")});
        ask->newCondition(frame, stop("Hall"), qem::ConditionUse::Activation, "", items);
        answerNext({lookAndCancel("exit condition")});
        ask->newCondition(frame, stop("Hall"), qem::ConditionUse::Deactivation, "", items);
        answerNext({lookAndCancel("transition condition")});
        ask->newCondition(frame, stop("Hall"), qem::ConditionUse::Transition, "Lamp Corner", items);
        answerNext({lookAndCancel("transition action")});
        ask->newAction(frame, "Hall", "Lamp Corner");

        answerNext({DialogAnswer::run([this](wxDialog& dialog) {
                        lookAtDialog("edit condition", dialog);
                        press(dynamic_cast<wxDialogEdit&>(dialog).m_buttonModify);
                    }),
                    lookAndCancel("modified condition")});
        ask->editCondition(frame, stop("Sculptures"), true, *sculptures.getEntry(), items);
        answerNext({DialogAnswer::run([this](wxDialog& dialog) {
            lookAtDialog("edit transition", dialog);
            dialog.EndModal(wxID_CANCEL);
        })});
        ask->editTransition(frame, stop("Sculptures"), "Lamp Corner", sculptures.getTransitions().at(0),
                            items);

        // A new tour, to which every stop but the entry can be added.
        ASSERT_TRUE(frame->exhibition->addTour("Fit"));
        answerNext({lookAndCancel("add stops")});
        FrameStop adding(frame, frame->m_listStops->GetStrings(), *frame->exhibition->findTour("Fit"));
        EXPECT_EQ(adding.m_checkListStops->GetCount(), frame->m_listStops->GetCount() - 1);
    }

    void viewer()
    {
        viewerMode = true;
        viewerFrame = qem::programFrontEnds(noClose).viewer(qem::applicationDir(), copyOfSample().string());
        ASSERT_NE(viewerFrame, nullptr);
        look("viewer", *viewerFrame);
    }

private:
    /// Where the X server shows the window, not where the toolkit believes it put it.
    void expectCentred(const wxWindow& window)
    {
        qem::test::pumpEvents(300);
        GdkWindow* shown = gtk_widget_get_window(window.GetHandle());
        ASSERT_NE(shown, nullptr);
        Display* display = GDK_WINDOW_XDISPLAY(shown);
        int x = 0;
        int y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display, GDK_WINDOW_XID(shown), DefaultRootWindow(display), 0, 0, &x, &y,
                              &child);
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const wxRect rect(x, y, gdk_window_get_width(shown), gdk_window_get_height(shown));
        EXPECT_NEAR(rect.x + rect.width / 2, screen.x + screen.width / 2, 20);
        EXPECT_NEAR(rect.y + rect.height / 2, screen.y + screen.height / 2, 20);
    }

    qem::test::WindowManager manager;
    std::unique_ptr<wxLocale> locale;
    wxWeakRef<wxWindow> viewerFrame;
};

TEST_P(FitTest, EveryControlShowsWhole)
{
    (this->*std::get<1>(GetParam()).open)();
}

const WindowGroup groups[] = {
    {"StartDialog", &FitTest::startDialog}, {"WizardAndSmallDialogs", &FitTest::wizardAndSmallDialogs},
    {"EditorPages", &FitTest::editorPages}, {"StopDialogs", &FitTest::stopDialogs},
    {"TourDialogs", &FitTest::tourDialogs}, {"Viewer", &FitTest::viewer},
};

INSTANTIATE_TEST_SUITE_P(Windows, FitTest,
                         ::testing::Combine(::testing::Values(Language::English, Language::Italian),
                                            ::testing::ValuesIn(groups)),
                         [](const ::testing::TestParamInfo<FitTest::ParamType>& info) {
                             return std::string(std::get<1>(info.param).name) +
                                    (std::get<0>(info.param) == Language::Italian ? "Italian" : "English");
                         });

} // namespace
