#include "PanelComputation.h"

#include "PanelProgress.h"
#include "RenderPreview.h"

#include "DefaultEngine.h"
#include "ErrorReport.h"
#include "FormKit.h"
#include "Listener.h"

#include "CameraPose.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVProblem.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>

#include <cstdio>
#include <string>

namespace {

/// The evaluator set up on the problem for as long as it lives, cleaned up when it goes however the
/// computation ended.
class Evaluation
{
public:
    Evaluation(ZOVCameraEvaluator* evaluator, ZOVProblem* problem) : evaluator(evaluator)
    {
        evaluator->setupEvaluation(problem);
    }
    ~Evaluation()
    {
        const std::string failure = qem::engineFailure([this] { evaluator->cleanupEvaluation(); });
        if (!failure.empty())
            qem::logMessage("The camera evaluator was not cleaned up: " + failure);
    }
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

private:
    ZOVCameraEvaluator* evaluator;
};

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

void PanelComputation::onFindBestCamera()
{
    if (!problem || !problem->positionBox || !problem->lookAtBox || !engine || !engine->evaluator ||
        !engine->solver || !computedCamera)
        return;
    float quality = 0.0f;
    {
        // Nothing repaints while the engine runs and the rows go.
        wxWindowUpdateLocker frozen(this);
        engine->problem = problem;
        const std::string failure = qem::engineFailure([&] {
            Evaluation evaluation(engine->evaluator, problem);
            quality = engine->findBestCamera(computedCamera, 0.98f);
        });
        if (!failure.empty()) {
            qem::logMessage("The best camera was not found: " + failure);
            return;
        }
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

void PanelComputation::onEvaluateCamera()
{
    if (!problem || !problem->positionBox || !problem->lookAtBox || !engine || !engine->evaluator ||
        !computedCamera || !userCamera)
        return;
    wxWindowUpdateLocker frozen(this);
    engine->problem = problem;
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
        Evaluation evaluation(engine->evaluator, problem);
        // Constraints by id, compared byte by byte: "InView 10" before "InView 2".
        for (const auto& entry : problem->constraints) {
            const float value = engine->evaluateCamera(computedCamera, entry.first);
            report += entry.first + " " + reportValue(value) + "\n";
            m_sizerRows->Add(new PanelProgress(m_panelRows, qem::toWx(entry.first), value), 0, wxEXPAND, 0);
            ++rows;
        }
        if (!problem->constraints.empty()) {
            quality = engine->evaluateCamera(computedCamera);
            showQuality(quality);
        }
    });
    if (!failure.empty())
        qem::logMessage("The camera was not evaluated: " + failure);
    else if (listener)
        listener->cameraEvaluated(computedCamera, quality, report);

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
