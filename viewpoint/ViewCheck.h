#pragma once

// What a computed view shows of the items it was asked to show, whether a visitor can stand where it stands,
// and what the computation's dialogs tell the author of it.

#include <OgreAxisAlignedBox.h>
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

class StandingPlaces;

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
/// share of each of `parts` inside the view (rendered only for a part whose box does not lie wholly in the
/// view, which lies wholly in it).
ItemInView renderedInView(std::string name, Ogre::Camera* camera, Ogre::Entity* seen,
                          const std::vector<Ogre::Entity*>& parts);

/// What a computation ran with, so that the advice on a view names only what would run differently.
struct ComputationRun
{
    /// The dialog offers other zones for the camera (the stop-viewpoint dialog).
    bool otherZones = false;
    /// The computation ran in expert mode (the problem settings), where the camera's range and the engine's
    /// settings are the author's to change.
    bool expert = false;
    /// The pixel-accurate evaluator scored the cameras.
    bool pixelAccurate = false;
};

/// What the author reads of a computed view that does not show what it was asked to: first, when the camera
/// stands where no visitor can (`visitorStands` false), that no such place was found in its range; then for
/// each item that does not show whole (showsWhole), in the order given, that it is not in the view at all,
/// or how much of it is hidden and whether part of it lies outside the view; then that the view may still be
/// used, and what may give a better one of what differs from the computation that ran (`ran`): another zone
/// where the dialog offers one, fewer items where there were several, the item moved away from what hides
/// it where one is hidden, a range where a visitor stands in expert mode where none was found, more
/// particles, and the pixel-accurate evaluator where it did not run. Empty when the camera stands where a
/// visitor can and every item shows whole and unhidden.
wxString viewWarning(const std::vector<ItemInView>& items, bool visitorStands = true,
                     const ComputationRun& ran = {});

/// The warning under a computation's panel for the camera it found: viewWarning of the items as they show in
/// its view (itemsInView), of whether the search found a place where a visitor stands (`visitorStands`), and
/// of what ran. Empty, and the failure logged, when the view cannot be measured.
wxString computedViewWarning(Ogre::Camera* camera, const std::vector<ItemTargets>& items, bool visitorStands,
                             const ComputationRun& ran);

/// For as long as it lives, the search of `problem` by `evaluator` takes a camera only where a visitor stands
/// (`places`), so that it never proposes a view from inside something of the scene, nearer to it than the
/// avatar's radius, off a visitor's eye height or where no walk from the entry leads: the problem's position
/// range is narrowed to the places it holds (StandingPlaces::within; left as it is when it holds none), and a
/// candidate elsewhere scores nothing, as one outside the range does (moving it to the nearest such place
/// instead would credit one place with the score of another, and the swarm would remember a best point it
/// never stood at). The problem's range and the evaluator's own place test are back afterwards.
class VisitorsPlacesOnly
{
public:
    VisitorsPlacesOnly(ZOVCameraEvaluator* evaluator, ZOVProblem* problem, StandingPlaces& places);
    ~VisitorsPlacesOnly();
    VisitorsPlacesOnly(const VisitorsPlacesOnly&) = delete;
    VisitorsPlacesOnly& operator=(const VisitorsPlacesOnly&) = delete;

private:
    ZOVCameraEvaluator* mEvaluator;
    ZOVProblem* mProblem;
    std::function<bool(const Ogre::Vector3&)> mBefore;
    Ogre::AxisAlignedBox* mRange;
    Ogre::AxisAlignedBox mNarrowed;
};

} // namespace qem
