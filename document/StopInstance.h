#pragma once

// A stop placed in a tour: one node of the tour's graph, with its place in the editor's tour graph, the
// stop's thumbnail as it is now, optional entry and exit conditions and its transitions to other stops of the
// tour. Transition i pairs a condition with an action naming the stop it leads to, and successor i is that
// stop's instance in the tour: the two lists always correspond by index.

#include "Behavior.h"

#include <OgreImage.h>
#include <wx/object.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Stop;
class TiXmlElement;

namespace qem {

class SceneExport;

/// Draws a real uniformly between two bounds. The program draws from the renderer's generator; tests pass a
/// seeded one.
using RandomRange = std::function<float(float low, float high)>;

} // namespace qem

class StopInstance : public wxObject
{
public:
    /// A point of the tour graph's logical coordinates.
    struct Point
    {
        std::int32_t x;
        std::int32_t y;
    };

    /// A new instance of the stop, shown, without conditions or transitions, its thumbnail's top-left corner
    /// at a place drawn between 25 and 500 on both axes (truncated to whole numbers) from `random` (none: the
    /// renderer's generator).
    explicit StopInstance(Stop& stop, const qem::RandomRange& random = {});
    /// Draws the thumbnail's top-left corner anew, as a new instance has it.
    void drawPlace(const qem::RandomRange& random = {});
    /// An instance read from a tour's "stop" element: "position" ("x y"; a missing or unreadable one reads as
    /// 0 0), the "condition" of "entry" and of "exit" when those children exist, and the transitions from
    /// "behaviors". Successors are linked once the whole tour is read (linkSuccessors).
    StopInstance(const TiXmlElement& element, Stop& stop);
    ~StopInstance() override;
    StopInstance(const StopInstance&) = delete;
    StopInstance& operator=(const StopInstance&) = delete;

    /// Links each transition to the first of `instances` whose stop has the name its action carries. A
    /// transition that leads to no stop of the tour is dropped, with a line in the renderer's log, so that
    /// the transitions and successors still correspond.
    void linkSuccessors(const std::vector<StopInstance*>& instances);

    /// Appends the transition {condition, action} leading to `target`; the instance owns both objects.
    void addTransition(std::unique_ptr<Condition> condition, std::unique_ptr<Action> action,
                       StopInstance* target);
    bool hasSuccessor(const StopInstance* instance) const;
    /// Removes every transition leading to `instance`, with its successor entry.
    void removeSuccessor(const StopInstance* instance);
    /// Removes that transition (found by identity) with its successor; nothing when it is not one of them.
    void removeTransition(const Behavior* transition);

    /// The transitions; replace a transition's condition or action with Behavior::setCondition and
    /// setAction. Add and remove transitions only through the operations above.
    BehaviorList& getTransitions() { return mTransitions; }
    const BehaviorList& getTransitions() const { return mTransitions; }
    /// Successor i is where transition i leads.
    const std::vector<StopInstance*>& getSuccessors() const { return mSuccessors; }

    /// The entry condition, or none.
    Condition* getEntry() const { return mEntry.get(); }
    /// Takes `condition` as the entry condition (none clears it), freeing the one it replaces.
    void setEntry(std::unique_ptr<Condition> condition);
    Condition* getExit() const { return mExit.get(); }
    void setExit(std::unique_ptr<Condition> condition);

    Stop& getStop() const { return *mStop; }
    std::string getStopName() const;
    /// The stop's thumbnail (empty when the stop has none): always the one of its current viewpoint, so a
    /// viewpoint set again shows in the tour graph.
    const Ogre::Image& getThumbnail() const;
    /// Half the thumbnail's diagonal plus 2, from the halves of its sides in whole pixels: 82 for 128 x 96.
    double getRadius() const;
    /// The middle of the thumbnail: (x + width / 2, y + height / 2) in whole numbers.
    Point getCenter() const;

    /// A new "stop" element: "name", "position", then "entry" and "exit" (each only when set) and
    /// "behaviors". The caller links it into its tree.
    TiXmlElement* toXml() const;

    /// The stop in a published VRML97 scene: "Stop {" with its name, its description (the page's copy in the
    /// destination, an address, or "empty.html": qem::SceneExport::stopDescription, which copies the page),
    /// its viewpoint's position and orientation, the string-field forms of the entry and exit conditions
    /// (each only when set) and one "Behavior" per transition.
    std::string toVrml(qem::SceneExport& run) const;
    /// The stop in a published X3D scene: a "ProtoInstance" of "Stop" with the same values, "entry" and
    /// "exit" always there (empty when not set).
    std::unique_ptr<TiXmlElement> toX3d(qem::SceneExport& run) const;

    /// The top-left corner of the thumbnail in the tour graph; the graph moves it.
    std::int32_t x = 0;
    std::int32_t y = 0;
    /// Whether the graph draws the instance; the graph clears it while the instance is dragged.
    bool shown = true;

private:
    BehaviorList mTransitions;
    std::unique_ptr<Condition> mEntry;
    std::unique_ptr<Condition> mExit;
    std::vector<StopInstance*> mSuccessors;
    Stop* mStop;
};
