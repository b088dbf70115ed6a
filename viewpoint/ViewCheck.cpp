#include "ViewCheck.h"

#include "ItemConstraints.h"

#include "AvatarBody.h"
#include "DefaultEngine.h"
#include "Env.h"
#include "ErrorReport.h"

#include "CameraPose.h"
#include "PAMeasures.h"
#include "PixelAccurateEvaluator.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>

#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// An item with this share of it in the view or more shows whole: a sliver at the frame's edge is no cut.
constexpr float kWholeShare = 0.98f;
/// An item with this share of it hidden or more is hidden whole.
constexpr float kWhollyHidden = 0.995f;

wxString named(const std::string& name)
{
    return wxString::FromUTF8(name);
}

} // namespace

namespace qem {

Evaluation::Evaluation(ZOVCameraEvaluator* evaluator, ZOVProblem* problem) : mEvaluator(evaluator)
{
    mEvaluator->setupEvaluation(problem);
}

Evaluation::~Evaluation()
{
    const std::string failure = qem::engineFailure([this] { mEvaluator->cleanupEvaluation(); });
    if (!failure.empty())
        qem::logMessage("The camera evaluator was not cleaned up: " + failure);
}

std::vector<ItemInView> itemsInView(Ogre::Camera* camera, const std::vector<ItemTargets>& items)
{
    std::vector<ItemInView> shown;
    for (const ItemTargets& item : items)
        if (item.seen)
            shown.push_back(renderedInView(item.name, camera, item.seen, item.parts));
    return shown;
}

bool showsWhole(const ItemInView& item)
{
    return item.hidden >= 0.0f && item.hidden < kAcceptablyHidden && item.inView >= kWholeShare;
}

ItemInView renderedInView(std::string name, Ogre::Camera* camera, Ogre::Entity* seen,
                          const std::vector<Ogre::Entity*>& parts)
{
    int width = 0;
    int height = 0;
    PixelAccurateEvaluator::imageSize(width, height);
    ZOVCamera view(camera);
    const auto measured = [&](ZOVSoftConstraintEvaluator&& measure, Ogre::Entity* entity) {
        ZOVTarget target(entity);
        std::vector<ZOVTarget*> targets{&target};
        return measure.evaluate(&view, &targets);
    };
    ItemInView item;
    item.name = std::move(name);
    item.hidden = measured(PAOcclusionEvaluator(camera->getSceneManager(), width, height), seen);
    for (Ogre::Entity* part : parts)
        item.inView = std::min(
            item.inView, measured(PAInViewVolumeEvaluator(camera->getSceneManager(), width, height), part));
    return item;
}

wxString viewWarning(const std::vector<ItemInView>& items, bool visitorStands)
{
    wxString text;
    const auto say = [&text](const wxString& sentence) { text += (text.empty() ? "" : "\n") + sentence; };
    if (!visitorStands)
        say(_(
            "No place where a visitor can stand was found for this view: the camera stands inside something "
            "of the scene, or nearer to it than the avatar's radius."));
    for (const ItemInView& item : items) {
        if (showsWhole(item))
            continue;
        if (item.inView <= 0.0f || item.hidden < 0.0f) {
            say(wxString::Format(_("\"%s\" is not in this view."), named(item.name)));
            continue;
        }
        if (item.hidden >= kWhollyHidden)
            say(wxString::Format(_("All of \"%s\" is hidden behind other things."), named(item.name)));
        else if (item.hidden >= kAcceptablyHidden)
            say(wxString::Format(_("%d%% of \"%s\" is hidden behind other things."),
                                 int(std::lround(item.hidden * 100.0f)), named(item.name)));
        if (item.inView < kWholeShare)
            say(wxString::Format(_("Part of \"%s\" lies outside the view."), named(item.name)));
    }
    if (!text.empty())
        say(_(
            "You may still use this view. Another zone, fewer items, or the item moved away from what hides "
            "it may give a better one; in expert mode, so may a higher camera, more particles or the "
            "pixel-accurate evaluator."));
    return text;
}

bool visitorCanStand(const Ogre::Vector3& point)
{
    return !standsInside(point, bodyOfVisitor());
}

wxString computedViewWarning(Ogre::Camera* camera, const std::vector<ItemTargets>& items)
{
    std::vector<ItemInView> shown;
    const std::string failure = engineFailure([&] { shown = itemsInView(camera, items); });
    if (!failure.empty()) {
        logMessage("The computed view was not checked: " + failure);
        return {};
    }
    return viewWarning(shown, visitorCanStand(scopelet::cameraPosition(camera)));
}

VisitorsPlacesOnly::VisitorsPlacesOnly(ZOVCameraEvaluator* evaluator)
    : mEvaluator(evaluator), mBefore(evaluator->getPlaceTest())
{
    mEvaluator->setPlaceTest(visitorCanStand);
}

VisitorsPlacesOnly::~VisitorsPlacesOnly()
{
    mEvaluator->setPlaceTest(std::move(mBefore));
}

} // namespace qem
