// The editor's menu commands on a copy of the sample exhibition, under the virtual X server: the document
// commands with their questions as one table of dialog sequences, the environment change, navigation, views,
// the screenshot, the documents opened with their program, the structure's display and the engine settings.

#include "Cameras.h"
#include "CaseNames.h"
#include "DialogZovSettings.h"
#include "FitCheck.h"
#include "EditorTest.h"
#include "Env.h"
#include "Exhibition.h"
#include "ExhibitionFiles.h"
#include "LoaderTestSupport.h"
#include "Opener.h"
#include "RenderWx.h"
#include "RuntimeState.h"

#include <OgreLight.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include <algorithm>
#include <functional>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::EditorTest;
using qem::test::ScriptedDialogs;

class MenuCommands : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        document = openCopyOfSample();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->exhibition, nullptr);
        destination = temp / "out";
        fs::create_directories(destination);
        previousOpener = qem::setFileOpener([this](const wxString& path) {
            opened.push_back(path.utf8_string());
            return true;
        });
    }

    void TearDown() override
    {
        qem::setFileOpener(previousOpener);
        EditorTest::TearDown();
    }

    void command(int id, bool checked = false)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked);
        frame->ProcessWindowEvent(event);
    }

    fs::path document;
    fs::path destination;
    std::vector<std::string> opened;
    qem::FileOpener previousOpener;
};

/// A document command, the answers to its dialogs, the dialogs it must show and what it must leave behind.
struct DocumentCase
{
    std::string name;
    int command;
    std::function<std::vector<DialogAnswer>(const fs::path& destination)> answers;
    std::vector<std::string> shown;
    bool saved;                      ///< the document is written again
    std::vector<std::string> output; ///< files the destination holds afterwards; none: it stays empty
    bool changedFirst = false;       ///< the exhibition is changed before the command (an item moved)
};

std::ostream& operator<<(std::ostream& out, const DocumentCase& c)
{
    return out << c.name;
}

class DocumentCommands : public MenuCommands, public ::testing::WithParamInterface<DocumentCase>
{
};

const std::string kSaveQuestion = "Virtual Exhibition: Do you want to save the virtual exhibition?";
const std::string kLoadQuestion = "Virtual Exhibition: Do you really want to load a new virtual exhibition?";
const std::string kPublished =
    "X3D/VRML export: The exhibition has been published.\nThe files are in the folder \"<out>\".";

// Each command runs through its questions and choosers as answered: it writes what it must (and says so)
// only when everything was chosen and written; otherwise it writes nothing and shows no success.
TEST_P(DocumentCommands, AnswerTheirDialogs)
{
    const DocumentCase& c = GetParam();
    fs::remove(document);
    if (c.changedFirst)
        frame->exhibition->getItems().getItems().front()->getNode()->translate(0.5f, 0, 0);
    Exhibition* before = frame->exhibition.get();
    dialogs = std::make_unique<ScriptedDialogs>();
    for (DialogAnswer& answer : c.answers(destination))
        dialogs->answer(std::move(answer));
    command(c.command);
    // The messages name the destination as "<out>".
    std::vector<std::string> shown = c.shown;
    for (std::string& text : shown)
        if (const std::size_t at = text.find("<out>"); at != std::string::npos)
            text.replace(at, 5, destination.string());
    EXPECT_EQ(shownDialogs(), shown);
    EXPECT_EQ(fs::exists(document), c.saved);
    EXPECT_EQ(frame->exhibition.get(), before);
    if (c.output.empty()) {
        EXPECT_TRUE(fs::is_empty(destination));
    }
    for (const std::string& file : c.output)
        EXPECT_TRUE(fs::is_regular_file(destination / file)) << file;
}

std::vector<DialogAnswer> answers(std::initializer_list<DialogAnswer> list)
{
    return std::vector<DialogAnswer>(list);
}

