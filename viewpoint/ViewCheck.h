#pragma once

// What a computed view shows of the items it was asked to show, and what the stop-viewpoint dialog tells the
// author of it.

#include <wx/string.h>

#include <string>
#include <vector>

class ZOVCameraEvaluator;
class ZOVConstraint;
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
    ZOVCameraEvaluator* evaluator;
};

/// How one included item shows in a view, by the raw values of the measures of its constraints.
struct ItemInView
{
    std::string name;
    /// The share of it hidden behind other things (an Occlusion measure); below 0 when the measure finds
    /// nothing of it in the view.
    float hidden = 0.0f;
    /// The share of it inside the view: the least of its InView measures (the geometric evaluator's are 0,
    /// 0.5 or 1); below 0 when nothing of it is in the view.
    float inView = 1.0f;
};

/// The constraints of a problem that tell how one item shows: its occlusion constraint and the in-view
/// constraints of its parts (none, and the item counts as wholly in view).
struct ItemConstraints
{
    std::string name;
    const ZOVConstraint* occlusion = nullptr;
    std::vector<const ZOVConstraint*> inView;
};

/// How each item shows in the camera's view, in the order given, by the raw values of the measures of its
/// constraints under `evaluator` (set up on the problem for the measuring, cleaned up afterwards); an item
/// that a measure of the geometric evaluator does not find whole and unhidden is measured again on
/// renderings (renderedInView). Items whose occlusion constraint has no target entity are left out. Throws
/// what the engine throws.
std::vector<ItemInView> itemsInView(ZOVCameraEvaluator* evaluator, ZOVProblem* problem, Ogre::Camera* camera,
                                    const std::vector<ItemConstraints>& items);

/// Whether the item shows whole and unhidden: less than a tenth of it hidden (qem::kAcceptablyHidden) and
/// all of it in the view but a sliver at the frame's edge.
bool showsWhole(const ItemInView& item);

/// The item `name` as the pixel-accurate evaluator's measures find it in the camera's view, rendered: the
/// share of the entity `seen` that other things hide (the other parts of its object do not), and the least
/// share of each of `parts` inside the view.
ItemInView renderedInView(std::string name, Ogre::Camera* camera, Ogre::Entity* seen,
                          const std::vector<Ogre::Entity*>& parts);

/// What the author reads of a view that leaves an included item hidden or cut: for each item that does not
/// show whole (showsWhole), in the order given, that it is not in the view at all, or how much of it is
/// hidden and whether part of it lies outside the view; then that the view may still be used, and what may
/// give a better one. Empty when every item shows whole and unhidden.
wxString viewWarning(const std::vector<ItemInView>& items);

} // namespace qem
