/*
 * Checks a computed camera view item by item and turns the result into advice for the author. It
 * also ties evaluator setup and the visitor-place restriction to object lifetimes. renderedInView
 * measures one item on renderings, and itemsInView gathers those measures for every item with an
 * entity. viewWarning turns the measures into sentences, and computedViewWarning runs both,
 * logging an engine failure instead of warning. Evaluation and VisitorsPlacesOnly change evaluator
 * or problem state in their constructors and restore it in their destructors, so each must live
 * across the search that depends on that state.
 */
#include "ViewCheck.h"

#include "ItemConstraints.h"

#include "StandingPlaces.h"

#include "DefaultEngine.h"
#include "ErrorReport.h"

#include "CameraPose.h"
#include "PAMeasures.h"
#include "PixelAccurateEvaluator.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>

#include <wx/intl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

/// An item with this share of it in the view or more shows whole: a sliver at the frame's edge is no cut.
constexpr float kWholeShare = 0.98f;
/// An item with this share of it hidden or more is hidden whole.
constexpr float kWhollyHidden = 0.995f;

wxString named(const std::string& name)
{
    // Engine names are UTF-8 bytes; decoding them this way keeps non-ASCII names intact in the
    // text.
    return wxString::FromUTF8(name);
}

/// The parts as a list: "a", "a or b", "a, b or c".
wxString listed(const std::vector<wxString>& parts)
{
    wxString list;
    // Every part but the last is joined with commas, and the last comes in below with "or". For
    // {a, b, c}, list becomes "a, b", giving "a, b or c".
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        list += (i == 0 ? "" : ", ") + parts[i];
    if (parts.size() > 1)
        return wxString::Format(_("%s or %s"), list, parts.back());
    return parts.empty() ? wxString() : parts.front();
}

/// The text with a capital first letter: a sentence may begin with a list.
wxString capitalised(wxString text)
{
    if (!text.empty())
        text[0] = wxToupper(text[0]);
    return text;
}

} // namespace

