// The user manual's pictures: each case poses some of the program's windows on a copy of the sample
// exhibition, as an author or a visitor would see them, and saves their pictures as "<name>.png" into the
// folder $QEM_MANUAL_PICTURES, in the interface language $QEM_MANUAL_LANGUAGE ("en" or "it"). The wizard
// shows the author's folder $QEM_MANUAL_FOLDER, an ordinary folder that the script chose and made. No picture
// is taken of a window that shows a temporary folder (the cases' own copies and homes lie in one): such a
// case fails instead.
//
// Not a test: CTest does not run it. scripts/manual-pictures.sh runs each case in a process of its own (a
// process starts one renderer) under a virtual X server with a window manager, which draws the windows'
// frames, and puts the pictures beside the manual's text. Windows are found through the program's own
// objects, never by their place on the screen, so the pictures follow the windows when their layout changes.

#include "EditorSupport.h"
#include "FindWindow.h"
#include "GuiHarness.h"
#include "PlayerSupport.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "WizardDriver.h"

#include "Behavior.h"
#include "Cameras.h"
#include "Configuration.h"
#include "DialogAction.h"
#include "DialogCondition.h"
#include "DialogVOI.h"
#include "DORODI.h"
#include "DescriptionPanel.h"
#include "Exhibition.h"
#include "FrameApplication.h"
#include "FrameHTML.h"
#include "dHTMLEditor.h"
#include "FrontEnds.h"
#include "Items.h"
#include "Language.h"
#include "Navi.h"
#include "NativeWindow.h"
#include "PanelComputation.h"
#include "PlayerInput.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RenderOgre.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "StopInstance.h"
#include "Stops.h"
#include "Tours.h"

#include <OgreImage.h>
#include <OgreRenderWindow.h>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/filepicker.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::DialogStep;
using qem::test::ScriptedDialogs;
using qem::test::selectEntry;

bool italian()
{
    const char* language = std::getenv("QEM_MANUAL_LANGUAGE");
    return language && std::string(language) == "it";
}

fs::path pictureFolder()
{
    const char* folder = std::getenv("QEM_MANUAL_PICTURES");
    const fs::path chosen = folder && *folder ? fs::path(folder) : qem::test::artefactsDir() / "manual";
    fs::create_directories(chosen);
    return chosen;
}

/// Stores the interface language as the start dialog does and, for Italian, makes it the program's: before
/// any window is built, since windows translate their texts when they are made.
void chooseLanguage()
{
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("language", italian() ? "italiano" : "english");
    config->Flush();
    if (italian()) {
        static wxLocale* const locale = qem::makeLocale(wxLANGUAGE_ITALIAN, qem::applicationDir());
        EXPECT_NE(locale, nullptr);
    }
}

/// A text of the interface as the window shows it in the chosen language.
std::string shown(const char* english)
{
    return wxGetTranslation(english).utf8_string();
}

bool within(const fs::path& folder, const std::string& text)
{
    const std::string prefix = folder.lexically_normal().string();
    return !prefix.empty() && prefix != "/" && text.find(prefix) != std::string::npos;
}

/// Whether `text` names a temporary folder: the system's, or the home this process runs the program in.
bool namesTemporaryFolder(const std::string& text)
{
    return within(fs::temp_directory_path(), text) || within("/var/tmp", text) ||
           within(qem::test::testHome(), text);
}

/// Every text `window` and the windows in it show: titles, labels and the fields' values (none of a hidden
/// window, such as a wizard's other pages).
void shownTexts(wxWindow& window, std::vector<std::string>& texts)
{
    if (!window.IsShown())
        return;
    texts.push_back(window.GetLabel().utf8_string());
    if (auto* entry = dynamic_cast<wxTextEntry*>(&window))
        texts.push_back(entry->GetValue().utf8_string());
    for (wxWindow* child : window.GetChildren())
        shownTexts(*child, texts);
}

/// Fails the case when the description panel shows a page longer than itself: a reader of the manual sees
/// every page of its pictures whole.
void expectWholePage(const std::string& name)
{
    Navi* panel = qem::runtime().description.panel;
    ASSERT_NE(panel, nullptr) << name << " shows no page";
    EXPECT_FALSE(panel->isScrollable()) << name << " would show a page cut off by its panel";
}

