// The editor frame's Stops page: the stop list with Create, Delete and Rename; the stop's viewpoint (Set,
// Compute, Go to, the markers); where its description page comes from and its editing; the description panel
// and its layout; and the stop's behaviours (a group kept out of the page's layout).

#include "StopsController.h"

#include "Cameras.h"
#include "Connectivity.h"
#include "Cursors.h"
#include "DefaultEngine.h"
#include "DescriptionPanel.h"
#include "DialogYesNo.h"
#include "Env.h"
#include "Exhibition.h"
#include "ExhibitionPath.h"
#include "FileFilters.h"
#include "FrameHTML.h"
#include "FrameOSD.h"
#include "GuardedCall.h"
#include "Manipulation.h"
#include "NameQuestion.h"
#include "PageFiles.h"
#include "PageHost.h"
#include "PageLists.h"
#include "PartEdit.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "SerializerKRD.h"
#include "StartFolder.h"
#include "StopsPage.h"
#include "ToolkitImage.h"
#include "Tours.h"
#include "ViewpointReach.h"
#include "WxQEMCMS.h"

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
void restoreProblem(Ogre::SceneManager* sceneManager, StopViewpoint& viewpoint, const TiXmlElement& written)
{
    scopelet::ProblemPtr problem;
    qem::engineFailure([&] { problem = scopelet::readProblem(sceneManager, &written); });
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

StopsController::StopsController(WxQEMCMS& form, RenderWx& view, RenderGraph& graph, PageHost& host,
                                 qem::RuntimeState& runtime)
    : mForm(form), mView(view), mGraph(graph), mHost(host), mRuntime(runtime)
{
    mForm.m_listStops->Bind(wxEVT_LISTBOX, &StopsController::onListSelected, this);
    mForm.m_listStops->Bind(wxEVT_LISTBOX_DCLICK, &StopsController::onGoTo, this);
    mForm.m_buttonCreateStop->Bind(wxEVT_BUTTON, &StopsController::onCreate, this);
    mForm.m_buttonDeleteStop->Bind(wxEVT_BUTTON, &StopsController::onDelete, this);
    mForm.m_buttonRenameStop->Bind(wxEVT_BUTTON, &StopsController::onRename, this);
    mForm.m_buttonSet->Bind(wxEVT_BUTTON, &StopsController::onSet, this);
    mForm.m_buttonCompute->Bind(wxEVT_BUTTON, &StopsController::onCompute, this);
    mForm.m_buttonGoTo->Bind(wxEVT_BUTTON, &StopsController::onGoTo, this);
    mForm.m_checkShowCameras->Bind(wxEVT_CHECKBOX, &StopsController::onShowCameras, this);
    mForm.m_choiceSource->Bind(wxEVT_CHOICE, &StopsController::onSource, this);
    // The toolkit turns the box's choice with the wheel, which only passes over it on the way down the page:
    // a new source asks for its page at once. The box changes by a click or a key only.
    mForm.m_choiceSource->Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});
    mForm.m_buttonEditDescription->Bind(wxEVT_BUTTON, &StopsController::onEditDescription, this);
    mForm.m_checkShowDisplay->Bind(wxEVT_CHECKBOX, &StopsController::onShowDisplay, this);
    mForm.m_buttonSettings->Bind(wxEVT_BUTTON, &StopsController::onSettings, this);
    // The behaviours' Create makes nothing: a stop's behaviours come from its description's links.
    mForm.m_buttonDeleteBehavior->Bind(wxEVT_BUTTON, &StopsController::onDeleteBehavior, this);

    // The page shows no behaviours: the group is hidden and leaves the page's layout. Its sizer, no longer
    // held by any other, goes with the page.
    mForm.m_sizerBehaviors->ShowItems(false);
    mForm.m_sizerStopDetails->Detach(mForm.m_sizerBehaviors);
    mForm.m_pageStops->Bind(wxEVT_DESTROY, [page = mForm.m_pageStops,
                                            behaviors = mForm.m_sizerBehaviors](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == page)
            delete behaviors;
    });
    mForm.m_pageStops->Layout();
}

// The bindings on the frame's controls go with this handler: it derives from the toolkit's event handler.
StopsController::~StopsController() = default;

Exhibition* StopsController::exhibition() const
{
    return mHost.openExhibition();
}

