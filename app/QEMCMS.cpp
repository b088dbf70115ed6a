#include "QEMCMS.h"

#include "BehaviourDialogs.h"
#include "Configuration.h"
#include "Cursors.h"
#include "DescriptionFiles.h"
#include "DescriptionPanel.h"
#include "DialogYesNo.h"
#include "EditorArt.h"
#include "ErrorReport.h"
#include "Exhibition.h"
#include "ExhibitionPath.h"
#include "FrameSize.h"
#include "FolderOperations.h"
#include "GuardedCall.h"
#include "Manipulation.h"
#include "NameCheck.h"
#include "PartEdit.h"
#include "Process.h"
#include "RenderGraph.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "VisitEngine.h"
#include "Wizard.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/utils.h>

#include <optional>
#include <utility>

QEMCMS::QEMCMS(const std::string& appFolder, bool loadSample)
    : WxQEMCMS(_("QEM"), wxSize(1024, 700)), renderView(new RenderWx(m_panelRight, this, appFolder)),
      tourGraph(new RenderGraph(m_panelRight, this)), mAppFolder(appFolder), mRuntime(qem::runtime()),
      mPane(*this, *renderView, *tourGraph), mItems(*this, *renderView, *this, mRuntime),
      mStops(*this, *renderView, *tourGraph, *this, mRuntime),
      mTours(*this, *renderView, *tourGraph, mPane, *this, mRuntime)
{
    // The description editor's formats, and every picture format for the pages' pictures.
    qem::addDescriptionFormats();

    tourGraph->onEdited = [this] { qem::noteChange(exhibition.get()); };
    // The model and the runtime report what goes wrong; the editor shows it.
    qem::setErrorReporter([this](const std::string& title, const std::string& text) {
        wxMessageBox(qem::toWx(text), qem::toWx(title), wxOK | wxICON_ERROR, this);
    });
    tourGraph->Hide();
    setBehaviourDialogs(qem::programBehaviourDialogs());

    // Saving and the other document commands say here how they went.
    CreateStatusBar(1);

    wxConfigBase* config = wxConfigBase::Get();
    clearExpertMode();
    installKeys();
    qem::applyStoredSize(*this, *config);

    setManipulationMode(mRuntime.editing.manipulationMode);
    mItems.refresh();
    mStops.refresh();
    mTours.refresh();

    mRuntime.editing.editorListener = this;
    mRuntime.visit.visitListener = this;
    mRuntime.description.linkListener = this;

    m_sizerRight->Add(renderView, 1, wxEXPAND, 0);
    // Laid out now: when the sample opens with the frame, no later layout of this pane comes before the
    // author resizes the frame, and the view would stay at the toolkit's first size, a square in its corner.
    m_panelRight->Layout();

    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    SetIcon(qem::forms::editorIcon());
    Show();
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
    if (mRuntime.editing.editorListener == this)
        mRuntime.editing.editorListener = nullptr;
    if (mRuntime.visit.visitListener == this)
        mRuntime.visit.visitListener = nullptr;
    if (mRuntime.description.linkListener == this)
        mRuntime.description.linkListener = nullptr;
    qem::setErrorReporter({});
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
    mItems.refresh();
    mStops.refresh();
    mTours.refresh();
    refreshShowStructure();
    mStops.refreshShowCameras();
    mPane.showEmpty(false);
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
            mPane.showEmpty(true);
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
    // A create that fails opens again the exhibition that was open before, and only then says why.
    const std::string previous = exhibition ? exhibition->getFilePath() : std::string();
    bool closed = false;
    const std::optional<std::string> failure = createAsAsked(
        name, folder,
        [&] {
            closeExhibition();
            closed = true;
        },
        [&] {
            exhibition = Exhibition::create(renderView->getSceneManager(), renderView->getRoot(),
                                            renderView->getRenderWindow(), name, mAppFolder, folder, this);
            return exhibition && exhibition->setFirstEnvironment(environmentFile);
        },
        [&] {
            if (closed)
                qem::guardedCall(this, [&] { noExhibition(); });
        });
    if (failure) {
        if (closed && !previous.empty())
            loadExhibition(previous);
        qem::reportError(_("Error").utf8_string(), *failure);
        return;
    }
    const bool opened = qem::guardedCall(this, [&] {
        const std::vector<std::string> cameras = listCameras();
        if (cameras.size() == 1)
            goToCamera(cameras.front(), true);
        else
            chooseCamera();
        if (Stop* entry = exhibition->getEntryStop())
            exhibition->setViewpoint(*entry, qem::currentView().pose);
        exhibitionOpened();
        // The new exhibition's file holds the entry stop's view, as the editor shows it.
        saveExhibition();
    });
    if (!opened)
        qem::guardedCall(this, [&] { noExhibition(); });
}

void QEMCMS::refreshShowStructure()
{
    // The tick is the Advanced menu's own, whether or not the menu stands on the menu bar.
    wxCommandEvent empty(wxEVT_MENU, IdShowStructure);
    empty.SetInt(m_menuAdvanced->IsChecked(IdShowStructure));
    OnShowStructureSelected(empty);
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

void QEMCMS::cameraComputed(Ogre::Camera* camera, float)
{
    // Kept as it is now: the view only travels there, and the dialog may close before it arrives.
    computedView = qem::viewFrom(camera);
    goToCameraPose(camera, false);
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

void QEMCMS::OnNotebookPageChanged(wxBookCtrlEvent& event)
{
    const int page = event.GetSelection();
    const int previous = event.GetOldSelection();
    qem::guardedCall(this, [&] {
        m_notebook->ChangeSelection(static_cast<size_t>(page));
        endVisit();
        mRuntime.visit.active = false;
        const auto viewBack = [&] {
            if (previous == PageTours)
                mPane.showView();
        };
        switch (page) {
        case PageItems:
            setEditMode(1);
            hideDescriptionDisplay(true);
            viewBack();
            mItems.pageShown();
            mStops.pageLeft();
            break;
        case PageStops:
            setEditMode(2);
            mStops.pageShown();
            viewBack();
            renderView->SetCursor(qem::standardCursor());
            break;
        case PageTours:
            Freeze();
            setEditMode(0);
            tourGraph->SetCursor(qem::standardCursor());
            mPane.showGraph();
            mStops.pageLeft();
            Thaw();
            break;
        default:
            break;
        }
        m_panelRight->SendSizeEvent();
        Layout();
    });
}

void QEMCMS::setBehaviourDialogs(std::unique_ptr<qem::BehaviourDialogs> dialogs)
{
    mTours.setBehaviourDialogs(std::move(dialogs));
}

void QEMCMS::showRenamed()
{
    mStops.showRenamed();
    mTours.showRenamed();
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
    qem::storeSize(*this, *config);
    qem::writeChangedSetting(*config, "expertMode", expertMode, false);
    config->Flush();
    Destroy();
}
