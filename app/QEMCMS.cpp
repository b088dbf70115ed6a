#include "QEMCMS.h"

#include "Action.h"
#include "BehaviourDialogs.h"
#include "Configuration.h"
#include "Cursors.h"
#include "DescriptionPanel.h"
#include "DialogYesNo.h"
#include "EditorArt.h"
#include "ErrorReport.h"
#include "Exhibition.h"
#include "FrontEnds.h"
#include "GuardedCall.h"
#include "Manipulation.h"
#include "Process.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "VisitEngine.h"
#include "Wizard.h"

#include <OgreCamera.h>
#include <tinyxml.h>
#include <OgreSceneNode.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/checkbox.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtexthtml.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <utility>

namespace {

/// The rich-text formats the description editor reads and writes, registered once per process.
void registerDescriptionFormats()
{
    if (!wxRichTextBuffer::FindHandler("XML"))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler("XML", "xml"));
    if (!wxRichTextBuffer::FindHandler("HTML"))
        wxRichTextBuffer::AddHandler(new wxRichTextHTMLHandler("HTML", "html"));
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxInitAllImageHandlers();
}

/// Takes the entry at `index` out of the list. The entry selected, when another, stays selected: this toolkit
/// would otherwise lose the selection of a list that an entry leaves.
void removeEntry(wxListBox* list, int index)
{
    const int selected = list->GetSelection();
    list->Deselect(index);
    list->Delete(static_cast<unsigned>(index));
    if (selected != wxNOT_FOUND && selected != index)
        list->SetSelection(selected > index ? selected - 1 : selected);
}

/// Selects `index` in the list unless it is wxNOT_FOUND; whether it did.
bool selectIn(wxListBox* list, int index)
{
    if (index == wxNOT_FOUND)
        return false;
    list->SetSelection(index);
    return true;
}

// The document names its items, stops and tours; the page lists find those names whatever their letter case,
// with the toolkit's own search.

/// Appends the name, a second entry when it is listed already, and selects it; whether it was appended.
bool appendSelected(wxListBox* list, const std::string& name)
{
    return selectIn(list, list->Append(qem::toWx(name)));
}

/// Selects the first entry of the name; whether there is one.
bool selectNamed(wxListBox* list, const std::string& name)
{
    return selectIn(list, list->FindString(qem::toWx(name)));
}

/// Takes the first entry of the name out; whether there was one.
bool removeNamed(wxListBox* list, const std::string& name)
{
    const int index = list->FindString(qem::toWx(name));
    if (index == wxNOT_FOUND)
        return false;
    removeEntry(list, index);
    return true;
}

/// The panel a frame without an exhibition shows: that there is none, and the commands that bring one, which
/// run the File menu's own.
wxPanel* makeEmptyState(wxWindow* parent, wxWindow* frame)
{
    auto* panel = new wxPanel(parent, wxID_ANY);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(panel, wxID_ANY, _("No exhibition is open."));
    title->SetFont(title->GetFont().Bold().Larger());
    auto* hint = new wxStaticText(
        panel, wxID_ANY, _("Create a new exhibition or load one; the File menu holds the same commands."));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [label, command] : {std::pair{_("New Exhibition"), int(WxQEMCMS::IdNewExhibition)},
                                         std::pair{_("Load Exhibition"), int(WxQEMCMS::IdLoadExhibition)}}) {
        auto* button = new wxButton(panel, wxID_ANY, label);
        button->Bind(wxEVT_BUTTON, [frame, id = command](wxCommandEvent&) {
            wxCommandEvent menu(wxEVT_MENU, id);
            frame->ProcessWindowEvent(menu);
        });
        buttons->Add(button, 0, wxALL, 5);
    }
    column->AddStretchSpacer();
    column->Add(title, 0, wxALIGN_CENTER | wxALL, 5);
    column->Add(hint, 0, wxALIGN_CENTER | wxALL, 5);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    column->AddStretchSpacer();
    panel->SetSizer(column);
    panel->Hide();
    return panel;
}

} // namespace