namespace qem {

// Setup runs in the constructor so that the destructor's clean-up pairs with it. If setup throws,
// no object exists and no clean-up runs.
Evaluation::Evaluation(ZOVCameraEvaluator* evaluator, ZOVProblem* problem) : mEvaluator(evaluator)
{
    mEvaluator->setupEvaluation(problem);
}

Evaluation::~Evaluation()
{
    // A failure during clean-up comes back as a string and is logged rather than propagated, since
    // an exception leaving a destructor would end the program.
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
    // A negative hidden share means nothing of the item was found, so it fails here. An inView of
    // 0.97 also fails, being under 0.98.
    return item.hidden >= 0.0f && item.hidden < kAcceptablyHidden && item.inView >= kWholeShare;
}

ItemInView renderedInView(std::string name, Ogre::Camera* camera, Ogre::Entity* seen,
                          const std::vector<Ogre::Entity*>& parts)
{
    int width = 0;
    int height = 0;
    // Both measures render at the pixel-accurate evaluator's image size, read once here.
    PixelAccurateEvaluator::imageSize(width, height);
    ZOVCamera view(camera);
    // Each measure scores a single target from the same camera wrapper. The evaluator is taken as
    // an rvalue, so a temporary can be passed straight in.
    const auto measured = [&](ZOVSoftConstraintEvaluator&& measure, Ogre::Entity* entity) {
        ZOVTarget target(entity);
        std::vector<ZOVTarget*> targets{&target};
        return measure.evaluate(&view, &targets);
    };
    ItemInView item;
    item.name = std::move(name);
    item.hidden = measured(PAOcclusionEvaluator(camera->getSceneManager(), width, height), seen);
    for (Ogre::Entity* part : parts) {
        // A part whose box lies wholly in the view lies wholly in it: its six pictures would say so.
        const std::array<Ogre::Vector3, 8> corners = part->getWorldBoundingBox(true).getAllCorners();
        // Rendering is skipped when all eight corners of a part's box pass the camera's visibility
        // test; such a part leaves inView unchanged.
        if (std::all_of(corners.begin(), corners.end(),
                        [camera](const Ogre::Vector3& corner) { return camera->isVisible(corner); }))
            continue;
        // inView starts at 1 and only falls. Parts measured at 0.9 and 0.6 give the item 0.6, and
        // a negative measure for any part takes it below 0.
        item.inView = std::min(
            item.inView, measured(PAInViewVolumeEvaluator(camera->getSceneManager(), width, height), part));
    }
    return item;
}

wxString viewWarning(const std::vector<ItemInView>& items, bool visitorStands, const ComputationRun& ran)
{
    wxString text;
    const auto say = [&text](const wxString& sentence) { text += (text.empty() ? "" : "\n") + sentence; };
    if (!visitorStands)
        say(_("No place where a visitor can stand was found for this view: in the camera's range, no place "
              "at a "
              "visitor's eye height keeps the avatar's radius from everything and is reached by a walk from "
              "the entry stop."));
    bool hidden = false;
    for (const ItemInView& item : items) {
        if (showsWhole(item))
            continue;
        // An item that is absent gets only this one sentence; hiding and cut edges are not
        // reported for it.
        if (item.inView <= 0.0f || item.hidden < 0.0f) {
            say(wxString::Format(_("\"%s\" is not in this view."), named(item.name)));
            continue;
        }
        // Records whether any item is hidden beyond the acceptable share; that later adds the
        // advice to move it.
        hidden = hidden || item.hidden >= kAcceptablyHidden;
        if (item.hidden >= kWhollyHidden)
            say(wxString::Format(_("All of \"%s\" is hidden behind other things."), named(item.name)));
        else if (item.hidden >= kAcceptablyHidden)
            say(wxString::Format(_("%d%% of \"%s\" is hidden behind other things."),
                                 int(std::lround(item.hidden * 100.0f)), named(item.name)));
        // This is checked independently of hiding, so one item can get both a hidden sentence and
        // an outside-view sentence.
        if (item.inView < kWholeShare)
            say(wxString::Format(_("Part of \"%s\" lies outside the view."), named(item.name)));
    }
    // When a visitor can stand there and every item shows whole, no advice follows and the empty
    // text is returned.
    if (text.empty())
        return text;
    // What may do better, of what differs from the computation that ran; what only expert mode changes is
    // said to be there, unless it ran there.
    std::vector<wxString> plain;
    if (ran.otherZones)
        plain.push_back(_("another zone"));
    if (items.size() > 1)
        plain.push_back(_("fewer items"));
    if (hidden)
        plain.push_back(_("the item moved away from what hides it"));
    std::vector<wxString> expert;
    if (!visitorStands)
        expert.push_back(_("a camera range where a visitor can stand"));
    expert.push_back(_("more particles"));
    if (!ran.pixelAccurate)
        expert.push_back(_("the pixel-accurate evaluator"));
    // In expert mode the expert-only suggestions join the plain ones, so the advice never points
    // to a mode the computation already ran in.
    if (ran.expert) {
        plain.insert(plain.end(), expert.begin(), expert.end());
        expert.clear();
    }
    wxString advice;
    // expert is empty only in expert mode, where plain then holds at least "more particles", so no
    // branch lists an empty set.
    if (expert.empty())
        advice = wxString::Format(_("%s may give a better one."), listed(plain));
    else if (plain.empty())
        advice = wxString::Format(_("In expert mode, %s may give a better one."), listed(expert));
    else
        advice = wxString::Format(_("%s may give a better one; in expert mode, so may %s."), listed(plain),
                                  listed(expert));
    say(_("You may still use this view.") + " " + capitalised(advice));
    return text;
}

wxString computedViewWarning(Ogre::Camera* camera, const std::vector<ItemTargets>& items, bool visitorStands,
                             const ComputationRun& ran)
{
    std::vector<ItemInView> shown;
    // Any engine failure while measuring leaves no warning rather than a partial one; shown is
    // read only after every item was measured.
    const std::string failure = engineFailure([&] { shown = itemsInView(camera, items); });
    if (!failure.empty()) {
        logMessage("The computed view was not checked: " + failure);
        return {};
    }
    return viewWarning(shown, visitorStands, ran);
}

VisitorsPlacesOnly::VisitorsPlacesOnly(ZOVCameraEvaluator* evaluator, ZOVProblem* problem,
                                       StandingPlaces& places)
    : mEvaluator(evaluator), mProblem(problem), mBefore(evaluator->getPlaceTest()),
      mRange(problem->positionBox)
{
    // A null range pointer means the problem has no range, so narrowing is skipped. mNarrowed
    // stays a null box, and positionBox is left untouched.
    if (mRange)
        mNarrowed = places.within(*mRange);
    // The problem now points into this object's member, so this object must outlive any search
    // that reads positionBox.
    if (!mNarrowed.isNull())
        mProblem->positionBox = &mNarrowed;
    // The test holds places by reference, so places must outlive this object, whose destructor
    // replaces the test.
    mEvaluator->setPlaceTest([&places](const Ogre::Vector3& eye) { return places.allows(eye); });
}

VisitorsPlacesOnly::~VisitorsPlacesOnly()
{
    // The original pointer is restored before mNarrowed, which it may have been switched to, is
    // destroyed with this object.
    mProblem->positionBox = mRange;
    mEvaluator->setPlaceTest(std::move(mBefore));
}

} // namespace qem
