#include "PanelComputation.h"

#include "ItemConstraints.h"
#include "PanelProgress.h"
#include "ProblemCheck.h"
#include "RenderPreview.h"
#include "ViewCheck.h"

#include "StandingPlaces.h"

#include "DefaultEngine.h"
#include "ErrorReport.h"
#include "FormKit.h"
#include "Listener.h"

#include "CameraPose.h"
#include "PixelAccurateEvaluator.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVProblem.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

/// While a search runs, only the Stop button of the window that holds the panel can be used: every other
/// window of the program is disabled (the modal dialogs around the panel would disable the others anyway),
/// and so is every control of that window that takes input, but the button, so that nothing changes the
/// problem or starts the engine again meanwhile; what only shows (the gauges, the labels) stays as it is. A
/// close request of the window ends the search instead (`onClose`) and is asked again once the search is
/// over. Afterwards every window is as it was.
class SearchLock
{
public:
    SearchLock(wxWindow* kept, std::function<void()> onClose)
        : window(wxGetTopLevelParent(kept)), others(window), onClose(std::move(onClose))
    {
        disableInputsBut(window, kept);
        window->Bind(wxEVT_CLOSE_WINDOW, &SearchLock::closeRequested, this);
    }
    ~SearchLock()
    {
        window->Unbind(wxEVT_CLOSE_WINDOW, &SearchLock::closeRequested, this);
        for (auto control = disabled.rbegin(); control != disabled.rend(); ++control)
            (*control)->Enable();
        if (closeAsked)
            window->CallAfter([target = window] { target->Close(); });
    }
    SearchLock(const SearchLock&) = delete;
    SearchLock& operator=(const SearchLock&) = delete;

private:
    void disableInputsBut(wxWindow* parent, wxWindow* kept)
    {
        for (wxWindow* child : parent->GetChildren()) {
            if (child == kept || child->IsTopLevel())
                continue;
            if (!child->GetChildren().empty()) {
                disableInputsBut(child, kept);
            } else if (child->AcceptsFocus() && child->IsThisEnabled()) {
                child->Disable();
                disabled.push_back(child);
            }
        }
    }

    void closeRequested(wxCloseEvent& event)
    {
        if (!event.CanVeto()) {
            event.Skip();
            return;
        }
        event.Veto();
        closeAsked = true;
        onClose();
    }

    wxWindow* window;
    wxWindowDisabler others;
    std::function<void()> onClose;
    std::vector<wxWindow*> disabled;
    bool closeAsked = false;
};

/// Lets the toolkit handle what is pending of painting and of the author's input, in the event loop that
/// runs, or in one of its own when none does. Events the program itself queued wait for the search's end.
void handlePendingInput()
{
    const long wanted = wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT;
    if (wxEventLoopBase* running = wxEventLoopBase::GetActive()) {
        running->YieldFor(wanted);
        return;
    }
    if (!wxTheApp || !wxTheApp->GetTraits())
        return;
    std::unique_ptr<wxEventLoopBase> own(wxTheApp->GetTraits()->CreateEventLoop());
    if (own)
        own->YieldFor(wanted);
}

/// How often a search lets the toolkit's events run, at most: often enough for the window to answer at once,
/// seldom enough to cost the search nothing that counts (PanelComputation::followSearch).
constexpr std::chrono::milliseconds kEventsEvery(50);
/// How long a search goes on between the toolkit's turns, at most, however slow a turn is: an author's Stop
/// is answered within a blink.
constexpr std::chrono::milliseconds kEventsAtLeastEvery(150);

/// A weighted score as the evaluation report writes it.
std::string reportValue(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", double(value));
    return text;
}

} // namespace

PanelComputation::PanelComputation(wxWindow* parent, Ogre::Camera* computedCamera, Ogre::Camera* userCamera,
                                   ZovCore* engine, ZOVProblem* problem, ListenerComputation* listener)
    : wxComputation(parent, wxID_ANY, wxDefaultPosition, wxSize(250, -1)), computedCamera(computedCamera),
      userCamera(userCamera), engine(engine), problem(problem), listener(listener)
{
}

