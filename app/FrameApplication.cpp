#include "FrameApplication.h"

#include "FormKit.h"
#include "Language.h"
#include "Opener.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/config.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

/// The dialog's own texts in one language. They are not looked up in the catalogue: the dialog shows the
/// language the user is choosing, before any catalogue is loaded.
struct StartTexts
{
    const char* welcome;
    const char* select;
    const char* manual;
    const char* language;
    const char* message;
    const char* yes;
    const char* noProgram;
};

const StartTexts english = {
    "WELCOME TO QEM",
    "SELECT THE APPLICATION",
    "Manual (PDF)",
    "Select the language",
    "\nSince this is the first time you use QEM, do you want to start with a sample exhibition?\n(you can "
    "always find it in the 'Samples' folder inside the main application folder)",
    "Yes",
    "No program on this computer opens this kind of file. You can open it with a program of your choice; it "
    "is here:",
};

const StartTexts italian = {
    "BENVENUTO IN QEM",
    "SELEZIONA L'APPLICAZIONE",
    "Manuale (PDF)",
    "Seleziona la lingua",
    "\nSiccome questa è la prima volta che usi QEM, vuoi iniziare caricando una semplice esposizione di "
    "esempio?\n(puoi sempre trovarla nella cartella \"Samples\" all'interno della cartella "
    "dell'applicazione)",
    "Sì",
    "Su questo computer nessun programma apre questo tipo di file. Puoi aprirlo con un programma a tua "
    "scelta; si trova qui:",
};

} // namespace

FrameApplication::FrameApplication(const std::string& appFolder, bool firstRun)
    : wxSelectApplication(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(310, 290)),
      mAppFolder(appFolder), mFirstRun(firstRun)
{
    if (mFirstRun) {
        m_buttonViewer->Hide();
        m_buttonEditor->Hide();
    } else {
        m_textMessage->Hide();
        m_buttonYes->Hide();
        m_buttonNo->Hide();
    }
    wxConfigBase* config = wxConfigBase::Get();
    wxString stored;
    const bool italianStored = config && config->Exists("language") && config->Read("language", &stored) &&
                               qem::languageOfSetting(stored) == wxLANGUAGE_ITALIAN;
    m_radioLanguage->SetSelection(italianStored ? 1 : 0);
    applyLanguage();
    // The toolkit records the middle of the screen as the dialog's place but leaves the placing to the window
    // manager, which may put a dialog without a parent in a corner; moving it once it is shown puts it there.
    // The toolkit moves a window only to a place other than the one it recorded, hence the step through 0, 0.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            CallAfter([this] {
                Move(0, 0);
                CentreOnScreen();
            });
    });
    // A window manager's frame becomes known only once the dialog is shown, and takes its room from the size
    // given before: whenever the shown dialog's client area turns out smaller than its controls need, the
    // dialog grows again.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (IsShown())
            CallAfter([this] { growToContents(); });
    });
}

void FrameApplication::saveLanguage()
{
    // A stored language that already reads as the chosen one stays as written.
    wxConfigBase* config = wxConfigBase::Get();
    if (config && (!config->Exists("language") ||
                   qem::languageOfSetting(config->Read("language", wxEmptyString)) != mLanguageId)) {
        config->Write("language", qem::settingOfLanguage(mLanguageId));
        config->Flush();
    }
    qem::makeLocale(mLanguageId, mAppFolder);
}

void FrameApplication::applyLanguage()
{
    Freeze();
    const bool italianChosen = m_radioLanguage->GetSelection() == 1;
    const StartTexts& texts = italianChosen ? italian : english;
    mLanguageId = italianChosen ? wxLANGUAGE_ITALIAN : wxLANGUAGE_ENGLISH;
    SetTitle(wxString::FromUTF8(mFirstRun ? texts.welcome : texts.select));
    m_buttonManual->SetLabel(wxString::FromUTF8(texts.manual));
    m_radioLanguage->SetLabel(wxString::FromUTF8(texts.language));
    m_textMessage->SetLabel(wxString::FromUTF8(texts.message));
    m_textMessage->Wrap(175);
    m_buttonYes->SetLabel(wxString::FromUTF8(texts.yes));
    Thaw();
    // The desktop's font may need more room than the dialog's size gives the wrapped question; the question
    // and the dialog then grow (never shrink) so that every line shows, and the dialog stays in the middle of
    // the screen.
    m_textMessage->InvalidateBestSize();
    m_textMessage->SetMinSize(wxSize(175, std::max(95, m_textMessage->GetBestSize().y)));
    if (IsShown()) {
        growToContents();
        return;
    }
    qem::forms::growToFit(this);
    Layout();
    CentreOnScreen();
}

void FrameApplication::growToContents()
{
    qem::forms::growToFit(this);
    Layout();
}

void FrameApplication::end(int code)
{
    saveLanguage();
    EndModal(code);
}

void FrameApplication::OnClose(wxCloseEvent&)
{
    EndModal(-1);
}

void FrameApplication::OnViewerClick(wxCommandEvent&)
{
    end(0);
}

void FrameApplication::OnEditorClick(wxCommandEvent&)
{
    end(1);
}

void FrameApplication::OnYesClick(wxCommandEvent&)
{
    end(2);
}

void FrameApplication::OnNoClick(wxCommandEvent&)
{
    mFirstRun = false;
    m_textMessage->Hide();
    m_buttonYes->Hide();
    m_buttonNo->Hide();
    m_buttonViewer->Show();
    m_buttonEditor->Show();
    applyLanguage();
}

void FrameApplication::OnLanguageChange(wxCommandEvent&)
{
    applyLanguage();
}

void FrameApplication::OnManualClick(wxCommandEvent&)
{
    const StartTexts& texts = mLanguageId == wxLANGUAGE_ITALIAN ? italian : english;
    qem::openOrShowWhere(this, qem::manualPath(mAppFolder, mLanguageId), m_buttonManual->GetLabel(),
                         wxString::FromUTF8(texts.noProgram));
}