const DocumentCase documentCases[] = {
    {"new answered no",
     WxQEMCMS::IdNewExhibition,
     [](const fs::path&) { return answers({DialogAnswer::no()}); },
     {"Virtual Exhibition: Do you really want to create a new virtual exhibition?"},
     false,
     {}},
    {"load answered no",
     WxQEMCMS::IdLoadExhibition,
     [](const fs::path&) { return answers({DialogAnswer::no()}); },
     {kLoadQuestion},
     false,
     {}},
    {"load saved first then cancelled",
     WxQEMCMS::IdLoadExhibition,
     [](const fs::path&) {
         return answers({DialogAnswer::yes(), DialogAnswer::yes(),
                         DialogAnswer::cancel().titled("Select the virtual exhibition file")});
     },
     {kLoadQuestion, kSaveQuestion, "file"},
     true,
     {},
     true},
    {"save", WxQEMCMS::IdSaveExhibition, [](const fs::path&) { return answers({}); }, {}, true, {}},
    {"static scene with the folder cancelled",
     WxQEMCMS::IdExportStaticScene,
     [](const fs::path&) {
         return answers({DialogAnswer::cancel().titled("Select the folder for exporting the static scene")});
     },
     {"folder"},
     false,
     {}},
    {"static scene of a COLLADA environment as X3D",
     WxQEMCMS::IdExportStaticScene,
     [](const fs::path& out) {
         return answers({DialogAnswer::folder(out), DialogAnswer::choice("X3D").titled("Export"),
                         DialogAnswer::ok().titled("Export")});
     },
     {"folder", "choice",
      "Export: The exhibition has been exported.\nThe files are in the folder \"<out>\"."},
     false,
     {"Sample Exhibition.x3d"}},
    {"static scene of a COLLADA environment with the format cancelled",
     WxQEMCMS::IdExportStaticScene,
     [](const fs::path& out) {
         return answers({DialogAnswer::folder(out), DialogAnswer::cancel()});
     },
     {"folder", "choice"},
     false,
     {}},
    {"publish VRML 97",
     WxQEMCMS::IdExportVrmlX3d,
     [](const fs::path& out) {
         return answers({DialogAnswer::folder(out).titled(
                             "Select the folder for exporting the exhibition in VRML/X3D format"),
                         DialogAnswer::choice("VRML 97").titled("Publish Exhibition"),
                         DialogAnswer::ok().titled("X3D/VRML export")});
     },
     {"folder", "choice", kPublished},
     false,
     {}},
    {"publish X3D",
     WxQEMCMS::IdExportVrmlX3d,
     [](const fs::path& out) {
         return answers({DialogAnswer::folder(out), DialogAnswer::choice("X3D"), DialogAnswer::ok()});
     },
     {"folder", "choice", kPublished},
     false,
     {}},
    {"publish with the format cancelled",
     WxQEMCMS::IdExportVrmlX3d,
     [](const fs::path& out) {
         return answers({DialogAnswer::folder(out), DialogAnswer::cancel()});
     },
     {"folder", "choice"},
     false,
     {}},
};

