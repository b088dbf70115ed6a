#pragma once

#include "wxHelp.h"

#include <string>

class wxAbout;

/// The help dialog: opens the user manual in the language stored when it was made, and links to the video
/// introduction.
class DialogHelp : public wxHelp
{
public:
    /// `appFolder` ends with the path separator.
    DialogHelp(wxWindow* parent, const std::string& appFolder);

    /// The stored "language" when the dialog was made; empty when there was none.
    const wxString& language() const { return mLanguage; }

protected:
    void OnOpenPdfClick(wxCommandEvent& event) override;

private:
    std::string mAppFolder;
    wxString mLanguage;
};

namespace qem {

/// The Help command: a new help dialog beside `parent`, centred on it and not modal; each command makes
/// another. It goes with its parent.
DialogHelp* showHelp(wxWindow* parent, const std::string& appFolder);

/// The About command: a new about box beside `parent`, centred on it and not modal.
wxAbout* showAbout(wxWindow* parent);

} // namespace qem