QEMCMS::QEMCMS(const std::string& appFolder, bool loadSample)
    : WxQEMCMS(_("QEM"), wxSize(1024, 700)), mAppFolder(appFolder)
{
    registerDescriptionFormats();

    renderView = new RenderWx(m_panelRight, this, appFolder);
    tourGraph = new RenderGraph(m_panelRight, this);
    tourGraph->onEdited = [this] { documentChanged(); };
    // The model and the runtime report what goes wrong; the editor shows it.
    qem::setErrorReporter([this](const std::string& title, const std::string& text) {
        wxMessageBox(qem::toWx(text), qem::toWx(title), wxOK | wxICON_ERROR, this);
    });
    tourGraph->Hide();
    setBehaviourDialogs(qem::programBehaviourDialogs());

    buildItemMenu();

    mEmptyState = makeEmptyState(m_panelRight, this);
    // Saving and the other document commands say here how they went.
    CreateStatusBar(1);

    // Below the Tours page's stops of a tour: why a visitor would enter none of them.
    wxWindow* tourStopsBox = m_listTourStops->GetParent();
    mTourHint = new wxStaticText(tourStopsBox, wxID_ANY, wxEmptyString);
    mTourHint->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    m_listTourStops->GetContainingSizer()->Add(mTourHint, 0, wxEXPAND | wxALL, 5);
    mTourHint->Hide();

    wxConfigBase* config = wxConfigBase::Get();
    clearExpertMode();
    installKeys();
    mStoredSize.apply(*this, *config);

    setManipulationMode(qem::runtime().editing.manipulationMode);
    refreshItems();
    refreshStops();
    refreshTours();

    qem::runtime().editing.editorListener = this;
    qem::runtime().visit.visitListener = this;
    qem::runtime().description.linkListener = this;

    m_sizerRight->Add(renderView, 1, wxEXPAND, 0);
    // Laid out now: when the sample opens with the frame, no later layout of this pane comes before the
    // author resizes the frame, and the view would stay at the toolkit's first size, a square in its corner.
    m_panelRight->Layout();

    // The Stops page shows no behaviours: the group is hidden and leaves the page's layout. Its sizer, no
    // longer held by any other, goes with the page.
    m_sizerBehaviors->ShowItems(false);
    m_sizerStopDetails->Detach(m_sizerBehaviors);
    m_pageStops->Bind(wxEVT_DESTROY,
                      [page = m_pageStops, behaviors = m_sizerBehaviors](wxWindowDestroyEvent& event) {
                          event.Skip();
                          if (event.GetEventObject() == page)
                              delete behaviors;
                      });
    m_pageStops->Layout();

    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    SetIcon(qem::forms::editorIcon());
    Show();
    menuX = -1;
    menuY = -1;
    // Until an exhibition is open the frame shows its empty state alone, without the pages.
    showEmptyStateSoon();

    if (loadSample) {
        loadExhibition(qem::sampleExhibitionPath(appFolder));
    } else {
        Wizard wizard(this, this);
    }
}

QEMCMS::~QEMCMS()
{
    // The document goes while the scene it lives in still stands; the runtime forgets this frame before the
    // 3-D view, a child window, tears the renderer down.
    mDocumentStatus.follow(nullptr);
    if (exhibition) {
        exhibition->destroy();
        exhibition.reset();
    }
    qem::RuntimeState& runtime = qem::runtime();
    if (runtime.editing.editorListener == this)
        runtime.editing.editorListener = nullptr;
    if (runtime.visit.visitListener == this)
        runtime.visit.visitListener = nullptr;
    if (runtime.description.linkListener == this)
        runtime.description.linkListener = nullptr;
    qem::setErrorReporter({});
}