void PanelComputation::setSimpleMode()
{
    simpleMode = true;
    m_buttonEvaluateCamera->Hide();
    m_scrolledResults->Hide();
    m_staticline->Hide();
    m_textQuality->Show();
    m_buttonFindBestCamera->SetLabel(_("Compute Viewpoint"));
    // The new label may be longer than the old one.
    qem::forms::setMinWidth(m_buttonFindBestCamera, 100);
    qem::forms::setMinSizeFitting(this, wxSize(250, 200));
    Layout();
}

void PanelComputation::problemChanged(ZOVProblem* changed)
{
    problem = changed;
    const bool constrained = problem && !problem->constraints.empty();
    m_buttonFindBestCamera->Enable(constrained);
    m_buttonEvaluateCamera->Enable(constrained);
}

void PanelComputation::OnFindBestCameraClick(wxCommandEvent&)
{
    onFindBestCamera();
}

void PanelComputation::OnEvaluateCameraClick(wxCommandEvent&)
{
    onEvaluateCamera();
}

void PanelComputation::OnStopClick(wxCommandEvent&)
{
    stopSearch();
}

void PanelComputation::stopSearch()
{
    if (searching)
        stopAsked = true;
}

void PanelComputation::onFindBestCamera()
{
    if (!searching && beforeSearch)
        beforeSearch();
    if (searching || !problem || !problem->positionBox || !problem->lookAtBox || !engine ||
        !engine->evaluator || !engine->solver || !computedCamera)
        return;
    // What the expert typed is checked before the search; the stop-viewpoint dialog's own bounds need not be.
    if (!simpleMode) {
        const wxString refusal = qem::searchRefusal(*problem);
        if (!refusal.empty()) {
            wxMessageBox(refusal, _("Warning"), wxOK | wxICON_WARNING, wxGetTopLevelParent(this));
            return;
        }
    }
    float quality = 0.0f;
    std::string failure;
    {
        // The search shows its progress and "Stop"; everything else waits until it is over.
        searching = true;
        stopAsked = false;
        lastEvents = std::chrono::steady_clock::time_point();
        eventsEvery = kEventsEvery;
        m_gaugeSearch->SetValue(0);
        m_buttonStop->Enable();
        GetSizer()->Show(m_sizerSearch, true, true);
        Layout();
        SearchLock lock(m_buttonStop, [this] { stopSearch(); });
        if (listener)
            listener->searchRunning(true);
        // The view is framed for the author's view and the stop's picture alike.
        computedCamera->setAspectRatio(qem::framingAspectRatio(userCamera));
        standing = true;
        pixelAccurate = dynamic_cast<const PixelAccurateEvaluator*>(engine->evaluator) != nullptr;
        failure = qem::engineFailure([&] {
            // A visitor can stand where the view is taken: the Stops page asks the same of a viewpoint.
            const std::unique_ptr<qem::StandingPlaces> places =
                exhibition ? qem::StandingPlaces::of(*exhibition) : nullptr;
            std::optional<qem::VisitorsPlacesOnly> kept;
            if (places)
                kept.emplace(engine->evaluator, problem, *places);
            {
                qem::Evaluation evaluation(engine->evaluator, problem);
                quality = engine->findBestCamera(
                    computedCamera, problem, engine->solver, engine->evaluator, 0.98f,
                    [this](const ZOVSearchProgress& progress) { return followSearch(progress); });
            }
            standing = !places || places->allows(scopelet::cameraPosition(computedCamera));
        });
        searching = false;
        if (listener)
            listener->searchRunning(false);
        GetSizer()->Show(m_sizerSearch, false, true);
        Layout();
    }
    if (!failure.empty()) {
        qem::logMessage("The best camera was not found: " + failure);
        wxMessageBox(wxString::Format(_("The camera was not computed: %s"), qem::toWx(failure)), _("Error"),
                     wxOK | wxICON_ERROR, wxGetTopLevelParent(this));
        return;
    }
    {
        // Nothing repaints while the rows go and the results are laid out anew.
        wxWindowUpdateLocker frozen(this);
        showQuality(quality);
        showPreview();
        m_panelRows->Hide();
        clearRows();
        m_scrolledResults->FitInside();
        Layout();
    }
    if (listener)
        listener->cameraComputed(computedCamera, quality);
}

