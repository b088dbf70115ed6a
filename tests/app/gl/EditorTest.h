#pragma once

// The editor frame's display tests: each starts the program's editor (its renderer restored from the
// configuration the tests put in the user's data folder) with the dialogs of its start answered by a script.

#include "Configuration.h"
#include "EditorSupport.h"
#include "FrontEnds.h"
#include "GuiHarness.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RendererConfig.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "WizardDriver.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace qem::test {

/// The name of a new exhibition's entry stop.
inline const std::string kEntryStop = "--- Entry ---";

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prepareEditorTests();
        userFolder = std::filesystem::path(qem::userDataDir());
    }

    void TearDown() override
    {
        dialogs.reset();
        if (alive)
            frame->Destroy();
        qem::test::pumpEvents(100);
    }

    /// The editor as the program makes it, given the answers to the dialogs its start shows. With the
    /// sample, the program's own sample is opened from an application folder of the test's own
    /// (applicationFolderOfItsOwn), whose path appFolder then holds.
    QEMCMS* startEditor(bool sample, std::initializer_list<DialogAnswer> answers = {})
    {
        dialogs = std::make_unique<ScriptedDialogs>();
        for (const DialogAnswer& answer : answers)
            dialogs->answer(DialogAnswer(answer));
        if (sample)
            appFolder = applicationFolderOfItsOwn(temp.path());
        wxWindow* made = qem::programFrontEnds(noClose).editor(appFolder, sample);
        frame = dynamic_cast<QEMCMS*>(made);
        alive = frame;
        if (frame)
            qem::test::pumpEvents(300);
        return frame;
    }

    /// The editor with no exhibition: the wizard cancelled, the close question answered no.
    QEMCMS* startEmpty()
    {
        return startEditor(false,
                           {DialogAnswer::run([](wxDialog& wizard) { WizardDriver(wizard).cancel(); }),
                            DialogAnswer::yes().titled("Question"), DialogAnswer::no().titled("Quit")});
    }

    /// A copy of the sample exhibition, safe to change; its document.
    std::filesystem::path copyOfSample() { return qem::test::copyOfSample(temp.path()); }

    /// The editor with a copy of the sample open, started as startEmpty does; the copy's document. The test
    /// fails when the editor or the exhibition did not open.
    std::filesystem::path openCopyOfSample()
    {
        const std::filesystem::path document = copyOfSample();
        if (!startEmpty()) {
            ADD_FAILURE() << "the editor did not start";
            return document;
        }
        frame->loadExhibition(document.string());
        EXPECT_NE(frame->exhibition, nullptr) << document;
        return document;
    }

    /// The dialogs the next steps show, answered in turn by `answers`; the script before it ends (and fails
    /// the test for any of its answers left unused).
    void script(std::initializer_list<DialogAnswer> answers)
    {
        dialogs.reset();
        dialogs = std::make_unique<ScriptedDialogs>(answers);
    }

    /// The notebook's page `page` shown, as a click on its tab shows it.
    void toPage(int page)
    {
        frame->m_notebook->SetSelection(static_cast<size_t>(page));
        qem::test::pumpEvents(50);
    }

    /// Each dialog shown so far: "title: text" for message boxes and the program's questions, the kind for
    /// the others.
    std::vector<std::string> shownDialogs() const
    {
        std::vector<std::string> lines;
        for (const ShownDialog& shown : dialogs->shown())
            lines.push_back(shown.kind == "message" || shown.kind == "DialogYesNo"
                                ? shown.title + ": " + shown.text
                                : shown.kind);
        return lines;
    }

    /// Which of the document commands (Save to Take a screenshot, Exit aside) are enabled.
    std::vector<int> enabledDocumentCommands() const
    {
        std::vector<int> enabled;
        for (int id = WxQEMCMS::IdSaveExhibition; id <= WxQEMCMS::IdScreenshot; ++id)
            if (id != WxQEMCMS::IdExit && frame->m_menubar->IsEnabled(id))
                enabled.push_back(id);
        return enabled;
    }

    static std::vector<int> allDocumentCommands()
    {
        std::vector<int> all;
        for (int id = WxQEMCMS::IdSaveExhibition; id <= WxQEMCMS::IdScreenshot; ++id)
            if (id != WxQEMCMS::IdExit)
                all.push_back(id);
        return all;
    }

    static std::vector<std::string> entries(const wxListBox* list)
    {
        std::vector<std::string> names;
        for (const wxString& name : list->GetStrings())
            names.push_back(name.utf8_string());
        return names;
    }

    /// The frame's picture on the screen, saved as a test artefact; fails when it is all one colour.
    void takeScreenshot(const std::string& name, const wxWindow* window)
    {
        const std::filesystem::path shot = qem::test::screenshot(name, window);
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
        EXPECT_FALSE(qem::test::isOneColour(picture)) << shot;
    }

    /// "key=value" of the user's qem.ini on disk; empty when absent.
    std::string storedSetting(const std::string& key) const
    {
        std::istringstream ini(qem::test::readFile(userFolder / "qem.ini"));
        for (std::string line; std::getline(ini, line);)
            if (line.rfind(key + "=", 0) == 0)
                return line.substr(key.size() + 1);
        return "";
    }

    qem::test::TempDir temp;
    /// The application folder the editor was started with.
    std::string appFolder = qem::applicationDir();
    std::filesystem::path userFolder;
    NoClose noClose;
    std::unique_ptr<ScriptedDialogs> dialogs;
    QEMCMS* frame = nullptr;
    wxWeakRef<QEMCMS> alive;
};

} // namespace qem::test
