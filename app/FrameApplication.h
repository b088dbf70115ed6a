#pragma once

#include "wxSelectApplication.h"

#include <wx/intl.h>

#include <string>

/// The start dialog: the sample question on a user's first start, else the choice between the viewer and the
/// editor; the language choice switches its texts at once. Its closing buttons store the language and make
/// it the interface language, then end the modal run with 0 (viewer), 1 (editor) or 2 (the sample); the
/// close box ends it with -1 and stores nothing.
class FrameApplication : public wxSelectApplication
{
public:
    /// `appFolder` ends with the path separator; `firstRun` shows the sample question first.
    FrameApplication(const std::string& appFolder, bool firstRun);

    /// Writes "language" for the current choice, flushes the configuration and makes the language the
    /// interface language.
    void saveLanguage();

    /// The language of the current choice.
    wxLanguage languageId() const { return mLanguageId; }
    bool firstRun() const { return mFirstRun; }

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnViewerClick(wxCommandEvent& event) override;
    void OnEditorClick(wxCommandEvent& event) override;
    void OnYesClick(wxCommandEvent& event) override;
    void OnNoClick(wxCommandEvent& event) override;
    void OnLanguageChange(wxCommandEvent& event) override;
    void OnManualClick(wxCommandEvent& event) override;

private:
    /// The texts of the current choice and state.
    void applyLanguage();
    /// Grows the shown dialog, never shrinks it, until its client area holds what its controls need.
    void growToContents();
    void end(int code);

    wxLanguage mLanguageId = wxLANGUAGE_ENGLISH;
    std::string mAppFolder;
    bool mFirstRun;
};
