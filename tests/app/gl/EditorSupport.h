#pragma once

// What the editor's display tests share: the editor started as the program makes it, from the renderer
// configuration the tests put in the user's data folder beforehand, with no question of the renderer's
// configuration and no request to end the process; and a copy of the sample exhibition that a test may
// change.

#include "Configuration.h"
#include "FrontEnds.h"
#include "GuiHarness.h"
#include "Item.h"
#include "Listener.h"
#include "Manipulation.h"
#include "Process.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "TempDir.h"
#include "UnsavedFiles.h"

#include <gtest/gtest.h>

#include <OgreSceneNode.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qem::test {

/// The application object as the player's close listener; the editor never calls it.
struct NoClose : ListenerClose
{
    void closeApplication() override { ADD_FAILURE() << "the editor asked the process to end"; }
};

/// A renderer configuration dialog that must not be needed: the tests' saved configuration is restored.
struct UnneededDialog : qem::RendererConfigProvider
{
    bool configure(Ogre::Root& root) override
    {
        ADD_FAILURE() << "the saved renderer configuration was not restored";
        return qem::AutoAcceptConfig().configure(root);
    }
};

/// Starts the GUI tests, puts the tests' renderer configuration in the user's data folder, refuses to ask
/// for another and opens the program's configuration: what every editor test does before its editor starts.
inline void prepareEditorTests()
{
    startGuiTests();
    std::filesystem::copy_file(fixturesDir() / "editor" / "ogre.cfg",
                               std::filesystem::path(qem::userDataDir()) / "ogre.cfg",
                               std::filesystem::copy_options::overwrite_existing);
    qem::setRendererConfigProvider(std::make_unique<UnneededDialog>());
    qem::openConfiguration();
}

/// Copies the program's sample exhibition folder to the new folder `to`, but for what an editor that has the
/// sample open keeps there (UnsavedFiles), which is no part of the copy.
inline void copySample(const std::filesystem::path& to)
{
    const std::filesystem::path sample =
        std::filesystem::path(qem::sampleExhibitionPath(qem::applicationDir())).parent_path();
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(sample))
        if (entry.path().filename() != qem::kUnsavedFolder)
            std::filesystem::copy(entry.path(), to / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
}

/// A copy of the sample exhibition in `folder`, safe to change; its document.
inline std::filesystem::path copyOfSample(const std::filesystem::path& folder)
{
    copySample(folder / "Sample");
    return folder / "Sample" / "Sample Exhibition.qem";
}

/// An application folder of the test's own, "application" in `folder`, ending with the separator: the
/// build's (each of its files and folders reached through a link) but for the sample, which is a copy. An
/// editor opening the program's sample opens that copy, so that tests doing so side by side do not hold one
/// sample: a second editor does not open an exhibition another one has open.
inline std::string applicationFolderOfItsOwn(const std::filesystem::path& folder)
{
    const std::filesystem::path own = folder / "application";
    std::filesystem::create_directories(own);
    for (const auto& entry : std::filesystem::directory_iterator(qem::applicationDir()))
        if (entry.path().filename() != "Samples")
            std::filesystem::create_symlink(entry.path(), own / entry.path().filename());
    copySample(own / "Samples" / "Sample Exhibition");
    return own.string() + "/";
}

/// A click on an enabled button, as the toolkit sends it.
inline void clickButton(wxButton* button)
{
    ASSERT_TRUE(button->IsEnabled()) << button->GetLabel();
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

/// Selects a list's entry as the author does: the list's selection event follows.
inline void selectEntry(wxListBox* list, const std::string& entry)
{
    const int index = list->FindString(wxString::FromUTF8(entry), true);
    ASSERT_NE(index, wxNOT_FOUND) << entry;
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(index);
    list->GetEventHandler()->ProcessEvent(event);
}

/// Ticks or clears a check box as the author does: the box's click event follows.
inline void tick(wxCheckBox* box, bool ticked)
{
    box->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(ticked);
    box->ProcessWindowEvent(event);
}

/// Chooses a choice control's entry as the author does: the control's choice event follows.
inline void chooseEntry(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    choice->ProcessWindowEvent(event);
}

/// The frame's menu command `id`, as a pick from its menu bar sends it.
inline void menuCommand(wxFrame* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    frame->ProcessWindowEvent(event);
}

/// The text of a label that `window` or a window inside it shows and that holds `text`, once the lines the
/// label was wrapped into are joined again by blanks; empty when none shows.
inline std::string shownLabel(const wxWindow* window, const std::string& text)
{
    for (const wxWindow* child : window->GetChildren()) {
        if (!child->IsShown())
            continue;
        if (auto* label = dynamic_cast<const wxStaticText*>(child)) {
            wxString shown = label->GetLabel();
            shown.Replace("\n", " ");
            if (shown.utf8_string().find(text) != std::string::npos)
                return shown.utf8_string();
        }
        if (std::string inside = shownLabel(child, text); !inside.empty())
            return inside;
    }
    return {};
}

/// Whether `window` or a window inside it shows a label holding `text`.
inline bool showsLabel(const wxWindow* window, const std::string& text)
{
    return !shownLabel(window, text).empty();
}

/// A list's entries, first to last.
inline std::vector<std::string> entries(const wxListBox* list)
{
    std::vector<std::string> names;
    for (const wxString& name : list->GetStrings())
        names.push_back(name.utf8_string());
    return names;
}

/// Moves the item along x as a finished drag does: its record goes on the undo stack.
inline void drag(Item& item, float x)
{
    qem::StartTransform before;
    before.position = item.getNode()->getPosition();
    before.orientation = item.getNode()->getOrientation();
    before.scale = item.getNode()->getScale();
    before.contactPoint = item.contactPoint;
    before.normal = item.surfaceNormal;
    before.restSide = item.restSide;
    item.getNode()->translate(x, 0, 0);
    qem::pushUndo(qem::makeTransformRecord(item, before));
}

} // namespace qem::test