Stop* StopsController::selected() const
{
    if (!exhibition() || mForm.m_listStops->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return exhibition()->findStop(qem::fromWx(mForm.m_listStops->GetStringSelection()));
}

void StopsController::pageShown()
{
    Exhibition* open = exhibition();
    mForm.m_buttonCompute->Enable(open && !open->getItems().getItems().empty());
    if (!open)
        return;
    open->getStops().showMarkers(mForm.m_checkShowCameras->GetValue());
    Stop* stop = selected();
    if (stop && mForm.m_listStops->GetSelection() > 0) {
        showDescription(stop->getName(), open->getFolder(), &stop->getDescription());
        if (mForm.m_checkShowDisplay->GetValue())
            showDescriptionDisplay(true);
        else
            hideDescriptionDisplay(true);
    } else {
        showDescription("", open->getFolder(), nullptr);
    }
}

void StopsController::pageLeft()
{
    if (Exhibition* open = exhibition())
        open->getStops().showMarkers(false);
}

void StopsController::refreshShowCameras()
{
    wxCommandEvent empty(wxEVT_CHECKBOX, mForm.m_checkShowCameras->GetId());
    empty.SetInt(mForm.m_checkShowCameras->GetValue());
    onShowCameras(empty);
}

void StopsController::stopAdded(const std::string& stop)
{
    refreshShowCameras();
    if (qem::appendSelected(mForm.m_listStops, stop))
        refresh();
}

void StopsController::stopRemoved(const std::string& stop)
{
    if (qem::removeNamed(mForm.m_listStops, stop))
        refresh();
}

void StopsController::stopSelected(const std::string& stop)
{
    if (qem::selectNamed(mForm.m_listStops, stop))
        refresh();
}

void StopsController::stopHovered(Ogre::SceneNode* node)
{
    Exhibition* open = exhibition();
    if (!open)
        return;
    Stop* stop = open->getStops().findByMarker(node);
    highlightStop(stop);
    mView.SetCursor(stop ? qem::handCursor() : qem::standardCursor());
}

void StopsController::onListSelected(wxCommandEvent&)
{
    refresh();
}

void StopsController::refresh()
{
    mForm.m_pageStops->Freeze();
    Stop* stop = selected();
    if (mForm.m_checkShowCameras->GetValue())
        highlightStop(stop);
    const auto showLowerPart = [this](bool shown) {
        mForm.m_sizerStopDetails->Show(mForm.m_sizerStopPosition, shown);
        mForm.m_sizerStopDetails->Show(mForm.m_sizerDescriptionDisplay, shown);
    };
    const std::string folder = exhibition() ? exhibition()->getFolder() : std::string();

    if (!stop) {
        mForm.m_buttonDeleteStop->Disable();
        mForm.m_buttonRenameStop->Disable();
        showLowerPart(false);
        showDescription("", "", nullptr);
    } else if (mForm.m_listStops->GetSelection() == 0) {
        // The entry stop: its page is the menu of tours, which the author does not edit here.
        showThumbnail(*stop);
        showLowerPart(false);
        mForm.m_sizerStopDetails->Show(mForm.m_sizerStopPosition, true);
        showDescription("", folder, nullptr);
        mForm.m_buttonDeleteStop->Disable();
        mForm.m_buttonRenameStop->Disable();
    } else {
        showThumbnail(*stop);
        StopDescription& description = stop->getDescription();
        const bool known = description.source >= StopDescription::SourceOwn &&
                           description.source <= StopDescription::SourceNone;
        mForm.m_choiceSource->SetSelection(known ? description.source : wxNOT_FOUND);
        mForm.m_textDescriptionSource->SetLabelText(wxEmptyString);
        mForm.m_textDescriptionSource->UnsetToolTip();
        switch (description.source) {
        case StopDescription::SourceOwn:
            mForm.m_buttonEditDescription->SetLabel(_("Edit description"));
            mForm.m_buttonEditDescription->Enable();
            break;
        case StopDescription::SourceUrl: {
            const std::string address = description.getFilePath(folder, true, false);
            mForm.m_textDescriptionSource->SetLabelText(qem::toWx(qem::shownAddress(address)));
            mForm.m_textDescriptionSource->SetToolTip(qem::toWx(address));
            mForm.m_buttonEditDescription->SetLabel(_("Edit url"));
            mForm.m_buttonEditDescription->Enable();
            break;
        }
        case StopDescription::SourceChosenFile:
            mForm.m_buttonEditDescription->SetLabel(_("Browse"));
            mForm.m_buttonEditDescription->Enable();
            break;
        default:
            mForm.m_buttonEditDescription->SetLabel(wxEmptyString);
            mForm.m_buttonEditDescription->Disable();
            break;
        }
        showLowerPart(true);
        // With no page there is nothing to edit, and a button without a label that does nothing puzzles.
        mForm.m_buttonEditDescription->Show(mForm.m_buttonEditDescription->IsThisEnabled());
        mForm.m_buttonDeleteStop->Enable();
        mForm.m_buttonRenameStop->Enable();
        fillBehaviors(mForm.m_listBehaviors, stop->getBehaviors());
        showDescription(stop->getName(), folder, &description);
        if (mForm.m_checkShowDisplay->GetValue())
            showDescriptionDisplay(true);
        else
            hideDescriptionDisplay(true);
    }
    mForm.m_pageStops->Layout();
    mForm.m_pageStops->Thaw();
}

void StopsController::showThumbnail(const Stop& stop)
{
    mForm.m_bitmapViewpoint->SetBitmap(qem::fittedBitmap(stop.getViewpoint().getImage(), kThumbnailSize));
}

void StopsController::highlightStop(Stop* stop)
{
    Stop*& highlighted = mRuntime.editing.highlightedStop;
    if (highlighted)
        highlighted->getViewpoint().getMarker()->showBoundingBox(false);
    highlighted = stop;
    if (stop)
        stop->getViewpoint().getMarker()->showBoundingBox(true);
}

void StopsController::onGoTo(wxCommandEvent&)
{
    if (Stop* stop = selected()) {
        const qem::Pose pose = stop->getViewpoint().getPose();
        goToPose(pose.position, false, pose.orientation);
    }
}

std::optional<std::string> StopsController::askName(const wxString& message, const std::string& current)
{
    const qem::NameQuestion asked{message, _("Stop"),
                                  _("The name of the stop has to be unique. Please insert an unique name."),
                                  _("Stop name")};
    return qem::askName(&mForm, asked, qem::toWx(current), current,
                        [&](const std::string& name) { return exhibition()->findStop(name) != nullptr; });
}

void StopsController::onCreate(wxCommandEvent&)
{
    if (!exhibition())
        return;
    const std::optional<std::string> name = askName(_("Insert the name of the Stop"));
    if (!name)
        return;
    qem::guardedCall(&mForm, [&] {
        mView.renderFrame();
        wxBusyCursor busy;
        VolumesHidden hidden(exhibition()->getEnvironment());
        // The stop list reports the new stop, which the page then lists, selects and shows.
        exhibition()->addStop(*name);
    });
}

void StopsController::onDelete(wxCommandEvent&)
{
    Stop* stop = selected();
    if (!stop)
        return;
    const std::string name = stop->getName();
    DialogYesNo question(&mForm, _("Stop"),
                         wxString::Format(_("Do you really want to remove the stop '%s'?"), qem::toWx(name)));
    if (question.ShowModal() != wxYES)
        return;
    mView.renderFrame();
    const qem::StopUse use = qem::findStopUse(exhibition()->getTours(), name);
    if (use != qem::StopUse::None) {
        wxMessageBox(refusalText(use, name), _("Remove Stop"), wxOK | wxICON_EXCLAMATION, &mForm);
        return;
    }
    qem::guardedCall(&mForm, [&] {
        highlightStop(nullptr);
        exhibition()->removeStop(name);
        mHost.saveExhibition();
    });
}

void StopsController::onRename(wxCommandEvent&)
{
    Stop* stop = selected();
    if (!stop)
        return;
    const std::optional<std::string> name = askName(_("Insert the new name of the Stop"), stop->getName());
    if (!name || *name == stop->getName())
        return;
    // The document renames the stop with the conditions and actions that name it; the folder keeps its name.
    const int index = mForm.m_listStops->GetSelection();
    if (qem::guardedCall(&mForm, [&] { exhibition()->renameStop(stop->getName(), *name); }) &&
        stop->getName() == *name) {
        mForm.m_listStops->SetString(static_cast<unsigned>(index), qem::toWx(*name));
        mHost.showRenamed();
    }
}

void StopsController::showRenamed()
{
    // The panel's title is the selected stop's name, and the behaviours name items and stops. The panel is
    // shown again only where it is on show, on the Stops page.
    if (mForm.m_notebook->GetSelection() == WxQEMCMS::PageStops)
        refresh();
    else if (Stop* stop = selected())
        fillBehaviors(mForm.m_listBehaviors, stop->getBehaviors());
}

void StopsController::onSet(wxCommandEvent&)
{
    Stop* stop = selected();
    if (!stop)
        return;
    // The document counts the new pose or picture as a change.
    qem::guardedCall(&mForm, [&] { takeViewpoint(*stop, qem::currentView().pose); });
    showViewpoint(*stop);
}

void StopsController::takeViewpoint(Stop& stop, const qem::Pose& pose)
{
    wxBusyCursor busy;
    {
        VolumesHidden hidden(exhibition()->getEnvironment());
        mView.renderFrame();
        exhibition()->setViewpoint(stop, pose);
    }
    tellReach(stop);
}

void StopsController::tellReach(const Stop& stop)
{
    wxString why;
    const wxString name = qem::toWx(stop.getName());
    switch (qem::viewpointReach(*exhibition(), stop)) {
    case qem::Reach::Reached:
        return;
    case qem::Reach::InsideSomething:
        why =
            wxString::Format(_("The viewpoint of the stop '%s' lies inside something of the scene, or closer "
                               "to it than a visitor's width."),
                             name);
        break;
    case qem::Reach::OutsideCells:
        why = wxString::Format(
            _("The viewpoint of the stop '%s' lies outside every room a visitor walks in."), name);
        break;
    case qem::Reach::CutOff:
        why = wxString::Format(_("The viewpoint of the stop '%s' lies behind a wall, where a visitor cannot "
                                 "walk."),
                               name);
        break;
    case qem::Reach::NoWay:
        why = wxString::Format(
            _("No way a visitor can walk leads from the entry stop to the viewpoint of the stop '%s'."),
            name);
        break;
    }
    wxMessageBox(why + "\n" +
                     _("A visitor cannot be carried there and is taken there at once. To keep the visitor's "
                       "walk, set the viewpoint where a visitor can stand."),
                 _("Stop"), wxOK | wxICON_WARNING, &mForm);
}

void StopsController::showViewpoint(const Stop& stop)
{
    showThumbnail(stop);
    mGraph.refreshThumbnails();
}

void StopsController::onCompute(wxCommandEvent&)
{
    Stop* stop = selected();
    if (!stop)
        return;
    const qem::ViewPose before = qem::currentView();
    const bool panelShown = mRuntime.description.descriptionShown;
    if (panelShown)
        hideDescriptionDisplay(true);
    StopViewpoint& viewpoint = stop->getViewpoint();
    bool taken = false;
    // One edit of the stop, whose problem the dialogs edit: the author's answer keeps or undoes it.
    qem::editPart(
        &mForm, exhibition(), [stop] { return stop->toXml(); },
        [&] {
            const std::unique_ptr<TiXmlElement> problemBefore(SerializerKRD::GET_XML(viewpoint.getProblem()));
            if (const std::optional<qem::ViewPose> computed = mHost.computeViewpoint(*stop)) {
                DialogYesNo question(
                    &mForm, _("Stop"),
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
            restoreProblem(mRuntime.sceneManager, viewpoint, *problemBefore);
        });
    if (taken)
        showViewpoint(*stop);
    if (panelShown && !mRuntime.description.descriptionShown)
        showDescriptionDisplay(true);
}

void StopsController::onShowCameras(wxCommandEvent&)
{
    const bool ticked = mForm.m_checkShowCameras->GetValue();
    if (exhibition())
        exhibition()->getStops().showMarkers(ticked &&
                                             mForm.m_notebook->GetSelection() == WxQEMCMS::PageStops);
    if (!ticked)
        highlightStop(nullptr);
}

void StopsController::onSource(wxCommandEvent&)
{
    Stop* stop = selected();
    if (!stop)
        return;
    StopDescription& description = stop->getDescription();
    const int chosen = mForm.m_choiceSource->GetSelection();
    if (chosen != description.source) {
        qem::editPart(
            &mForm, exhibition(), [stop] { return stop->toXml(); },
            [&] {
                // The page's files, in the stop's folder, are written at once through the exhibition: a
                // discard puts them back.
                switch (chosen) {
                case StopDescription::SourceOwn:
                    if (description.setOwnFile(*exhibition(), stop->getFolder()))
                        openDescriptionEditor(*stop);
                    break;
                case StopDescription::SourceUrl:
                    askAddress(&mForm, description, wxEmptyString);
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
    refresh();
}

void StopsController::onEditDescription(wxCommandEvent&)
{
    Stop* stop = selected();
    if (!stop)
        return;
    StopDescription& description = stop->getDescription();
    qem::editPart(
        &mForm, exhibition(), [stop] { return stop->toXml(); },
        [&] {
            switch (description.source) {
            case StopDescription::SourceOwn:
                openDescriptionEditor(*stop);
                break;
            case StopDescription::SourceUrl:
                askAddress(&mForm, description,
                           qem::toWx(description.getFilePath(exhibition()->getFolder(), true, false)));
                break;
            case StopDescription::SourceChosenFile:
                chooseDescriptionFile(*stop);
                break;
            default:
                break;
            }
        });
    refresh();
}

void StopsController::openDescriptionEditor(Stop& stop)
{
    // The editor shows itself, keeps the other windows disabled while it is open and destroys itself on
    // close: the page keeps no pointer to it. Each save writes the page's links into the stop's behaviours.
    auto* editor = new FrameHTML(&mForm, *exhibition(), &stop);
    // The page's own files are written by the save itself, and wait in the stop's folder for the
    // exhibition's save (a discard puts them back): every save of the page is a change of the exhibition.
    editor->onSaved = [this] { qem::noteChange(exhibition()); };
}

bool StopsController::chooseDescriptionFile(Stop& stop)
{
    wxFileDialog dialog(&mForm, _("Select the HTML file"), qem::startFolder(), wxEmptyString,
                        qem::forms::caselessWildcard(_("HTML file (*.html;*.htm)|*.html;*.htm")), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    qem::rememberChoice(dialog.GetPath(), false);
    const wxFileName chosen(dialog.GetPath());
    const std::string folder = exhibition()->getFolder();
    // The copy replaces the stop's "description" folder whole: only a stop folder inside the exhibition's
    // has one the program may replace. It takes the page and the files the page names, not the rest of the
    // page's folder (a page picked in a home folder must not bring the home folder along).
    const std::optional<std::string> stopFolder = qem::relativeInsideFolder(stop.getFolder());
    const std::string relative = stopFolder ? *stopFolder + "/description" : std::string();
    const qem::PageFiles page = qem::filesOfPage(qem::fromWx(chosen.GetFullPath()));
    qem::WriteFailure failure;
    const std::optional<std::vector<std::string>> notCopied =
        exhibition()->replaceFolder(relative, qem::fromWx(chosen.GetPath()), page.files, nullptr, &failure);
    if (!notCopied) {
        wxString text = wxString::Format(_("The page \"%s\" cannot be copied as the description of the stop "
                                           "\"%s\"."),
                                         chosen.GetFullPath(), qem::toWx(stop.getName()));
        if (failure.error != 0)
            text << "\n" << qem::toWx(qem::writeFailureText(failure, true));
        wxMessageBox(text, _("Description"), wxOK | wxICON_ERROR, &mForm);
        return false;
    }
    stop.getDescription().setFile(folder, relative + "/" + qem::fromWx(chosen.GetFullName()));
    reportMissedFiles(&mForm, page, *notCopied);
    return true;
}

void StopsController::onShowDisplay(wxCommandEvent&)
{
    if (mForm.m_checkShowDisplay->GetValue())
        showDescriptionDisplay(true);
    else
        hideDescriptionDisplay(true);
}

void StopsController::onSettings(wxCommandEvent&)
{
    if (Stop* stop = selected())
        qem::editPart(
            &mForm, exhibition(), [stop] { return stop->toXml(); },
            [&] { FrameOSD settings(&mForm, &stop->getDescription(), mView.getRenderWindow()); });
}

void StopsController::onDeleteBehavior(wxCommandEvent&)
{
    Stop* stop = selected();
    const int index = mForm.m_listBehaviors->GetSelection();
    if (!stop || index == wxNOT_FOUND)
        return;
    mForm.m_listBehaviors->SetSelection(wxNOT_FOUND);
    stop->getBehaviors().erase(static_cast<std::size_t>(index));
    qem::noteChange(exhibition());
    // The list follows at once, so that its lines keep matching the behaviours a next Delete removes.
    fillBehaviors(mForm.m_listBehaviors, stop->getBehaviors());
}
