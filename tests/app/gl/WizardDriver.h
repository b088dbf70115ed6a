#pragma once

// The new/open wizard driven as the author drives it: its buttons pressed, its fields typed in. Made inside
// the wizard's modal run (a ScriptedDialogs answer that runs the dialog for real).

#include "GuiHarness.h"
#include "Wizard.h"
#include "wPanelDefineName.h"
#include "wPanelMain.h"
#include "wPanelSelectEnvironment.h"
#include "wPanelSelectFolder.h"

#include <gtest/gtest.h>

#include <wx/filepicker.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>

namespace qem::test {

/// The wizard's buttons pressed as the author presses them, and its fields filled as the author types.
class WizardDriver
{
public:
    explicit WizardDriver(wxDialog& dialog) : wizard(dynamic_cast<Wizard&>(dialog)) {}

    void next() { press(wxID_FORWARD); }
    void back() { press(wxID_BACKWARD); }
    void cancel() { press(wxID_CANCEL); }
    void chooseCreate() { wizard.pageMain->panel->m_radioOptions->SetSelection(wPanelMain::OptionCreate); }
    void chooseLoad() { wizard.pageMain->panel->m_radioOptions->SetSelection(wPanelMain::OptionLoad); }

    void typeFolder(const std::filesystem::path& folder)
    {
        type(wizard.pageSelectFolder->panel->m_pickerFolder->GetTextCtrl(), folder.string());
    }
    void typeName(const std::string& name) { type(wizard.pageDefineName->panel->m_textName, name); }
    void typeEnvironment(const std::filesystem::path& file)
    {
        type(wizard.pageSelectEnvironment->panel->m_pickerEnvironment->GetTextCtrl(), file.string());
    }

    /// From the first page to the name page, through the folder page given `folder`.
    void toNamePage(const std::filesystem::path& folder)
    {
        chooseCreate();
        next();
        typeFolder(folder);
        next();
    }

    /// Picks the environment with the picker's button: its file dialog takes the script's next answer.
    void pickEnvironment()
    {
        wxWindow* button = wizard.pageSelectEnvironment->panel->m_pickerEnvironment->GetPickerCtrl();
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        qem::test::pumpEvents(20);
    }

    /// On to the environment page, through the folder page given `folder` and the name page given `name`.
    void toEnvironmentPage(const std::filesystem::path& folder, const std::string& name)
    {
        toNamePage(folder);
        typeName(name);
        next();
    }

    /// The whole create branch: the folder, the name and the environment, then Finish.
    void create(const std::filesystem::path& folder, const std::string& name,
                const std::filesystem::path& environment)
    {
        toEnvironmentPage(folder, name);
        typeEnvironment(environment);
        next();
    }

    wxWizardPage* page() const { return wizard.GetCurrentPage(); }

    Wizard& wizard;

private:
    static void type(wxTextCtrl* field, const std::string& text)
    {
        field->SetValue(wxString::FromUTF8(text));
        qem::test::pumpEvents(20);
    }

    void press(wxWindowID id)
    {
        wxWindow* button = wizard.FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        ASSERT_TRUE(button->IsEnabled()) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
};

} // namespace qem::test