// The published files are those of the publishing: the fixed ones checked by name here, the rest by content
// in the publishing's own tests.
std::vector<DocumentCase> withPublishedFiles()
{
    std::vector<DocumentCase> cases(std::begin(documentCases), std::end(documentCases));
    for (DocumentCase& c : cases) {
        if (c.name == "publish VRML 97" || c.name == "publish X3D") {
            const std::string ext = c.name == "publish X3D" ? "x3d" : "wrl";
            c.output = {"Environment." + ext, "Exhibition." + ext, "credits.html",   "empty.html",
                        "index.html",         "logo.jpg",          "protoQEM." + ext};
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, DocumentCommands, ::testing::ValuesIn(withPublishedFiles()),
                         qem::test::CaseName());

// A destination in which the index page cannot be written: the failure is shown, never the success.
TEST_F(MenuCommands, FailedPublicationShowsTheModelsText)
{
    fs::create_directories(destination / "index.html");
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::folder(destination), DialogAnswer::choice("X3D"), DialogAnswer::ok()});
    command(WxQEMCMS::IdExportVrmlX3d);
    ASSERT_EQ(dialogs->shown().size(), 3u);
    const qem::test::ShownDialog& box = dialogs->shown()[2];
    EXPECT_EQ(box.title, "X3D/VRML export");
    EXPECT_NE(box.text.find("index.html"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("has been published"), std::string::npos) << box.text;
}

// A save that fails before a Load shows the model's reason and ends the command: no file is asked for, the
// open exhibition stays.
TEST_F(MenuCommands, FailedSaveBeforeLoadEndsTheCommand)
{
    // A change to save; a folder where the document is to be written cannot be replaced by it.
    frame->exhibition->getItems().getItems().front()->getNode()->translate(0.5f, 0, 0);
    fs::remove(document);
    fs::create_directories(document / "in the way");
    Exhibition* before = frame->exhibition.get();
    dialogs = std::make_unique<ScriptedDialogs>(
        std::initializer_list<DialogAnswer>{DialogAnswer::yes(), DialogAnswer::yes(), DialogAnswer::ok()});
    command(WxQEMCMS::IdLoadExhibition);
    const std::vector<std::string> texts = shownDialogs();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1], kSaveQuestion);
    EXPECT_EQ(dialogs->shown()[2].kind, "message");
    EXPECT_EQ(frame->exhibition.get(), before);
}

// The environment changed for a dotScene model: the Static Scene export then writes the scene document in
// the environment's own format, "SCENE", and says so. Answered no, the change changes nothing.
TEST_F(MenuCommands, ChangedEnvironmentExportsInItsOwnFormat)
{
    const std::string model = qem::test::writeBoxScene(temp / "models" / "hall", "Hall",
                                                       Ogre::ColourValue(0.5f, 0.5f, 0.5f), 20.0f);
    dialogs = std::make_unique<ScriptedDialogs>(
        std::initializer_list<DialogAnswer>{DialogAnswer::no().titled("Environment")});
    command(WxQEMCMS::IdChangeEnvironment);
    EXPECT_EQ(frame->exhibition->getEnvironment()->getFile().find(".dae") != std::string::npos, true);

    dialogs = std::make_unique<ScriptedDialogs>(
        std::initializer_list<DialogAnswer>{DialogAnswer::yes().titled("Environment"),
                                            DialogAnswer::file(model).titled("Select the Environment file")});
    command(WxQEMCMS::IdChangeEnvironment);
    ASSERT_NE(frame->exhibition->getEnvironment(), nullptr);
    EXPECT_NE(frame->exhibition->getEnvironment()->getFile().find("Hall.scene"), std::string::npos);

    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::folder(destination), DialogAnswer::ok().titled("Export")});
    command(WxQEMCMS::IdExportStaticScene);
    EXPECT_EQ(shownDialogs(),
              (std::vector<std::string>{"folder", "Export: The exhibition has been exported.\n"
                                                  "The files are in the folder \"" +
                                                      destination.string() + "\"."}));
    EXPECT_TRUE(fs::exists(destination / "Sample Exhibition.scene"));
}

// A change to a model that does not load whole names the file and what in it failed, and leaves the editor
// as it was: its title (no change to save), the document on disk, the environment and its folder.
TEST_F(MenuCommands, AFailedChangeOfEnvironmentLeavesTheExhibitionAsItWas)
{
    const fs::path models = temp / "models";
    fs::copy(qem::test::fixturesDir() / "import" / "missing-mesh", models);
    qem::test::writeBoxMesh(models / "hall.mesh", "BaseWhite", 10);
    const wxString title = frame->GetTitle();
    const std::string saved = qem::test::readFile(document);
    const std::string file = frame->exhibition->getEnvironment()->getFile();
    Env* environment = frame->exhibition->getEnvironment();

    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::yes().titled("Environment"),
        DialogAnswer::file(models / "hall.scene").titled("Select the Environment file"),
        DialogAnswer::ok().titled("Error")});
    command(WxQEMCMS::IdChangeEnvironment);
    ASSERT_EQ(dialogs->shown().size(), 3u);
    const std::string& text = dialogs->shown()[2].text;
    EXPECT_NE(text.find((models / "hall.scene").string()), std::string::npos) << text;
    EXPECT_NE(text.find("pillar.mesh"), std::string::npos) << text;
    EXPECT_EQ(frame->GetTitle(), title);
    EXPECT_FALSE(frame->exhibition->isModified());
    EXPECT_EQ(qem::test::readFile(document), saved);
    EXPECT_EQ(frame->exhibition->getEnvironment(), environment);
    EXPECT_EQ(environment->getFile(), file);
    EXPECT_TRUE(fs::exists(document.parent_path() / file));
    EXPECT_FALSE(environment->getEntities().empty());
}