Item* QEMCMS::selectedItem() const
{
    if (!exhibition || m_listItems->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return exhibition->findItem(qem::fromWx(m_listItems->GetStringSelection()));
}

Stop* QEMCMS::selectedStop() const
{
    if (!exhibition || m_listStops->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return exhibition->findStop(qem::fromWx(m_listStops->GetStringSelection()));
}

Tour* QEMCMS::selectedTour() const
{
    if (!exhibition || m_listTours->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return exhibition->findTour(qem::fromWx(m_listTours->GetStringSelection()));
}

StopInstance* QEMCMS::selectedTourStop() const
{
    Tour* tour = selectedTour();
    if (!tour || m_listTourStops->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return tour->findInstance(qem::fromWx(m_listTourStops->GetStringSelection()));
}

void QEMCMS::closeExhibition()
{
    mDocumentStatus.follow(nullptr);
    renderView->renderFrame();
    tourGraph->setTour(nullptr, nullptr, nullptr);
    if (exhibition) {
        exhibition->destroy();
        exhibition.reset();
        resetScene();
    } else {
        enableDocumentCommands(true);
    }
    m_listItems->Clear();
    m_listStops->Clear();
    m_listTours->Clear();
}

void QEMCMS::exhibitionOpened()
{
    Freeze();
    for (wxListBox* list : {m_listItems, m_listStops, m_listTours})
        list->SetSelection(wxNOT_FOUND);
    refreshItems();
    refreshStops();
    refreshTours();
    refreshShowStructure();
    refreshShowCameras();
    showEmptyState(false);
    if (!m_splitter->IsSplit()) {
        // The pages come in at the width the frame was built with: an unsplit splitter keeps no sash
        // position of its own worth returning to.
        m_splitter->SplitVertically(m_panelLeft, m_panelRight, m_pagesWidth);
        m_splitter->Refresh();
        m_splitter->Update();
        clearExpertMode();
    }
    updateExpertCommands();
    Thaw();
    renderView->renderFrame();
    mDocumentStatus.follow(exhibition.get());
}

void QEMCMS::showEmptyState(bool empty)
{
    if (empty == (mHiddenByEmptyState != nullptr))
        return;
    Freeze();
    if (empty) {
        // The pages have nothing to show; the 3-D view, nothing but black.
        if (m_splitter->IsSplit())
            m_splitter->Unsplit(m_panelLeft);
        mHiddenByEmptyState =
            m_sizerRight->GetItem(tourGraph) ? static_cast<wxWindow*>(tourGraph) : renderView;
        if (mHiddenByEmptyState == renderView && renderView->isRunning())
            renderView->setRunning(false);
        showInRightPane(mEmptyState, mHiddenByEmptyState);
    } else {
        showInRightPane(mHiddenByEmptyState, mEmptyState);
        if (mHiddenByEmptyState == renderView)
            renderView->setRunning(true);
        mHiddenByEmptyState = nullptr;
    }
    m_panelRight->Layout();
    Thaw();
}

bool QEMCMS::saveExhibition(bool renderFirst)
{
    if (!exhibition)
        return false;
    bool saved = false;
    qem::guardedCall(this, [&] {
        if (renderFirst)
            renderView->renderFrame();
        wxBusyCursor busy;
        saved = exhibition->save();
    });
    mDocumentStatus.saved(saved);
    return saved;
}

bool QEMCMS::editPart(const std::function<TiXmlElement*()>& part, const std::function<void()>& edit)
{
    const auto text = [&part] { return Exhibition::partText(part()); };
    const std::string before = exhibition ? text() : std::string();
    const bool done = qem::guardedCall(this, edit);
    if (exhibition && text() != before)
        exhibition->noteChange();
    return done;
}

void QEMCMS::documentChanged()
{
    if (exhibition)
        exhibition->noteChange();
}

void QEMCMS::clearExpertMode()
{
    expertMode = false;
    for (const wxString& title : {_("Advanced"), _("Expert Mode")}) {
        const int index = m_menubar->FindMenu(title);
        if (index == wxNOT_FOUND)
            continue;
        wxMenu* menu = m_menubar->Remove(static_cast<size_t>(index));
        // The "Advanced" menu stays with the frame, ready for expert mode to put it back.
        if (menu == m_menuAdvanced)
            mAdvancedMenu.reset(menu);
        else
            delete menu;
    }
}

void QEMCMS::noExhibition()
{
    mDocumentStatus.follow(nullptr);
    tourGraph->setTour(nullptr, nullptr, nullptr);
    if (exhibition) {
        exhibition->destroy();
        exhibition.reset();
        resetScene();
    }
    m_listItems->Clear();
    m_listStops->Clear();
    m_listTours->Clear();
    enableDocumentCommands(false);
    updateExpertCommands();
    renderView->renderFrame();
    showEmptyStateSoon();
}

void QEMCMS::showEmptyStateSoon()
{
    // Once the toolkit has laid out what stands on the screen now: a 3-D view hidden before it was ever laid
    // out would come back at a size of its own, its picture cut off.
    CallAfter([this] {
        if (!exhibition)
            showEmptyState(true);
    });
}

void QEMCMS::enableDocumentCommands(bool enable)
{
    for (int id = IdSaveExhibition; id <= IdScreenshot; ++id)
        if (id != IdExit)
            m_menubar->Enable(id, enable);
}

void QEMCMS::loadExhibition(std::string file)
{
    wxBusyCursor busy;
    file = qem::canonicalPath(file);
    if (!wxFileExists(qem::toWx(file)))
        return;
    // A file that is no exhibition leaves the one open as it is; the author has been told what is wrong.
    if (!Exhibition::isReadable(file))
        return;
    const bool loaded = qem::guardedCall(this, [&] {
        closeExhibition();
        exhibition = Exhibition::load(renderView->getSceneManager(), renderView->getRoot(),
                                      renderView->getRenderWindow(), file, this);
        if (exhibition)
            exhibitionOpened();
    });
    if (!loaded || !exhibition)
        qem::guardedCall(this, [&] { noExhibition(); });
}

void QEMCMS::createExhibition(std::string name, std::string folder, std::string environmentFile)
{
    const bool created = qem::guardedCall(this, [&] {
        {
            wxBusyCursor busy;
            closeExhibition();
            exhibition = Exhibition::create(renderView->getSceneManager(), renderView->getRoot(),
                                            renderView->getRenderWindow(), name, mAppFolder, folder, this);
            // An environment the model refuses leaves no exhibition open, as a refused document does.
            if (!exhibition || !exhibition->changeEnvironment(environmentFile)) {
                noExhibition();
                return;
            }
        }
        const std::vector<std::string> cameras = listCameras();
        if (cameras.size() == 1)
            goToCamera(cameras.front(), true);
        else
            chooseCamera();
        if (Stop* entry = exhibition->getEntryStop())
            entry->getViewpoint().setFromCamera(exhibition->getFolder());
        exhibitionOpened();
        // The new exhibition's file holds the entry stop's view, as the editor shows it.
        saveExhibition();
    });
    if (!created)
        qem::guardedCall(this, [&] { noExhibition(); });
}

void QEMCMS::refreshItems()
{
    wxCommandEvent empty;
    OnItemListSelected(empty);
}

void QEMCMS::refreshStops()
{
    wxCommandEvent empty;
    OnStopListSelected(empty);
}

void QEMCMS::refreshTours()
{
    wxCommandEvent empty;
    OnTourListSelected(empty);
}

void QEMCMS::refreshTourStops()
{
    wxCommandEvent empty;
    OnTourStopListSelected(empty);
}

void QEMCMS::refreshShowCameras()
{
    wxCommandEvent empty(wxEVT_CHECKBOX, m_checkShowCameras->GetId());
    empty.SetInt(m_checkShowCameras->GetValue());
    OnShowCamerasCheck(empty);
}

void QEMCMS::refreshShowStructure()
{
    // The tick is the Advanced menu's own, whether or not the menu stands on the menu bar.
    wxCommandEvent empty(wxEVT_MENU, IdShowStructure);
    empty.SetInt(m_menuAdvanced->IsChecked(IdShowStructure));
    OnShowStructureSelected(empty);
}

void QEMCMS::itemAdded(std::string item)
{
    if (appendSelected(m_listItems, item))
        refreshItems();
}

void QEMCMS::itemRemoved(std::string item)
{
    if (removeNamed(m_listItems, item))
        refreshItems();
}

void QEMCMS::stopAdded(std::string stop)
{
    refreshShowCameras();
    if (appendSelected(m_listStops, stop))
        refreshStops();
}

void QEMCMS::stopRemoved(std::string stop)
{
    if (removeNamed(m_listStops, stop))
        refreshStops();
}

void QEMCMS::tourAdded(std::string tour)
{
    if (appendSelected(m_listTours, tour))
        refreshTours();
}

void QEMCMS::tourRemoved(std::string tour)
{
    tourGraph->tourRemoved(tour);
    if (removeNamed(m_listTours, tour))
        refreshTours();
}

void QEMCMS::tourStopAdded(std::string, std::string)
{
    refreshTours();
}

void QEMCMS::tourStopRemoved(std::string tour, std::string)
{
    tourGraph->tourStopRemoved(tour);
    refreshTours();
}

void QEMCMS::itemSelected(std::string item)
{
    if (selectNamed(m_listItems, item))
        refreshItems();
}

void QEMCMS::stopSelected(std::string stop)
{
    if (selectNamed(m_listStops, stop))
        refreshStops();
}

void QEMCMS::tourStopSelected(std::string stop)
{
    if (selectNamed(m_listTourStops, stop))
        refreshTourStops();
}

void QEMCMS::itemHovered(Ogre::SceneNode* node)
{
    if (!exhibition)
        return;
    Item* item = exhibition->getItems().findByNode(node);
    if (!previewRunning)
        selectItem(item);
    const qem::EditingState& editing = qem::runtime().editing;
    // A manipulation mode on the Items or Stops page keeps its own cursor.
    if (editing.editMode == 0 || editing.manipulationMode == 0)
        renderView->SetCursor(item ? qem::handCursor() : qem::standardCursor());
}

void QEMCMS::stopHovered(Ogre::SceneNode* node)
{
    if (!exhibition)
        return;
    Stop* stop = exhibition->getStops().findByMarker(node);
    highlightStop(stop);
    renderView->SetCursor(stop ? qem::handCursor() : qem::standardCursor());
}

void QEMCMS::undoRedoChanged(bool undoEmpty, bool redoEmpty)
{
    m_buttonUndo->Enable(!undoEmpty);
    m_buttonRedo->Enable(!redoEmpty);
    // A moved item may block or open a way: the structure is made again at the next save.
    if (!undoEmpty && exhibition && exhibition->getEnvironment())
        exhibition->getEnvironment()->structureOutdated = true;
    if (exhibition)
        exhibition->noteMoves();
}

void QEMCMS::itemSelected(Ogre::SceneNode* itemNode)
{
    visitItemNodeClicked(exhibition.get(), itemNode);
}

void QEMCMS::linkSelected(std::string link)
{
    visitLinkSelected(link);
}

void QEMCMS::runAction(std::string action)
{
    runActionText(action);
}

void QEMCMS::tourChanged(std::string tour)
{
    selectNamed(m_listTours, tour);
    refreshTours();
}

void QEMCMS::stopChanged(std::string stop)
{
    selectNamed(m_listTourStops, stop);
}

void QEMCMS::cameraComputed(Ogre::Camera* camera, float)
{
    // Kept as it is now: the view only travels there, and the dialog may close before it arrives.
    computedView = qem::viewFrom(camera);
    goToCameraPose(camera, false);
}

void QEMCMS::cameraEvaluated(Ogre::Camera*, float, std::string)
{
}

void QEMCMS::searchRunning(bool running)
{
    if (running && renderView->isRunning()) {
        renderView->setRunning(false);
        viewHeldForSearch = true;
    } else if (!running && viewHeldForSearch) {
        renderView->setRunning(true);
        viewHeldForSearch = false;
    }
}

void QEMCMS::OnNotebookPageChanging(wxBookCtrlEvent& event)
{
    // A running tour preview keeps the Tours page. This toolkit shows the new page even when the change is
    // refused (it sends no page-changed event then), so the page shown before is put back as well.
    if (m_buttonStartPreview->GetLabel() != _("Stop Preview"))
        return;
    event.Veto();
    const int kept = event.GetOldSelection();
    if (kept != wxNOT_FOUND)
        CallAfter([this, kept] { m_notebook->ChangeSelection(static_cast<size_t>(kept)); });
}

void QEMCMS::showInRightPane(wxWindow* shown, wxWindow* hidden)
{
    // The empty state stays until an exhibition opens; what it then gives way to is what was asked for last.
    if (mHiddenByEmptyState && shown != mEmptyState && hidden != mEmptyState) {
        mHiddenByEmptyState = shown;
        return;
    }
    if (m_sizerRight->GetItem(shown))
        return;
    m_sizerRight->Replace(hidden, shown);
    hidden->Hide();
    shown->Show();
}

void QEMCMS::OnNotebookPageChanged(wxBookCtrlEvent& event)
{
    const int page = event.GetSelection();
    const int previous = event.GetOldSelection();
    qem::guardedCall(this, [&] {
        m_notebook->ChangeSelection(static_cast<size_t>(page));
        endVisit();
        qem::runtime().visit.active = false;
        Stops* stops = exhibition ? &exhibition->getStops() : nullptr;
        const auto viewBack = [&] {
            if (previous != PageTours)
                return;
            Freeze();
            if (!mHiddenByEmptyState)
                renderView->setRunning(true);
            showInRightPane(renderView, tourGraph);
            Thaw();
        };
        switch (page) {
        case PageItems:
            setEditMode(1);
            hideDescriptionDisplay(true);
            viewBack();
            setManipulationMode(qem::runtime().editing.manipulationMode);
            if (stops)
                stops->showMarkers(false);
            break;
        case PageStops: {
            setEditMode(2);
            if (stops)
                stops->showMarkers(m_checkShowCameras->GetValue());
            m_buttonCompute->Enable(exhibition && !exhibition->getItems().getItems().empty());
            Stop* stop = selectedStop();
            if (exhibition && stop && m_listStops->GetSelection() > 0) {
                showDescription(stop->getName(), exhibition->getFolder(), &stop->getDescription());
                if (m_checkShowDisplay->GetValue())
                    showDescriptionDisplay(true);
                else
                    hideDescriptionDisplay(true);
            } else if (exhibition) {
                showDescription("", exhibition->getFolder(), nullptr);
            }
            viewBack();
            renderView->SetCursor(qem::standardCursor());
            break;
        }
        case PageTours:
            Freeze();
            setEditMode(0);
            tourGraph->SetCursor(qem::standardCursor());
            if (renderView->isRunning())
                renderView->setRunning(false);
            showInRightPane(tourGraph, renderView);
            if (stops)
                stops->showMarkers(false);
            Thaw();
            break;
        default:
            break;
        }
        m_panelRight->SendSizeEvent();
        Layout();
    });
}

void QEMCMS::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto()) {
        DialogYesNo question(this, _("Quit"), _("Do you want to close the application?"));
        if (question.ShowModal() != wxYES) {
            event.Veto();
            return;
        }
    }
    // A document its file holds as it stands has nothing to save.
    if (exhibition && exhibition->isModified()) {
        DialogYesNo save(this, _("Virtual Exhibition"), _("Do you want to save the virtual exhibition?"));
        // A save that fails keeps the editor open with the exhibition as it is: the author has been told
        // why, and decides again.
        if (save.ShowModal() == wxYES && !saveExhibition(true) && event.CanVeto()) {
            event.Veto();
            return;
        }
    }
    wxConfigBase* config = wxConfigBase::Get();
    mStoredSize.store(*this, *config);
    qem::writeChangedSetting(*config, "expertMode", expertMode, false);
    config->Flush();
    Destroy();
}
