// The editor frame's Stops page: the stop list with Create, Delete and Rename; the stop's viewpoint (Set,
// Compute, Go to, the markers); where its description page comes from and its editing; the description panel
// and its layout; and the stop's behaviours (a group the frame keeps out of the page's layout).

#include "QEMCMS.h"

#include "Cameras.h"
#include "Connectivity.h"
#include "DefaultEngine.h"
#include "DescriptionPanel.h"
#include "DialogVOI.h"
#include "DialogYesNo.h"
#include "Env.h"
#include "Exhibition.h"
#include "FileFilters.h"
#include "ExhibitionPath.h"
#include "FolderOperations.h"
#include "FrameHTML.h"
#include "FrameOSD.h"
#include "GuardedCall.h"
#include "NameQuestion.h"
#include "PageFiles.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "SerializerKRD.h"
#include "StartFolder.h"
#include "StopsPage.h"
#include "ToolkitImage.h"
#include "Tours.h"

#include <OgreSceneNode.h>
#include <tinyxml.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <utility>
#include <vector>

namespace {

/// The size of a stop's thumbnail, as the viewpoint renders it and the page shows it.
const wxSize kThumbnailSize(128, 96);

/// While it lives, the environment structure's cell volumes are hidden when they were shown (so that
/// renderings made meanwhile leave them out); then they are shown again.
class VolumesHidden
{
public:
    explicit VolumesHidden(Env* environment)
        : mEnvironment(environment && environment->getStructure() && environment->structureShown ? environment
                                                                                                 : nullptr)
    {
        if (!mEnvironment)
            return;
        mEnvironment->structureShown = false;
        mEnvironment->getStructure()->showVolumes(false);
    }
    ~VolumesHidden()
    {
        if (!mEnvironment)
            return;
        mEnvironment->structureShown = true;
        if (Connectivity* structure = mEnvironment->getStructure())
            structure->showVolumes(true);
    }
    VolumesHidden(const VolumesHidden&) = delete;
    VolumesHidden& operator=(const VolumesHidden&) = delete;

private:
    Env* mEnvironment;
};

void fillBehaviors(wxListBox* list, const BehaviorList& behaviors)
{
    list->Clear();
    for (const std::string& line : behaviors.describe())
        list->Append(qem::toWx(line));
}

/// The text-entry dialog of the page's questions: OK and Cancel, centred.
std::optional<std::string> askText(wxWindow* parent, const wxString& message, const wxString& caption,
                                   const wxString& value)
{
    wxTextEntryDialog dialog(parent, message, caption, value, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return qem::fromWx(dialog.GetValue());
}

/// Asks for the description's address, offering `offered`; OK stores the text as it is.
void askAddress(wxWindow* parent, StopDescription& description, const wxString& offered)
{
    if (const std::optional<std::string> address =
            askText(parent, _("Insert the url of the description"), _("Description"), offered))
        description.setUrl(*address);
}

wxString refusalText(qem::StopUse use, const std::string& stop)
{
    const wxString name = qem::toWx(stop);
    switch (use) {
    case qem::StopUse::InTour:
        return wxString::Format(
            _("It is not possible to remove the stop '%s' since it is used in one or more "
              "tours."),
            name);
    case qem::StopUse::InCondition:
        return wxString::Format(
            _("It is not possible to remove the stop '%s' since it is used in one or more "
              "tour conditions."),
            name);
    case qem::StopUse::InAction:
        return wxString::Format(
            _("It is not possible to remove the stop '%s' since it is used in one or more "
              "tour actions."),
            name);
    case qem::StopUse::None:
        break;
    }
    return wxString();
}

/// Puts the problem written in `written` (as the engine writes it) back in the viewpoint's problem's place.
/// Its targets are entities of the scene as it stands: a problem that no longer reads leaves the one there.
void restoreProblem(StopViewpoint& viewpoint, const TiXmlElement& written)
{
    scopelet::ProblemPtr problem;
    qem::engineFailure([&] { problem = scopelet::readProblem(qem::runtime().sceneManager, &written); });
    if (problem)
        viewpoint.replaceProblem(std::move(problem));
}

/// Tells the author which files a chosen page names did not come with it, and why; nothing when all did.
void reportMissedFiles(wxWindow* parent, const qem::PageFiles& page,
                       const std::vector<std::string>& notCopied)
{
    const std::string lines = qem::missedFilesText(page.files.front(), page.missed, notCopied);
    if (lines.empty())
        return;
    wxMessageBox(_("The page has been copied without these files it names:") + qem::toWx(lines),
                 _("Description"), wxOK | wxICON_WARNING, parent);
}

} // namespace

void QEMCMS::OnStopListSelected(wxCommandEvent&)
{
    m_pageStops->Freeze();
    Stop* stop = selectedStop();
    if (m_checkShowCameras->GetValue())
        highlightStop(stop);
    const auto showLowerPart = [this](bool shown) {
        m_sizerStopDetails->Show(m_sizerStopPosition, shown);
        m_sizerStopDetails->Show(m_sizerDescriptionDisplay, shown);
    };
    const std::string folder = exhibition ? exhibition->getFolder() : std::string();

    if (!stop) {
        m_buttonDeleteStop->Disable();
        m_buttonRenameStop->Disable();
        showLowerPart(false);
        showDescription("", "", nullptr);
    } else if (m_listStops->GetSelection() == 0) {
        // The entry stop: its page is the menu of tours, which the author does not edit here.
        showThumbnail(*stop);
        showLowerPart(false);
        m_sizerStopDetails->Show(m_sizerStopPosition, true);
        showDescription("", folder, nullptr);
        m_buttonDeleteStop->Disable();
        m_buttonRenameStop->Disable();
    } else {
        showThumbnail(*stop);
        StopDescription& description = stop->getDescription();
        const bool known = description.source >= StopDescription::SourceOwn &&
                           description.source <= StopDescription::SourceNone;
        m_choiceSource->SetSelection(known ? description.source : wxNOT_FOUND);
        m_textDescriptionSource->SetLabelText(wxEmptyString);
        m_textDescriptionSource->UnsetToolTip();
        switch (description.source) {
        case StopDescription::SourceOwn:
            m_buttonEditDescription->SetLabel(_("Edit description"));
            m_buttonEditDescription->Enable();
            break;
        case StopDescription::SourceUrl: {
            const std::string address = description.getFilePath(folder, true, false);
            m_textDescriptionSource->SetLabelText(qem::toWx(qem::shownAddress(address)));
            m_textDescriptionSource->SetToolTip(qem::toWx(address));
            m_buttonEditDescription->SetLabel(_("Edit url"));
            m_buttonEditDescription->Enable();
            break;
        }
        case StopDescription::SourceChosenFile:
            m_buttonEditDescription->SetLabel(_("Browse"));
            m_buttonEditDescription->Enable();
            break;
        default:
            m_buttonEditDescription->SetLabel(wxEmptyString);
            m_buttonEditDescription->Disable();
            break;
        }
        showLowerPart(true);
        // With no page there is nothing to edit, and a button without a label that does nothing puzzles.
        m_buttonEditDescription->Show(m_buttonEditDescription->IsThisEnabled());
        m_buttonDeleteStop->Enable();
        m_buttonRenameStop->Enable();
        fillBehaviors(m_listBehaviors, stop->getBehaviors());
        showDescription(stop->getName(), folder, &description);
        if (m_checkShowDisplay->GetValue())
            showDescriptionDisplay(true);
        else
            hideDescriptionDisplay(true);
    }
    m_pageStops->Layout();
    m_pageStops->Thaw();
}

void QEMCMS::showThumbnail(const Stop& stop)
{
    m_bitmapViewpoint->SetBitmap(qem::fittedBitmap(stop.getViewpoint().getImage(), kThumbnailSize));
}

void QEMCMS::highlightStop(Stop* stop)
{
    Stop*& highlighted = qem::runtime().editing.highlightedStop;
    if (highlighted)
        highlighted->getViewpoint().getMarker()->showBoundingBox(false);
    highlighted = stop;
    if (stop)
        stop->getViewpoint().getMarker()->showBoundingBox(true);
}

void QEMCMS::OnGoToStop(wxCommandEvent&)
{
    if (Stop* stop = selectedStop()) {
        const qem::Pose pose = stop->getViewpoint().getPose();
        goToPose(pose.position, false, pose.orientation);
    }
}

std::optional<std::string> QEMCMS::askStopName(const wxString& message, const std::string& current)
{
    const qem::NameQuestion asked{message, _("Stop"),
                                  _("The name of the stop has to be unique. Please insert an unique name."),
                                  _("Stop name")};
    return qem::askName(this, asked, qem::toWx(current), current,
                        [&](const std::string& name) { return exhibition->findStop(name) != nullptr; });
}

void QEMCMS::OnCreateStopClick(wxCommandEvent&)
{
    if (!exhibition)
        return;
    const std::optional<std::string> name = askStopName(_("Insert the name of the Stop"));
    if (!name)
        return;
    qem::guardedCall(this, [&] {
        renderView->renderFrame();
        wxBusyCursor busy;
        VolumesHidden hidden(exhibition->getEnvironment());
        // The stop list reports the new stop, which the page then lists, selects and shows.
        exhibition->addStop(*name);
    });
}

void QEMCMS::OnDeleteStopClick(wxCommandEvent&)
{
    Stop* stop = selectedStop();
    if (!stop)
        return;
    const std::string name = stop->getName();
    DialogYesNo question(this, _("Stop"),
                         wxString::Format(_("Do you really want to remove the stop '%s'?"), qem::toWx(name)));
    if (question.ShowModal() != wxYES)
        return;
    renderView->renderFrame();
    const qem::StopUse use = qem::findStopUse(exhibition->getTours(), name);
    if (use != qem::StopUse::None) {
        wxMessageBox(refusalText(use, name), _("Remove Stop"), wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    qem::guardedCall(this, [&] {
        highlightStop(nullptr);
        exhibition->removeStop(name);
        saveExhibition();
    });
}

void QEMCMS::OnRenameStopClick(wxCommandEvent&)
{
    Stop* stop = selectedStop();
    if (!stop)
        return;
    const std::optional<std::string> name =
        askStopName(_("Insert the new name of the Stop"), stop->getName());
    if (!name || *name == stop->getName())
        return;
    // The document renames the stop with the conditions and actions that name it; the folder keeps its name.
    const int index = m_listStops->GetSelection();
    if (qem::guardedCall(this, [&] { exhibition->renameStop(stop->getName(), *name); }) &&
        stop->getName() == *name) {
        m_listStops->SetString(static_cast<unsigned>(index), qem::toWx(*name));
        showRenamed();
    }
}

void QEMCMS::showRenamed()
{
    // The Stops page: the panel's title is the selected stop's name, and the behaviours name items and stops.
    // The panel is shown again only where it is on show, on the Stops page.
    if (m_notebook->GetSelection() == PageStops)
        refreshStops();
    else if (Stop* stop = selectedStop())
        fillBehaviors(m_listBehaviors, stop->getBehaviors());
    // The Tours page: the selected tour's stops, the selected one's conditions and the graph's names and
    // labels, which it reads as it draws.
    if (Tour* tour = selectedTour()) {
        const std::vector<std::string> names = tour->getStopNames();
        for (unsigned i = 0; i < names.size() && i < m_listTourStops->GetCount(); ++i)
            m_listTourStops->SetString(i, qem::toWx(names[i]));
    }
    refreshTourStops();
    tourGraph->Refresh();
}

void QEMCMS::OnSetClick(wxCommandEvent&)
{
    Stop* stop = selectedStop();
    if (!stop)
        return;
    editPart([stop] { return stop->toXml(); }, [&] { takeViewpoint(*stop, qem::currentView().pose); });
    showViewpoint(*stop);
}

void QEMCMS::takeViewpoint(Stop& stop, const qem::Pose& pose)
{
    wxBusyCursor busy;
    {
        VolumesHidden hidden(exhibition->getEnvironment());
        renderView->renderFrame();
        stop.getViewpoint().setPose(exhibition->getFolder(), pose);
    }
    // The entry stop's height bounds the automatic structure: it is made again at the next save.
    Env* environment = exhibition->getEnvironment();
    if (&stop == exhibition->getEntryStop() && environment && !environment->structureDefined)
        environment->structureOutdated = true;
}

void QEMCMS::showViewpoint(const Stop& stop)
{
    showThumbnail(stop);
    tourGraph->refreshThumbnails();
}

void QEMCMS::OnComputeClick(wxCommandEvent&)
{
    Stop* stop = selectedStop();
    if (!stop)
        return;
    computedView.reset();
    const qem::ViewPose before = qem::currentView();
    const bool panelShown = qem::runtime().description.descriptionShown;
    if (panelShown)
        hideDescriptionDisplay(true);
    StopViewpoint& viewpoint = stop->getViewpoint();
    bool taken = false;
    // One edit of the stop, whose problem the dialogs edit: the author's answer keeps or undoes it.
    editPart(
        [stop] { return stop->toXml(); },
        [&] {
            const std::unique_ptr<TiXmlElement> problemBefore(SerializerKRD::GET_XML(viewpoint.getProblem()));
            runViewpointDialog(*stop);
            if (const std::optional<qem::ViewPose> computed = std::exchange(computedView, std::nullopt)) {
                DialogYesNo question(
                    this, _("Stop"),
                    wxString::Format(_("Do you want to use the computed camera for the '%s' stop?"),
                                     qem::toWx(stop->getName())));
                if (question.ShowModal() == wxYES) {
                    // The stop takes the computed pose itself, and the view arrives there at once,
                    // wherever its travel had got to.
                    qem::jumpToView(*computed);
                    viewpoint.keepProblem();
                    takeViewpoint(*stop, computed->pose);
                    taken = true;
                    return;
                }
                qem::jumpToView(before);
            } else if (viewpoint.problemFailure().empty()) {
                // Closed without a camera: what the dialog did to the problem stays, to be computed later.
                return;
            }
            // No leaves the stop as it was, its problem included; a stored problem that could not be read
            // stays too until a computed camera is taken.
            restoreProblem(viewpoint, *problemBefore);
        });
    if (taken)
        showViewpoint(*stop);
    if (panelShown && !qem::runtime().description.descriptionShown)
        showDescriptionDisplay(true);
}

void QEMCMS::runViewpointDialog(Stop& stop)
{
    if (viewpointDialogStandIn)
        viewpointDialogStandIn(stop);
    else if (expertMode)
        runExpertComputation(stop);
    else
        runStopViewpointDialog(stop);
}

void QEMCMS::runStopViewpointDialog(Stop& stop)
{
    qem::runStopViewpointDialog(this, exhibition.get(), stop.getViewpoint().getProblem(), this);
}

void QEMCMS::OnShowCamerasCheck(wxCommandEvent&)
{
    const bool ticked = m_checkShowCameras->GetValue();
    if (exhibition)
        exhibition->getStops().showMarkers(ticked && m_notebook->GetSelection() == PageStops);
    if (!ticked)
        highlightStop(nullptr);
}

void QEMCMS::OnSourceChoice(wxCommandEvent&)
{
    Stop* stop = selectedStop();
    if (!stop)
        return;
    StopDescription& description = stop->getDescription();
    const int chosen = m_choiceSource->GetSelection();
    if (chosen != description.source) {
        editPart([stop] { return stop->toXml(); },
                 [&] {
                     switch (chosen) {
                     case StopDescription::SourceOwn:
                         if (description.setOwnFile(exhibition->getFolder(), stop->getFolder()))
                             openDescriptionEditor(*stop);
                         break;
                     case StopDescription::SourceUrl:
                         askAddress(this, description, wxEmptyString);
                         break;
                     case StopDescription::SourceChosenFile:
                         chooseDescriptionFile(*stop);
                         break;
                     case StopDescription::SourceNone:
                         description.setNone();
                         break;
                     default:
                         break;
                     }
                 });
    }
    // A cancelled choice shows the source in force again.
    wxCommandEvent empty;
    OnStopListSelected(empty);
}

void QEMCMS::OnEditDescriptionClick(wxCommandEvent&)
{
    Stop* stop = selectedStop();
    if (!stop)
        return;
    StopDescription& description = stop->getDescription();
    editPart([stop] { return stop->toXml(); },
             [&] {
                 switch (description.source) {
                 case StopDescription::SourceOwn:
                     openDescriptionEditor(*stop);
                     break;
                 case StopDescription::SourceUrl:
                     askAddress(this, description,
                                qem::toWx(description.getFilePath(exhibition->getFolder(), true, false)));
                     break;
                 case StopDescription::SourceChosenFile:
                     chooseDescriptionFile(*stop);
                     break;
                 default:
                     break;
                 }
             });
    wxCommandEvent empty;
    OnStopListSelected(empty);
}

void QEMCMS::openDescriptionEditor(Stop& stop)
{
    // The editor shows itself, keeps the other windows disabled while it is open and destroys itself on
    // close: the page keeps no pointer to it. Each save writes the page's links into the stop's behaviours.
    auto* editor = new FrameHTML(this, exhibition->getFolder(), &stop);
    // The page's own files are written by the save itself; the document changes only with the behaviours
    // its links make.
    editor->onSaved = [this, &stop, written = Exhibition::partText(stop.toXml())]() mutable {
        std::string now = Exhibition::partText(stop.toXml());
        if (now != written) {
            written = std::move(now);
            documentChanged();
        }
    };
}

bool QEMCMS::chooseDescriptionFile(Stop& stop)
{
    wxFileDialog dialog(this, _("Select the HTML file"), qem::startFolder(), wxEmptyString,
                        qem::forms::caselessWildcard(_("HTML file (*.html;*.htm)|*.html;*.htm")), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    qem::rememberChoice(dialog.GetPath(), false);
    const wxFileName chosen(dialog.GetPath());
    const std::string folder = exhibition->getFolder();
    // The copy replaces the stop's "description" folder whole: only a stop folder inside the exhibition's
    // has one the program may replace. It takes the page and the files the page names, not the rest of the
    // page's folder (a page picked in a home folder must not bring the home folder along).
    const std::optional<std::string> stopFolder = qem::relativeInsideFolder(stop.getFolder());
    const std::string relative = stopFolder ? *stopFolder + "/description" : std::string();
    const std::optional<std::string> target = qem::pathInsideFolder(folder, relative);
    const qem::PageFiles page = qem::filesOfPage(qem::fromWx(chosen.GetFullPath()));
    const std::optional<std::vector<std::string>> notCopied =
        target ? replaceFolderByFiles(qem::fromWx(chosen.GetPath()), page.files, *target) : std::nullopt;
    if (!notCopied) {
        wxMessageBox(wxString::Format(_("The page \"%s\" cannot be copied as the description of the stop "
                                        "\"%s\"."),
                                      chosen.GetFullPath(), qem::toWx(stop.getName())),
                     _("Description"), wxOK | wxICON_ERROR, this);
        return false;
    }
    stop.getDescription().setFile(folder, relative + "/" + qem::fromWx(chosen.GetFullName()));
    reportMissedFiles(this, page, *notCopied);
    return true;
}

void QEMCMS::OnShowDisplayCheck(wxCommandEvent&)
{
    if (m_checkShowDisplay->GetValue())
        showDescriptionDisplay(true);
    else
        hideDescriptionDisplay(true);
}

void QEMCMS::OnSettingsClick(wxCommandEvent&)
{
    if (Stop* stop = selectedStop())
        editPart([stop] { return stop->toXml(); },
                 [&] { FrameOSD settings(this, &stop->getDescription(), renderView->getRenderWindow()); });
}

void QEMCMS::OnCreateBehaviorClick(wxCommandEvent&)
{
    // A stop's behaviours come from its description's links (the description editor); this button, kept out
    // of the page's layout, makes none.
}

void QEMCMS::OnDeleteBehaviorClick(wxCommandEvent&)
{
    Stop* stop = selectedStop();
    const int index = m_listBehaviors->GetSelection();
    if (!stop || index == wxNOT_FOUND)
        return;
    m_listBehaviors->SetSelection(wxNOT_FOUND);
    stop->getBehaviors().erase(static_cast<std::size_t>(index));
    documentChanged();
    // The list follows at once, so that its lines keep matching the behaviours a next Delete removes.
    fillBehaviors(m_listBehaviors, stop->getBehaviors());
}