/// The picture of `window`'s top-level window, with its frame, once it has painted. A window that shows a
/// temporary folder fails the case, and its picture is not taken.
void take(const std::string& name, wxWindow& window)
{
    wxWindow* top = wxGetTopLevelParent(&window);
    std::vector<std::string> texts;
    shownTexts(*top, texts);
    for (const std::string& text : texts) {
        if (namesTemporaryFolder(text)) {
            ADD_FAILURE() << name << " would show a temporary folder: \"" << text << "\"";
            return;
        }
    }
    top->Raise();
    // The pointer off to the screen's corner, where it hovers over no control and raises no tooltip.
    top->WarpPointer(-10000, -10000);
    qem::test::pumpEvents(500);
    const fs::path file = pictureFolder() / (name + ".png");
    EXPECT_TRUE(qem::test::framedPicture(qem::nativeWindowId(top), file)) << file;
}

/// A step that takes the picture of the dialog it acts on.
DialogStep picture(const std::string& name)
{
    return DialogStep::check([name](wxDialog& dialog) { take(name, dialog); });
}

void click(wxButton* button)
{
    ASSERT_TRUE(button->IsEnabled()) << button->GetLabel();
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

void tick(wxCheckBox* box)
{
    box->SetValue(true);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(1);
    box->GetEventHandler()->ProcessEvent(event);
}

// The start dialog: the question of a first start, then the choice of the application.
TEST(ManualPictures, StartDialog)
{
    qem::test::startGuiTests();
    qem::openConfiguration();
    chooseLanguage();
    for (const bool firstStart : {true, false}) {
        auto* dialog = new FrameApplication(qem::applicationDir(), firstStart);
        dialog->Show();
        take(firstStart ? "start-welcome" : "start-choice", *dialog);
        dialog->Destroy();
        qem::test::pumpEvents(100);
    }
}

// The editor's frame with a copy of the sample exhibition open, its wizard cancelled at the start.
class EditorPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qem::test::prepareEditorTests();
        chooseLanguage();
        {
            ScriptedDialogs start{
                DialogAnswer::run([](wxDialog& wizard) { qem::test::WizardDriver(wizard).cancel(); }),
                DialogAnswer::yes().titled(shown("Question")), DialogAnswer::no().titled(shown("Quit"))};
            frame =
                dynamic_cast<QEMCMS*>(qem::programFrontEnds(noClose).editor(qem::applicationDir(), false));
        }
        ASSERT_NE(frame, nullptr);
        alive = frame;
        frame->SetSize(wxSize(1080, 700));
        frame->Centre();
        frame->loadExhibition(qem::test::copyOfSample(temp.path()).string());
        ASSERT_NE(frame->exhibition, nullptr);
        qem::test::pumpEvents(300);
        // The pages' pane a little wider than at first, as an author drags it, so that no control is cut.
        frame->m_splitter->SetSashPosition(290);
        qem::test::pumpEvents(100);
    }

    void TearDown() override
    {
        if (alive) {
            if (frame->previewRunning)
                click(frame->m_buttonStartPreview);
            frame->Destroy();
        }
        qem::test::pumpEvents(100);
    }

    void showPage(int page)
    {
        frame->m_notebook->SetSelection(page);
        qem::test::pumpEvents(200);
    }

    /// The Stops page with `stop` selected, the view gone to its viewpoint.
    void showStop(const std::string& stop)
    {
        showPage(WxQEMCMS::PageStops);
        selectEntry(frame->m_listStops, stop);
        click(frame->m_buttonGoTo);
        qem::test::pumpEvents(2000);
    }

    /// Puts the view at `eye`, looking at `target`.
    void lookFrom(const Ogre::Vector3& eye, const Ogre::Vector3& target)
    {
        const Ogre::Vector3 way = target - eye;
        const Ogre::Radian yaw = Ogre::Math::ATan2(-way.x, -way.z);
        const Ogre::Radian pitch = Ogre::Math::ATan2(way.y, Ogre::Vector2(way.x, way.z).length());
        jumpToPose(eye, Ogre::Quaternion(yaw, Ogre::Vector3::UNIT_Y) *
                            Ogre::Quaternion(pitch, Ogre::Vector3::UNIT_X));
        qem::test::pumpEvents(500);
    }

    /// The Tours page with `tour` selected and, when given, its stop `stop`.
    void showTour(const std::string& tour, const std::string& stop = {})
    {
        showPage(WxQEMCMS::PageTours);
        selectEntry(frame->m_listTours, tour);
        if (!stop.empty())
            selectEntry(frame->m_listTourStops, stop);
        qem::test::pumpEvents(300);
    }

    Stop& stop(const std::string& name)
    {
        Stop* found = frame->exhibition->getStops().find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    qem::test::TempDir temp;
    qem::test::NoClose noClose;
    QEMCMS* frame = nullptr;
    wxWeakRef<QEMCMS> alive;
};