// The file and folder dialogs start where the author last chose something in any of them.
TEST_F(MenuCommands, FileDialogsStartWhereTheAuthorLastChose)
{
    const fs::path models = temp / "models";
    const std::string hall =
        qem::test::writeBoxScene(models / "hall", "Hall", Ogre::ColourValue(0.5f, 0.5f, 0.5f), 20.0f);
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::yes().titled("Environment"), DialogAnswer::file(hall)});
    command(WxQEMCMS::IdChangeEnvironment);
    dialogs = std::make_unique<ScriptedDialogs>(
        std::initializer_list<DialogAnswer>{DialogAnswer::cancel().titled("Select the Item file")});
    wxCommandEvent add(wxEVT_BUTTON, WxQEMCMS::IdAddItem);
    frame->FindWindow(WxQEMCMS::IdAddItem)->ProcessWindowEvent(add);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].folder, (models / "hall").string());

    dialogs = std::make_unique<ScriptedDialogs>(
        std::initializer_list<DialogAnswer>{DialogAnswer::folder(destination), DialogAnswer::cancel()});
    command(WxQEMCMS::IdExportVrmlX3d);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[0].folder, (models / "hall").string());
    // A folder chosen is where the next dialog starts.
    fs::create_directories(temp / "scenes");
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::folder(temp / "scenes"), DialogAnswer::ok().titled("Export")});
    command(WxQEMCMS::IdExportStaticScene);
    ASSERT_EQ(dialogs->shown().size(), 2u);
    EXPECT_EQ(dialogs->shown()[0].folder, destination.string());
}

// A picture the publication cannot find is a warning: the scene is written without it, and the closing
// message follows.
TEST_F(MenuCommands, APublicationWithoutAPictureWarnsThenSaysWhereItIs)
{
    fs::remove(document.parent_path() / "Sunset" / "sunset.png");
    dialogs = std::make_unique<ScriptedDialogs>(
        std::initializer_list<DialogAnswer>{DialogAnswer::folder(destination), DialogAnswer::choice("X3D"),
                                            DialogAnswer::ok(), DialogAnswer::ok()});
    command(WxQEMCMS::IdExportVrmlX3d);
    const std::vector<std::string> shown = shownDialogs();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NE(shown[2].find("sunset.png' was not found"), std::string::npos) << shown[2];
    std::string published = kPublished;
    published.replace(published.find("<out>"), 5, destination.string());
    EXPECT_EQ(shown[3], published);
}