bool PanelComputation::followSearch(const ZOVSearchProgress& progress)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastEvents >= eventsEvery) {
        m_gaugeSearch->SetValue(qem::gaugePercent(progress.done));
        showQuality(progress.quality);
        handlePendingInput();
        // The toolkit's turn takes at most a twentieth of the search's time: where repainting is slow (a
        // software renderer on a busy machine), it comes round less often, but never so seldom that the
        // gauges lag or Stop waits for long (kEventsAtLeastEvery).
        lastEvents = std::chrono::steady_clock::now();
        eventsEvery = std::clamp<std::chrono::steady_clock::duration>((lastEvents - now) * 20, kEventsEvery,
                                                                      kEventsAtLeastEvery);
    }
    return !stopAsked;
}

void PanelComputation::onEvaluateCamera()
{
    if (!problem || !problem->positionBox || !problem->lookAtBox || !engine || !engine->evaluator ||
        !computedCamera || !userCamera)
        return;
    wxWindowUpdateLocker frozen(this);
    std::string report;
    float quality = 0.0f;
    std::size_t rows = 0;

    // The computed camera takes the user's view, posed through its own node.
    Ogre::SceneNode* node = scopelet::cameraNode(computedCamera);
    node->_setDerivedPosition(userCamera->getDerivedPosition());
    node->_setDerivedOrientation(userCamera->getDerivedOrientation());
    computedCamera->setFOVy(userCamera->getFOVy());
    clearRows();

    const std::string failure = qem::engineFailure([&] {
        qem::Evaluation evaluation(engine->evaluator, problem);
        // Constraints by id, compared byte by byte: "InView 10" before "InView 2".
        for (const auto& entry : problem->constraints) {
            const float value =
                engine->evaluateCamera(computedCamera, problem, entry.first, engine->evaluator);
            report += entry.first + " " + reportValue(value) + "\n";
            m_sizerRows->Add(new PanelProgress(m_panelRows, qem::toWx(entry.first), value), 0, wxEXPAND, 0);
            ++rows;
        }
        if (!problem->constraints.empty()) {
            quality = engine->evaluateCamera(computedCamera, problem, engine->evaluator);
            showQuality(quality);
        }
    });
    if (!failure.empty()) {
        qem::logMessage("The camera was not evaluated: " + failure);
        wxMessageBox(wxString::Format(_("The camera was not evaluated: %s"), qem::toWx(failure)), _("Error"),
                     wxOK | wxICON_ERROR, wxGetTopLevelParent(this));
    } else if (listener) {
        listener->cameraEvaluated(computedCamera, quality, report);
    }

    showPreview();
    m_panelRows->Show();
    m_panelRows->SetVirtualSize(200, int(30 * rows));
    m_panelRows->Layout();
    m_scrolledResults->FitInside();
    m_scrolledResults->Layout();
}

void PanelComputation::showQuality(float quality)
{
    m_gaugeQuality->SetValue(qem::gaugePercent(quality));
    m_textQualityValue->SetLabel(qem::qualityText(quality));
}

void PanelComputation::showPreview()
{
    const Ogre::Vector3 position = scopelet::cameraPosition(computedCamera);
    const Ogre::Quaternion orientation = scopelet::cameraOrientation(computedCamera);
    const wxImage preview =
        renderPreview(computedCamera->getSceneManager(), position.x, position.y, position.z, orientation.w,
                      orientation.x, orientation.y, orientation.z, computedCamera->getNearClipDistance(),
                      computedCamera->getFarClipDistance(), computedCamera->getFOVy().valueRadians());
    m_bitmapPreview->SetBitmap(preview.IsOk() ? wxBitmap(preview) : wxNullBitmap);
}

void PanelComputation::clearRows()
{
    m_sizerRows->Clear(true);
}