// The wizard's pages on the way to a new exhibition, cancelled before the environment's.
TEST(ManualPictures, Wizard)
{
    qem::test::prepareEditorTests();
    chooseLanguage();
    // An author's folder to hold the exhibition, which the script chose and made.
    const char* chosen = std::getenv("QEM_MANUAL_FOLDER");
    ASSERT_TRUE(chosen && *chosen)
        << "QEM_MANUAL_FOLDER names no folder (scripts/manual-pictures.sh gives one)";
    const fs::path folder = chosen;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    ASSERT_FALSE(namesTemporaryFolder(folder.string())) << folder << " is a temporary folder";
    qem::test::NoClose noClose;
    wxWindow* editor = nullptr;
    {
        ScriptedDialogs start{DialogAnswer::run([&](wxDialog& dialog) {
                                  qem::test::WizardDriver wizard(dialog);
                                  take("wizard-start", dialog);
                                  wizard.chooseCreate();
                                  wizard.next();
                                  wizard.typeFolder(folder);
                                  wxDirPickerCtrl* field =
                                      dynamic_cast<Wizard&>(dialog).pageSelectFolder->panel->m_pickerFolder;
                                  EXPECT_EQ(field->GetTextCtrl()->GetValue().utf8_string(), folder.string())
                                      << "the field shows the folder chosen";
                                  take("wizard-folder", dialog);
                                  wizard.next();
                                  wizard.typeName(italian() ? "La mia esposizione" : "My Exhibition");
                                  take("wizard-name", dialog);
                                  wizard.cancel();
                              }),
                              DialogAnswer::yes().titled(shown("Question")),
                              DialogAnswer::no().titled(shown("Quit"))};
        editor = qem::programFrontEnds(noClose).editor(qem::applicationDir(), false);
    }
    ASSERT_NE(editor, nullptr);
    editor->Destroy();
    qem::test::pumpEvents(100);
}

TEST_F(EditorPictures, ItemsPage)
{
    showStop("Sculptures");
    showPage(WxQEMCMS::PageItems);
    selectEntry(frame->m_listItems, "Column");
    take("editor-items", *frame);
}

TEST_F(EditorPictures, StopsPage)
{
    // A frame as large as a screen of today gives the page its room.
    frame->SetSize(wxSize(1440, 900));
    frame->Centre();
    showPage(WxQEMCMS::PageStops);
    // From the entrance hall's west end, a little above a visitor's eyes, along the rooms: the markers of
    // the stops ahead.
    lookFrom({0.4f, 2.6f, 2.0f}, {8.0f, 1.2f, 3.2f});
    tick(frame->m_checkShowCameras);
    selectEntry(frame->m_listStops, "Hall");
    expectWholePage("editor-stops");
    take("editor-stops", *frame);
}

TEST_F(EditorPictures, ToursPage)
{
    // The tour's stops spread out as an author drags them, so that every label shows.
    Tour* tour = frame->exhibition->getTours().find("Sculptures");
    ASSERT_NE(tour, nullptr);
    for (const auto& [stop, x, y] : {std::tuple{"Hall", 200, 70}, std::tuple{"Sculptures", 420, 290},
                                     std::tuple{"Lamp Corner", 40, 290}}) {
        StopInstance* instance = tour->findInstance(stop);
        ASSERT_NE(instance, nullptr) << stop;
        instance->x = x;
        instance->y = y;
    }
    showTour("Sculptures", "Sculptures");
    take("editor-tours", *frame);
}

TEST_F(EditorPictures, AddStopsDialog)
{
    showTour("Pictures");
    ScriptedDialogs dialogs{DialogAnswer::act({DialogStep::check([](wxDialog& dialog) {
                                                   auto* list =
                                                       qem::test::findDescendant<wxCheckListBox>(dialog);
                                                   ASSERT_NE(list, nullptr);
                                                   list->Check(1);
                                                   list->Check(2);
                                               }),
                                               picture("add-stops"), DialogStep::close()})};
    click(frame->m_buttonAddTourStop);
}

// The entry condition of the stop "Sculptures" (a click on the bust): the question, then the condition.
TEST_F(EditorPictures, ConditionDialogs)
{
    showTour("Sculptures", "Sculptures");
    ScriptedDialogs dialogs{
        DialogAnswer::act({picture("condition-edit"), DialogStep::press(shown("Modify"))}),
        DialogAnswer::act({picture("condition-entry"), DialogStep::press(shown("Cancel"))})};
    click(frame->m_buttonEditEntry);
}