// Walk and fly restart the fall clock only on a real change; the speeds follow the base speed; the headlight
// chosen twice is as before; the views and the map's orientation follow their commands.
TEST_F(MenuCommands, NavigationAndViewCommandsSetTheRuntime)
{
    qem::RuntimeState& runtime = qem::runtime();
    runtime.navigation.mode = 0;
    runtime.navigation.fallClock = 2.0;
    command(WxQEMCMS::IdWalk);
    EXPECT_EQ(runtime.navigation.fallClock, 2.0);
    command(WxQEMCMS::IdFly);
    EXPECT_EQ(runtime.navigation.mode, 1);
    EXPECT_EQ(runtime.navigation.fallClock, 0.00001);
    runtime.navigation.fallClock = 2.0;
    command(WxQEMCMS::IdFly);
    EXPECT_EQ(runtime.navigation.fallClock, 2.0);
    command(WxQEMCMS::IdWalk);
    EXPECT_EQ(runtime.navigation.mode, 0);

    const qem::NavigationSettings& settings = runtime.navigation.settings;
    const float base = settings.speed;
    const struct
    {
        int id;
        int level;
        float factor;
    } speeds[] = {{WxQEMCMS::IdSlow, 0, 0.33f}, {WxQEMCMS::IdFast, 2, 6.0f}, {WxQEMCMS::IdNormal, 1, 1.0f}};
    for (const auto& speed : speeds) {
        command(speed.id);
        EXPECT_EQ(settings.speedLevel, speed.level);
        EXPECT_FLOAT_EQ(settings.currentSpeed, speed.factor * base);
        EXPECT_FLOAT_EQ(settings.derivedSpeed, 0.45f * settings.currentSpeed);
    }

    const bool lit = runtime.view.headlightOn;
    command(WxQEMCMS::IdHeadlight);
    EXPECT_NE(runtime.view.headlightOn, lit);
    EXPECT_EQ(runtime.view.headlight->getVisible(), !lit);
    command(WxQEMCMS::IdHeadlight);
    EXPECT_EQ(runtime.view.headlightOn, lit);
    EXPECT_EQ(runtime.view.headlight->getVisible(), lit);

    const int views[] = {WxQEMCMS::IdMap, WxQEMCMS::IdFirstPersonMap, WxQEMCMS::IdMapFirstPerson,
                         WxQEMCMS::IdFirstPerson};
    for (int mode = 0; mode < 4; ++mode) {
        command(views[mode]);
        EXPECT_EQ(runtime.view.viewMode, (mode + 1) % 4);
    }

    command(WxQEMCMS::IdMap);
    runtime.view.avatarNode->yaw(Ogre::Degree(40), Ogre::Node::TS_WORLD);
    command(WxQEMCMS::IdNorthUpMap);
    EXPECT_TRUE(runtime.view.northUp);
    const Ogre::Quaternion north = runtime.view.mapCameraNode->getOrientation();
    EXPECT_LT((north * Ogre::Vector3::NEGATIVE_UNIT_Z).distance(Ogre::Vector3::NEGATIVE_UNIT_Y), 1e-4f);
    EXPECT_LT((north * Ogre::Vector3::UNIT_Y).distance(Ogre::Vector3::NEGATIVE_UNIT_Z), 1e-4f);
    command(WxQEMCMS::IdForwardUpMap);
    EXPECT_FALSE(runtime.view.northUp);
    EXPECT_GT((runtime.view.mapCameraNode->getOrientation() * Ogre::Vector3::UNIT_Y)
                  .distance(Ogre::Vector3::NEGATIVE_UNIT_Z),
              0.1f);
}

// The screenshot asks where to save (a save dialog that asks before overwriting, starting at home) and
// writes a JPEG of the view's size there.
TEST_F(MenuCommands, ScreenshotIsAJpegOfTheView)
{
    const fs::path shot = temp / "view.jpg";
    dialogs = std::make_unique<ScriptedDialogs>(
        std::initializer_list<DialogAnswer>{DialogAnswer::file(shot).titled("Select the image file")});
    command(WxQEMCMS::IdScreenshot);
    ASSERT_EQ(dialogs->shown().size(), 1u);
    const long style = dialogs->shown()[0].style;
    EXPECT_TRUE(style & wxFD_SAVE);
    EXPECT_TRUE(style & wxFD_OVERWRITE_PROMPT);
    EXPECT_FALSE(style & wxFD_OPEN);
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_JPEG)) << shot;
    Ogre::RenderWindow* window = frame->renderView->getRenderWindow();
    EXPECT_EQ(unsigned(picture.GetWidth()), window->getWidth());
    EXPECT_EQ(unsigned(picture.GetHeight()), window->getHeight());
    EXPECT_FALSE(qem::test::isOneColour(picture));
}

