/*
 * Opens the help dialog and the about box as modeless windows, and opens the manual in the
 * language setting read once when the help dialog is made.
 */
#include "DialogHelp.h"

#include "Language.h"
#include "Opener.h"
#include "wxAbout.h"

#include <wx/config.h>

DialogHelp::DialogHelp(wxWindow* parent, const std::string& appFolder)
    : wxHelp(parent, wxID_ANY, _("Help")), mAppFolder(appFolder)
{
    // With no config object, the language stays empty.
    if (wxConfigBase* config = wxConfigBase::Get())
        mLanguage = config->Read("language", wxEmptyString);
}

void DialogHelp::OnOpenPdfClick(wxCommandEvent&)
{
    qem::openOrShowWhere(this, qem::manualPath(mAppFolder, qem::languageOfSetting(mLanguage)), _("Help"));
}

namespace qem {

DialogHelp* showHelp(wxWindow* parent, const std::string& appFolder)
{
    // Each call makes a new window and returns without waiting for it.
    auto* help = new DialogHelp(parent, appFolder);
    help->CentreOnParent(wxBOTH);
    help->Show();
    return help;
}

wxAbout* showAbout(wxWindow* parent)
{
    auto* about = new wxAbout(parent, wxID_ANY, _("About"));
    about->CentreOnParent(wxBOTH);
    about->Show();
    return about;
}

} // namespace qem