// The transition of the tour "Sculptures" from "Hall" to "Sculptures": its condition and its action.
TEST_F(EditorPictures, TransitionDialogs)
{
    showTour("Sculptures");
    StopInstance* hall = frame->exhibition->getTours().find("Sculptures")->findInstance("Hall");
    ASSERT_NE(hall, nullptr);
    ASSERT_FALSE(hall->getTransitions().empty());
    const Behavior& transition = hall->getTransitions().at(0);
    ScriptedDialogs dialogs{
        DialogAnswer::act({picture("condition-transition"), DialogStep::press(shown("Cancel"))}),
        DialogAnswer::act({picture("action"), DialogStep::press(shown("Cancel"))})};
    DialogCondition condition(frame, hall->getStop(), std::string("Sculptures"), transition.condition.get(),
                              frame->exhibition->getItems().getNames());
    condition.ShowModal();
    DialogAction action(frame, "Hall", "Sculptures", transition.action.get());
    action.ShowModal();
}

// A new stop's own description, begun in the description editor: a heading, a line, and a command link
// made with the editor's own command.
TEST_F(EditorPictures, DescriptionEditor)
{
    showStop("Sculptures");
    {
        ScriptedDialogs dialogs{DialogAnswer::text(italian() ? "Il vaso" : "The vase")};
        click(frame->m_buttonCreateStop);
    }
    frame->m_choiceSource->SetSelection(0);
    wxCommandEvent chosen(wxEVT_CHOICE, frame->m_choiceSource->GetId());
    chosen.SetEventObject(frame->m_choiceSource);
    chosen.SetInt(0);
    frame->m_choiceSource->GetEventHandler()->ProcessEvent(chosen);
    qem::test::pumpEvents(300);
    FrameHTML* editor = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<FrameHTML*>(window))
            editor = found;
    ASSERT_NE(editor, nullptr);

    wxRichTextCtrl* text = editor->m_richText;
    text->BeginBold();
    text->WriteText(italian() ? "Un vaso di terracotta" : "A terracotta vase");
    text->EndBold();
    text->Newline();
    text->WriteText(italian() ? "Fatto a mano intorno al 1900, cotto in un forno a legna."
                              : "Made by hand around 1900 and fired in a wood kiln.");
    text->Newline();
    const wxString link = italian() ? "Mostrami il vaso" : "Show me the vase";
    const long start = text->GetInsertionPoint();
    text->WriteText(link);
    text->SetSelection(start, start + static_cast<long>(link.length()));
    wxCommandEvent insertCommand(wxEVT_TOOL, dHTMLEditor::ID_ACTION);
    insertCommand.SetEventObject(editor);
    editor->ProcessWindowEvent(insertCommand);
    text->SetInsertionPointEnd();
    take("description-editor", *editor);

    ScriptedDialogs dialogs{DialogAnswer::no().titled(shown("Description editor"))};
    editor->Close();
    qem::test::pumpEvents(200);
}

TEST_F(EditorPictures, DisplaySettings)
{
    showStop("Sculptures");
    ScriptedDialogs dialogs{DialogAnswer::act({picture("display-settings"), DialogStep::close()})};
    click(frame->m_buttonSettings);
}

/// The steps that include the vase, the column and the bust, in this order, in the stop-viewpoint dialog.
std::vector<DialogStep> includeSculptures()
{
    std::vector<DialogStep> steps;
    for (const char* item : {"Vase", "Column", "Bust"}) {
        steps.push_back(DialogStep::select(item));
        steps.push_back(DialogStep::press(">"));
    }
    return steps;
}

/// Waits, for at most a minute, until the computation panel of `dialog` shows a computed view.
void awaitComputedView(wxDialog& dialog)
{
    auto* panel = qem::test::findDescendant<PanelComputation>(dialog);
    ASSERT_NE(panel, nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!panel->m_bitmapPreview->GetBitmap().IsOk() && std::chrono::steady_clock::now() < end)
        qem::test::pumpEvents(100);
    EXPECT_TRUE(panel->m_bitmapPreview->GetBitmap().IsOk()) << "no view was computed";
}

// The stop-viewpoint dialog once it has computed a view of the three sculptures; the computed view is not
// taken.
TEST_F(EditorPictures, ComputeViewpoint)
{
    showStop("Sculptures");
    std::vector<DialogStep> steps = includeSculptures();
    const DialogStep enlarge = DialogStep::check([](wxDialog& dialog) {
        // A little larger than at first, as an author makes it, so that the zones show.
        dialog.SetSize(wxSize(760, 560));
        dialog.Centre();
        qem::test::pumpEvents(300);
        static_cast<DialogVOI&>(dialog).m_splitterOuter->SetSashPosition(230);
    });
    for (DialogStep step :
         {DialogStep::press(shown("Compute Viewpoint")), DialogStep::check(awaitComputedView), enlarge,
          picture("compute-viewpoint"), DialogStep::close()})
        steps.push_back(step);
    ScriptedDialogs dialogs{DialogAnswer::act(steps), DialogAnswer::no().titled(shown("Stop"))};
    click(frame->m_buttonCompute);
}

