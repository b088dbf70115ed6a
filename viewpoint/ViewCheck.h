#pragma once

// What a computed view shows of the items it was asked to show, whether a visitor can stand where it stands,
// and what the computation's dialogs tell the author of it.

#include <OgreVector.h>

#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

class ZOVCameraEvaluator;
class ZOVProblem;

namespace Ogre {
class Camera;
class Entity;
} // namespace Ogre

namespace qem {

/// The evaluator set up on the problem for as long as it lives, cleaned up when it goes however the work
/// with it ended (a failure of the clean-up is logged).
class Evaluation
{
public:
    Evaluation(ZOVCameraEvaluator* evaluator, ZOVProblem* problem);
    ~Evaluation();
    Evaluation(const Evaluation&) = delete;
    Evaluation& operator=(const Evaluation&) = delete;

private:
    ZOVCameraEvaluator* mEvaluator;
};

/// How one included item shows in a view, as the pixel-accurate evaluator's measures find it rendered.
struct ItemInView
{
    std::string name;
    /// The share of it hidden behind other things (an Occlusion measure); below 0 when the measure finds
    /// nothing of it in the view.
    float hidden = 0.0f;
    /// The share of it inside the view: the least of its parts' InView measures; below 0 when nothing of it
    /// is in the view.
    float inView = 1.0f;
};

/// What of one item a view is asked to show: the entity whose hidden share tells how much of the item is
/// hidden (its first, the one its constraints aim at), and the parts that must each lie in the view.
struct ItemTargets
{
    std::string name;
    Ogre::Entity* seen = nullptr;
    std::vector<Ogre::Entity*> parts;
};

/// How each item shows in the camera's view, in the order given, measured on renderings (renderedInView)
/// whichever evaluator found the view: the geometric one's rays and boxes may pass through a gap that the
/// picture does not. Items without an entity to see are left out. Throws what the engine throws.
std::vector<ItemInView> itemsInView(Ogre::Camera* camera, const std::vector<ItemTargets>& items);

/// Whether the item shows whole and unhidden: less than a tenth of it hidden (qem::kAcceptablyHidden) and
/// all of it in the view but a sliver at the frame's edge.
bool showsWhole(const ItemInView& item);

/// The item `name` as the pixel-accurate evaluator's measures find it in the camera's view, rendered: the
/// share of the entity `seen` that other things hide (the other parts of its object do not), and the least
/// share of each of `parts` inside the view.
ItemInView renderedInView(std::string name, Ogre::Camera* camera, Ogre::Entity* seen,
                          const std::vector<Ogre::Entity*>& parts);

/// What the author reads of a computed view that does not show what it was asked to: first, when the camera
/// stands where no visitor can (`visitorStands` false), that no such place was found in its range; then for
/// each item that does not show whole (showsWhole), in the order given, that it is not in the view at all,
/// or how much of it is hidden and whether part of it lies outside the view; then that the view may still be
/// used, and what may give a better one. Empty when the camera stands where a visitor can and every item
/// shows whole and unhidden.
wxString viewWarning(const std::vector<ItemInView>& items, bool visitorStands = true);

/// Whether a visitor can stand with its eye at `point`: the test the Stops page makes of a viewpoint
/// (qem::standsInside: nothing encloses the eye, and the body keeps the avatar's radius from everything),
/// with the visitor's size from the navigation settings.
bool visitorCanStand(const Ogre::Vector3& point);

/// The warning under a computation's panel for the camera it found: viewWarning of the items as they show in
/// its view (itemsInView) and of whether a visitor can stand where it stands. Empty, and the failure logged,
/// when the view cannot be measured.
wxString computedViewWarning(Ogre::Camera* camera, const std::vector<ItemTargets>& items);

/// For as long as it lives, `evaluator` lets a camera stand only where a visitor can (visitorCanStand), so
/// that a search never proposes a view from inside something of the scene or nearer to it than the avatar's
/// radius: a candidate there scores nothing, as one outside the position range does (moving it to the
/// nearest clear place instead would credit one place with the score of another, and the swarm would
/// remember a best point it never stood at). The evaluator's own place test is back afterwards.
class VisitorsPlacesOnly
{
public:
    explicit VisitorsPlacesOnly(ZOVCameraEvaluator* evaluator);
    ~VisitorsPlacesOnly();
    VisitorsPlacesOnly(const VisitorsPlacesOnly&) = delete;
    VisitorsPlacesOnly& operator=(const VisitorsPlacesOnly&) = delete;

private:
    ZOVCameraEvaluator* mEvaluator;
    std::function<bool(const Ogre::Vector3&)> mBefore;
};

} // namespace qem