// The license and the renderer's log open with the desktop's program.
TEST_F(MenuCommands, LicenseAndLogOpenWithTheirProgram)
{
    const int license = frame->m_menubar->FindMenuItem("?", "License");
    ASSERT_NE(license, wxNOT_FOUND);
    command(license);
    command(WxQEMCMS::IdShowLog);
    EXPECT_EQ(opened, (std::vector<std::string>{qem::applicationDir() + "en/license.pdf",
                                                qem::userDataDir() + "Ogre.log"}));
    EXPECT_TRUE(fs::exists(qem::applicationDir() + "en/license.pdf"));
}

// Show Structure ticked for an environment without a structure says so at once and at every later load;
// an environment with one shows its volumes.
TEST_F(MenuCommands, ShowStructureFollowsItsTickAtEveryLoad)
{
    // The same exhibition without its structure.
    std::string text = qem::test::readFile(document);
    const std::size_t from = text.find("<connectivity");
    const std::size_t to = text.find("</connectivity>");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    text.erase(from, to + std::string("</connectivity>").size() - from);
    const fs::path bare = document.parent_path() / "Bare.qem";
    qem::test::writeFile(bare, text);

    dialogs = std::make_unique<ScriptedDialogs>();
    frame->m_menuAdvanced->Check(WxQEMCMS::IdShowStructure, true);
    command(WxQEMCMS::IdShowStructure, true);
    EXPECT_TRUE(frame->exhibition->getEnvironment()->structureShown);

    const std::string message =
        "VE structure: Structure not defined: it is not possible to show the structure "
        "of the VE.";
    dialogs->answer(DialogAnswer::ok());
    frame->loadExhibition(bare.string());
    ASSERT_NE(frame->exhibition, nullptr);
    dialogs->answer(DialogAnswer::ok());
    frame->loadExhibition(bare.string());
    EXPECT_EQ(shownDialogs(), (std::vector<std::string>{message, message}));

    frame->m_menuAdvanced->Check(WxQEMCMS::IdShowStructure, false);
    frame->loadExhibition(bare.string());
    EXPECT_EQ(dialogs->shown().size(), 2u);
}

// "ZOV Parameters" shows the engine settings dialog modally: titled, the default dialog style, an
// unlabelled horizontal box for the solver and evaluator panel.
TEST_F(MenuCommands, EngineSettingsDialogIsShownModal)
{
    bool checked = false;
    dialogs = std::make_unique<ScriptedDialogs>(
        std::initializer_list<DialogAnswer>{DialogAnswer::run([&](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "ZOV Settings");
            EXPECT_EQ(dialog.GetName(), "dialog");
            EXPECT_EQ(dialog.GetWindowStyleFlag() & wxDEFAULT_DIALOG_STYLE, wxDEFAULT_DIALOG_STYLE);
            auto* box = dynamic_cast<DialogZovSettings&>(dialog).box;
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetOrientation(), wxHORIZONTAL);
            EXPECT_EQ(box->GetStaticBox()->GetLabel(), "");
            // Fitted to its contents: every control, the evaluator's choice at the bottom included, whole.
            qem::test::pumpEvents(50);
            EXPECT_EQ(qem::test::cutOffControls(dialog), std::vector<std::string>{});
            // Every change is made at once: Close is all the dialog needs, and Esc does the same.
            auto* close = wxDynamicCast(dialog.FindWindow(wxID_CLOSE), wxButton);
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->GetLabel(), "Close");
            EXPECT_EQ(dialog.GetEscapeId(), wxID_CLOSE);
            checked = true;
            wxCommandEvent click(wxEVT_BUTTON, wxID_CLOSE);
            click.SetEventObject(close);
            close->ProcessWindowEvent(click);
        })});
    command(WxQEMCMS::IdZovParameters);
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialogs->shown().size(), 1u);
}

} // namespace
