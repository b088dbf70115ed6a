#include "Wizard.h"

#include "DialogYesNo.h"
#include "ErrorReport.h"
#include "ExhibitionPath.h"
#include "FileFilters.h"
#include "FolderOperations.h"
#include "FormKit.h"
#include "NameCheck.h"
#include "StartFolder.h"
#include "wPanelDefineName.h"
#include "wPanelMain.h"
#include "wPanelSelectEnvironment.h"
#include "wPanelSelectFolder.h"

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <stdexcept>
#include <utility>

namespace {

/// A refusal on a wizard page: the page stays, and the message says why.
void refuse(wxWindow* page, const wxString& message)
{
    wxMessageBox(message, _("Not allowed"), wxOK | wxICON_EXCLAMATION, page);
}

/// Whether a folder holds an exhibition: its document lies in it.
bool holdsExhibition(const wxString& folder)
{
    return wxDir(folder).HasFiles(wxT("*.qem"));
}

} // namespace

template <class Panel>
PanelPage<Panel>::PanelPage(Wizard* wizard, wxWizardPage* previous)
    : wxWizardPage(wizard), mWizard(*wizard), mPrevious(previous)
{
    // The panel fills the page, in a vertical box without border.
    panel = new Panel(this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(panel, 1, wxEXPAND, 0);
    SetSizer(column);
    Bind(wxEVT_WIZARD_PAGE_CHANGING, [this](wxWizardEvent& event) { leaving(event); });
}

PageMain::PageMain(Wizard* wizard, ListenerLoader* loader) : PanelPage(wizard, nullptr), mLoader(loader)
{
}

wxWizardPage* PageMain::GetNext() const
{
    return panel->m_radioOptions->GetSelection() == wPanelMain::OptionCreate ? mCreatePage : mLoadPage;
}

void PageMain::setBranches(wxWizardPage* load, wxWizardPage* create)
{
    mLoadPage = load;
    mCreatePage = create;
}

void PageMain::leaving(wxWizardEvent& event)
{
    if (panel->m_radioOptions->GetSelection() == wPanelMain::OptionCreate)
        return;
    // Choosing the document ends the wizard, so the page that would follow is never shown: the change is
    // refused either way, and the wizard closes itself when a document was chosen.
    event.Veto();
    wxFileDialog open(panel, _("Select the exhibition file"), qem::startFolder(), wxEmptyString,
                      qem::forms::exhibitionWildcard(), wxFD_OPEN);
    if (open.ShowModal() != wxID_OK)
        return;
    qem::rememberChoice(open.GetPath(), false);
    mWizard.results().file = qem::fromWx(open.GetPath());
    mLoader->exhibitionChosen();
}

PageSelectExhibition::PageSelectExhibition(Wizard* wizard) : wxWizardPage(wizard)
{
}

PageSelectFolder::PageSelectFolder(Wizard* wizard, wxWizardPage* previous) : PanelPage(wizard, previous)
{
}

void PageSelectFolder::leaving(wxWizardEvent& event)
{
    if (!event.GetDirection())
        return;
    // The picker hands out whatever was typed in its field, so the folder's existence is checked here.
    const wxString folder = panel->m_pickerFolder->GetPath();
    if (folder.empty() || !wxDirExists(folder)) {
        refuse(this, _("You have to specify a valid folder for the virtual exhibition"));
        event.Veto();
        return;
    }
    mWizard.results().folder = qem::fromWx(folder);
    qem::rememberChoice(folder, true);
}

PageDefineName::PageDefineName(Wizard* wizard, wxWizardPage* previous) : PanelPage(wizard, previous)
{
}

void PageDefineName::leaving(wxWizardEvent& event)
{
    if (!event.GetDirection())
        return;
    const wxString name = panel->m_textName->GetValue();
    // The name becomes a folder below the chosen one, which an overwrite empties: ".", ".." or a name with a
    // separator would point that at the chosen folder itself, its parent or anywhere else.
    if (!qem::isValidName(qem::fromWx(name))) {
        refuse(this, _("You have to specify a valid name for the virtual exhibition"));
        event.Veto();
        return;
    }
    wxFileName target = wxFileName::DirName(qem::toWx(mWizard.results().folder));
    target.AppendDir(name);
    const wxString targetFolder = target.GetPath();
    if (wxDirExists(targetFolder)) {
        // The exhibition open in the editor stays whole while it is open: neither its folder, nor one that
        // holds it, nor one inside it is offered for overwriting.
        const std::string& open = mWizard.openFolder();
        const std::string folder = qem::fromWx(targetFolder);
        if (!open.empty() && (qem::isSameOrInside(folder, open) || qem::isSameOrInside(open, folder))) {
            refuse(this, holdsExhibition(targetFolder)
                             ? wxString::Format(_("The virtual exhibition '%s' cannot be overwritten: the "
                                                  "exhibition open in the editor is in its folder, or holds "
                                                  "it. Specify a different virtual exhibition name."),
                                                name)
                             : wxString::Format(_("The folder '%s' cannot be overwritten: the exhibition "
                                                  "open in the editor is in it, or holds it. Specify a "
                                                  "different virtual exhibition name."),
                                                name));
            event.Veto();
            return;
        }
        DialogYesNo question(
            this, _("Not allowed"),
            holdsExhibition(targetFolder)
                ? _("The virtual exhibition '") + name +
                      _("' already exists in the specified path. Do you want to overwrite the previous "
                        "virtual exhibition ?")
                : wxString::Format(_("The folder '%s' already exists in the specified path. Do you want to "
                                     "replace it, with everything in it, by the new virtual exhibition ?"),
                                   name));
        if (question.ShowModal() != wxYES) {
            refuse(this, _("Specify a different virtual exhibition name."));
            event.Veto();
            return;
        }
        // Nothing is removed here: the editor replaces the old exhibition only once the new one stands
        // (Finish), so that Cancel or Back leave it as it is.
    }
    mWizard.results().name = qem::fromWx(name);
}

PageSelectEnvironment::PageSelectEnvironment(Wizard* wizard, wxWizardPage* previous)
    : PanelPage(wizard, previous)
{
}

void PageSelectEnvironment::leaving(wxWizardEvent& event)
{
    if (!event.GetDirection()) {
        mWizard.results().environment.clear();
        return;
    }
    const wxString environment = panel->m_pickerEnvironment->GetPath();
    if (environment.empty() || !wxFileExists(environment)) {
        refuse(this, _("You have to specify a valid file for the environment"));
        event.Veto();
        return;
    }
    mWizard.results().environment = qem::fromWx(environment);
    qem::rememberChoice(environment, false);
}

Wizard::Wizard(wxWindow* parent, Listener* listener, bool createFirst, std::string openFolder)
    : wxWizard(parent, wxID_ANY, _("Wizard: ") + _("QEM Editor"), wxNullBitmap, wxDefaultPosition,
               wxDEFAULT_DIALOG_STYLE),
      mListener(listener), mOpenFolder(std::move(openFolder))
{
    pageMain = new PageMain(this, this);
    pageSelectExhibition = new PageSelectExhibition(this);
    pageSelectFolder = new PageSelectFolder(this, pageMain);
    pageDefineName = new PageDefineName(this, pageSelectFolder);
    pageSelectEnvironment = new PageSelectEnvironment(this, pageDefineName);
    pageMain->setBranches(pageSelectExhibition, pageSelectFolder);
    if (createFirst)
        pageMain->panel->m_radioOptions->SetSelection(wPanelMain::OptionCreate);
    pageSelectFolder->setNext(pageDefineName);
    pageDefineName->setNext(pageSelectEnvironment);

    // Every page with a panel goes into the page area, so that it fits the largest of them whichever branch
    // the first page's choice would walk.
    for (wxWizardPage* page :
         {static_cast<wxWizardPage*>(pageMain), static_cast<wxWizardPage*>(pageSelectFolder),
          static_cast<wxWizardPage*>(pageDefineName), static_cast<wxWizardPage*>(pageSelectEnvironment)})
        GetPageAreaSizer()->Add(page);

    // The pickers' dialogs start where the author last chose something, which a page before may have
    // changed.
    Bind(wxEVT_WIZARD_PAGE_SHOWN, [this](wxWizardEvent& event) {
        if (event.GetPage() == pageSelectFolder)
            pageSelectFolder->panel->m_pickerFolder->SetInitialDirectory(qem::startFolder());
        else if (event.GetPage() == pageSelectEnvironment)
            pageSelectEnvironment->panel->m_pickerEnvironment->SetInitialDirectory(qem::startFolder());
        event.Skip();
    });
    Bind(wxEVT_WIZARD_FINISHED, &Wizard::onFinished, this);
    Bind(wxEVT_WIZARD_CANCEL, &Wizard::onCancel, this);

    RunWizard(pageMain);

    // What ends the wizard for good happens once its modal run is over, so that no window goes away while
    // the wizard's own handlers still run: loading the chosen document, or closing the editor frame.
    if (mLoadChosen && mListener)
        mListener->loadExhibition(mResults.file);
    if (mCloseParent && GetParent())
        GetParent()->Close();
}

Wizard::~Wizard() = default;

void Wizard::exhibitionChosen()
{
    finish();
}

void Wizard::finish()
{
    if (mResults.environment.empty()) {
        mLoadChosen = true;
        EndModal(wxID_OK);
        return;
    }
    if (mListener)
        mListener->createExhibition(mResults.name, mResults.folder, mResults.environment);
}

void Wizard::onFinished(wxWizardEvent&)
{
    finish();
}

void Wizard::onCancel(wxWizardEvent& event)
{
    DialogYesNo question(this, _("Question"), _("Do you really want to close the wizard?"));
    if (question.ShowModal() != wxYES) {
        event.Veto();
        return;
    }
    mCloseParent = true;
}

std::optional<std::string> createAsAsked(const std::string& name, const std::string& folder,
                                         const std::function<void()>& close,
                                         const std::function<bool()>& make,
                                         const std::function<void()>& unmake)
{
    std::string failure;
    {
        qem::ReportCollector reports;
        wxBusyCursor busy;
        // A name the model refuses touches no folder.
        std::optional<qem::FolderReplacement> replaced;
        if (qem::isValidName(name))
            replaced.emplace(qem::joinPath(folder, name));
        bool made = false;
        try {
            if (replaced && !replaced->ready())
                throw std::runtime_error(
                    wxString::Format(_("The folder \"%s\" cannot be made for the new exhibition."),
                                     wxString::FromUTF8(qem::joinPath(folder, name)))
                        .utf8_string());
            close();
            made = make();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (made) {
            if (replaced)
                replaced->keep();
            reports.forward(); // what the new exhibition's making said, now that it stands
            return std::nullopt;
        }
        // What was made goes before its folder is put back.
        unmake();
        failure = reports.text() + (reports.text().empty() || failure.empty() ? "" : "\n") + failure;
    }
    return failure + (failure.empty() ? "" : "\n") +
           wxString::Format(_("The exhibition \"%s\" has not been created."), wxString::FromUTF8(name))
               .utf8_string();
}
