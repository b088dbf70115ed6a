#include "DORODI.h"

#include "DialogYesNo.h"
#include "EditorArt.h"
#include "ErrorReport.h"
#include "Exhibition.h"
#include "FrameSize.h"
#include "Process.h"
#include "RenderWeb.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "VisitEngine.h"
#include "VisitorFile.h"
#include "wxAwesomium.h"

#include <wx/config.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/webview.h>

#include <filesystem>
#include <stdexcept>

namespace {

/// The browser's width beside the 3-D view once an address is opened, pixels.
constexpr int kBrowserWidth = 512;

} // namespace

DORODI::DORODI(const std::string& appFolder, const std::string& file)
    : WxWeb(nullptr, wxID_ANY, _("QEM"), wxDefaultPosition, wxSize(1024, 700))
{
    // The model and the runtime report what goes wrong; the viewer shows it.
    qem::setErrorReporter([this](const std::string& title, const std::string& text) {
        wxMessageBox(qem::toWx(text), qem::toWx(title), wxOK | wxICON_ERROR, this);
    });
    renderView = new RenderWeb(m_panelRight, appFolder);
    browser = new wxAwesomium(m_panelLeft, wxSize(500, 300));

    wxConfigBase* config = wxConfigBase::Get();
    qem::applyStoredSize(*this, *config);

    qem::RuntimeState& runtime = qem::runtime();
    runtime.visit.visitListener = this;
    runtime.description.linkListener = this;

    // The keys reach the frame before the 3-D view, the browser panel or the address field take them.
    Bind(wxEVT_CHAR_HOOK, &DORODI::onCharHook, this);
    browser->getWebView()->Bind(wxEVT_WEBVIEW_LOADED, &DORODI::onPageLoaded, this);
    // The history tools look as they work: asked whenever the toolkit brings its tools up to date, since the
    // web view's history may change after the page has said it loaded (a page loaded again, a step back).
    // There is no history yet.
    m_toolBar->EnableTool(ID_GO_BACK, false);
    m_toolBar->EnableTool(ID_GO_FORWARD, false);
    m_toolBar->Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(browser->canGoBack()); }, ID_GO_BACK);
    m_toolBar->Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(browser->canGoForward()); },
        ID_GO_FORWARD);

    m_sizerRight->Add(renderView, 1, wxEXPAND, 0);
    m_sizerLeft->Add(browser, 1, wxEXPAND, 0);
    m_panelRight->Layout();
    m_panelLeft->Layout();
    // Until an address is opened the browser has nothing to show: the exhibition takes the whole window, in
    // the shape the stops' views were made for, with pages as wide as the player shows them.
    m_splitter->Unsplit(m_panelLeft);

    if (!loadFile(qem::canonicalPath(file))) {
        Destroy();
        return;
    }
    if (exhibition) {
        exhibition->getStops().showMarkers(false);
        if (exhibition->getTours().size() > 0)
            startVisit(exhibition.get());
        renderView->setDocument(exhibition.get());
    }

    SetIcon(qem::forms::editorIcon());
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    Show();
}

DORODI::~DORODI()
{
    // The visit and the document go while the scene they live in still stands: the 3-D view, a child
    // window, tears the renderer down after this.
    qem::RuntimeState& runtime = qem::runtime();
    if (runtime.visit.visitListener == this)
        runtime.visit.visitListener = nullptr;
    if (runtime.description.linkListener == this)
        runtime.description.linkListener = nullptr;
    if (exhibition) {
        renderView->setDocument(nullptr);
        resetVisit();
        runtime.visit.active = false;
        exhibition->destroy();
        exhibition.reset();
    }
    qem::setErrorReporter({});
}

bool DORODI::loadFile(const std::string& file)
{
    try {
        return qem::loadVisitorFile(*renderView, file, exhibition);
    } catch (const std::exception& e) {
        // A document has said why already.
        if (*e.what())
            wxMessageBox(qem::toWx(qem::cannotShowMessage(file, e.what())), _("QEM"), wxOK | wxICON_ERROR);
        return false;
    }
}

void DORODI::itemSelected(Ogre::SceneNode* itemNode)
{
    visitItemNodeClicked(exhibition.get(), itemNode);
}

void DORODI::linkSelected(std::string link)
{
    visitLinkSelected(link);
}

void DORODI::runAction(std::string action)
{
    runActionText(action);
}

void DORODI::openUrl(std::string address)
{
    m_textAddress->SetValue(qem::toWx(address));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, m_textAddress->GetId());
    OnAddressEnter(enter);
}

void DORODI::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto()) {
        int answer = wxID_NONE;
        {
            DialogYesNo question(this, _("Quit"), _("Do you want to close the application?"));
            answer = question.ShowModal();
        }
        if (answer != wxYES) {
            // The web view does not draw again by itself where the question lay over it.
            browser->getWebView()->Refresh();
            event.Veto();
            return;
        }
    }
    wxConfigBase* config = wxConfigBase::Get();
    qem::storeSize(*this, *config);
    config->Flush();
    Destroy();
}

void DORODI::onCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
        Close();
        return;
    }
    event.Skip();
}

void DORODI::OnSize(wxSizeEvent&)
{
    Layout();
}

void DORODI::OnAddressEnter(wxCommandEvent&)
{
    home = qem::fromWx(m_textAddress->GetValue());
    showBrowser();
    browser->loadURL(home);
}

void DORODI::showBrowser()
{
    if (m_splitter->IsSplit())
        return;
    m_panelLeft->Show();
    m_splitter->SplitVertically(m_panelLeft, m_panelRight, kBrowserWidth);
}

void DORODI::onPageLoaded(wxWebViewEvent& event)
{
    event.Skip();
    // The field says which page the panel shows, also after a link in it or a step through its history.
    const wxString address = browser->getWebView()->GetCurrentURL();
    if (address != wxWebViewDefaultURLStr && address != m_textAddress->GetValue())
        m_textAddress->ChangeValue(address);
}

void DORODI::OnGoBackClick(wxCommandEvent&)
{
    browser->goToHistoryOffset(-1);
}

void DORODI::OnGoForwardClick(wxCommandEvent&)
{
    browser->goToHistoryOffset(1);
}

void DORODI::OnGoHomeClick(wxCommandEvent&)
{
    browser->loadURL(home);
}