// In expert mode Compute opens the stop's problem settings.
TEST_F(EditorPictures, ProblemSettings)
{
    showStop("Sculptures");
    // The stop's problem as the stop-viewpoint dialog makes it for the three sculptures.
    std::vector<DialogStep> steps = includeSculptures();
    steps.push_back(DialogStep::close());
    ScriptedDialogs dialogs{DialogAnswer::act(steps),
                            DialogAnswer::act({DialogStep::press(shown("Evaluate Camera")),
                                               picture("problem-settings"), DialogStep::close()})};
    click(frame->m_buttonCompute);
    frame->setExpertMode(true);
    click(frame->m_buttonCompute);
}

// A preview of the tour "Sculptures" from its stop "Lamp Corner".
TEST_F(EditorPictures, Preview)
{
    // A frame as large as a screen of today gives the page its room.
    frame->SetSize(wxSize(1440, 900));
    frame->Centre();
    showTour("Sculptures", "Lamp Corner");
    click(frame->m_buttonPreview);
    qem::test::pumpEvents(2500);
    expectWholePage("editor-preview");
    take("editor-preview", *frame);
}

// The viewer on the sample, in the tour "Sculptures" at its first stop.
TEST(ManualPictures, Viewer)
{
    qem::test::startGuiTests();
    fs::copy_file(qem::test::fixturesDir() / "editor" / "ogre.cfg", fs::path(qem::userDataDir()) / "ogre.cfg",
                  fs::copy_options::overwrite_existing);
    qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());
    qem::openConfiguration();
    chooseLanguage();
    qem::test::TempDir copies;
    viewerMode = true;
    qem::test::NoClose noClose;
    auto* viewer = dynamic_cast<DORODI*>(qem::programFrontEnds(noClose).viewer(
        qem::applicationDir(), qem::test::copyOfSample(copies.path()).string()));
    ASSERT_NE(viewer, nullptr);
    wxWeakRef<DORODI> alive(viewer);
    viewer->SetSize(wxSize(1440, 860));
    viewer->Centre();
    qem::test::pumpEvents(500);
    viewer->runAction("8#Sculptures");
    // The visitor is carried to the tour's first stop; once there, its page fades in.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!qem::runtime().visit.currentBehaviours && std::chrono::steady_clock::now() < end)
        qem::test::pumpEvents(100);
    EXPECT_NE(qem::runtime().visit.currentBehaviours, nullptr) << "the tour's first stop was not reached";
    qem::test::pumpEvents(800);
    expectWholePage("viewer");
    take("viewer", *viewer);
    if (alive)
        viewer->Destroy();
    qem::test::pumpEvents(100);
    viewerMode = false;
}

// The player in a window on the sample, in the tour "Sculptures" at its stop "Sculptures": the picture is the
// window's contents (the player runs full screen as often as not).
TEST(ManualPictures, Player)
{
    qem::test::startGuiTests();
    qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>(
        "OpenGL Rendering Subsystem",
        Ogre::NameValuePairList{{"Full Screen", "No"}, {"VSync", "No"}, {"Video Mode", "1280 x 800"}}));
    qem::openConfiguration();
    chooseLanguage();
    viewerMode = true;
    qem::test::PlayerFolder folder;

    constexpr unsigned kTour = 3, kStop = 4, kPicture = 40, kEsc = 42;
    auto input = std::make_shared<qem::ScriptedInput>();
    input->hold(qem::Key::Escape, kEsc, kEsc + 2);
    qem::PlayerOptions options;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    options.input = input;
    options.frameSeconds = 1.0 / 30;
    unsigned frame = 0;
    options.afterFrame = [&](RenderOgre& player) {
        ++frame;
        if (frame == kTour)
            player.runAction("8#Sculptures");
        if (frame == kStop)
            player.runAction("7#Sculptures");
        if (frame == kPicture) {
            // The description fades in on the wall's clock: let it end.
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            updateDescriptionDisplay();
            expectWholePage("player");
            Ogre::Image image = qem::test::grabWindow(qem::runtime().renderWindow);
            image.save((pictureFolder() / "player.png").string());
        }
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);
    EXPECT_GE(frame, kPicture);
    viewerMode = false;
}

} // namespace
