#pragma once

// The tours of an exhibition: named graphs of stops (StopInstance.h) that a visitor follows. The document
// owns one Tours list, which looks stops up by name in the document's Stops and keeps the entry stop's
// description page, the menu of tours, in step with the list.

#include "StopInstance.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Listener;
class Stop;
namespace qem {
class FolderWriter;
}
class Stops;
class TiXmlElement;

class Tour
{
public:
    /// An empty tour.
    explicit Tour(std::string name);
    /// A tour from a document's "tour" element: "name" (empty when missing), one instance per "stop" child
    /// whose name a stop has (others are left out), in order; then each instance's successors are linked.
    static std::unique_ptr<Tour> fromXml(const TiXmlElement& element, const Stops& stops);
    ~Tour();
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    const std::string& getName() const { return mName; }
    /// Changes the name only; references and the tours page are the document's (Exhibition::renameTour).
    void setName(const std::string& name) { mName = name; }

    /// The names of the instances' stops, in tour order.
    std::vector<std::string> getStopNames() const;
    /// The index of the first instance of that stop, or -1.
    int indexOf(const std::string& stopName) const;
    StopInstance* findInstance(const std::string& stopName) const;
    /// The instance at the index, or none out of range.
    StopInstance* getInstance(int index) const;
    bool contains(const std::string& stopName) const;
    std::size_t size() const { return mInstances.size(); }
    /// The instances in tour order.
    std::vector<StopInstance*> getInstances() const;

    /// A condition of one of the tour's stops (its entry, exit or a transition's) on the distance to a stop
    /// that the tour does not hold.
    struct StrayCondition
    {
        std::string stop; ///< the stop of the tour whose condition it is
        const Condition* condition;
    };
    /// Every such condition, stop by stop in tour order (entry, exit, then the transitions in order). The
    /// visit looks the named stop up in the current tour only, so none of them ever holds.
    std::vector<StrayCondition> conditionsOnStopsOutside() const;

    /// Appends a new instance of the stop (StopInstance's constructor, placed by `random`), apart from the
    /// tour's other stops in the graph: drawn again while its circle would come near another's, and where the
    /// square the places are drawn in holds no free place, at the first free place of a grid as wide as that
    /// square, row after row down. False, with the tour unchanged, when the tour holds the stop already or no
    /// stop has the name.
    bool addStop(const Stops& stops, const std::string& stopName, const qem::RandomRange& random = {});
    /// Takes the stop's instance out of the tour after removing every transition of the other instances that
    /// leads to it, and hands it over (none, with nothing changed, when the tour does not hold the stop).
    std::unique_ptr<StopInstance> takeStop(const std::string& stopName);
    /// takeStop, destroying the instance; false when the tour does not hold the stop.
    bool removeStop(const std::string& stopName);

    /// A new "tour" element with one "stop" per instance in order; the caller links it into its tree.
    TiXmlElement* toXml() const;

    /// The tour in a published VRML97 scene: "Tour {", its name, and "stops [" with each instance's text
    /// (StopInstance::toVrml) in tour order.
    std::string toVrml(qem::SceneExport& run) const;
    /// The tour in a published X3D scene: a "ProtoInstance" of "Tour" with its name and stops.
    std::unique_ptr<TiXmlElement> toX3d(qem::SceneExport& run) const;

private:
    /// Moves the new instance apart from the tour's others (addStop).
    void placeApart(StopInstance& instance, const qem::RandomRange& random) const;

    std::string mName;
    std::vector<std::unique_ptr<StopInstance>> mInstances;
};

class Tours
{
public:
    /// An empty list over the document's stops.
    Tours(Stops& stops, Listener* listener);
    /// The list of a document's "tours" element (none: an empty list): one tour per "tour" child in order,
    /// each reported to the listener once it is in the list.
    static std::unique_ptr<Tours> fromXml(Stops& stops, const TiXmlElement* element, Listener* listener);
    ~Tours();
    Tours(const Tours&) = delete;
    Tours& operator=(const Tours&) = delete;

    /// The first tour of exactly that name, or none.
    Tour* find(const std::string& name) const;
    int indexOf(const std::string& name) const;
    /// The tour at the index, or none out of range.
    Tour* getTour(int index) const;
    std::vector<std::string> getNames() const;
    std::size_t size() const { return mTours.size(); }

    /// Appends a new empty tour, rewrites the tours page of `entryStop` through `files`, then reports the
    /// tour to the listener. False, with the reason reported to the user and nothing changed, when the name
    /// is not one a tour can take (qem::isValidName).
    bool add(const std::string& name, Stop* entryStop, qem::FolderWriter& files);
    /// Takes the first tour of that name out of the list, rewrites the tours page, reports the removal to the
    /// listener and then destroys the tour; false when no tour has the name.
    bool remove(const std::string& name, Stop* entryStop, qem::FolderWriter& files);
    /// Adds the stop to the tour (Tour::addStop) and, when it was added, reports (tour, stop) to the
    /// listener.
    bool addStopToTour(const std::string& tourName, const std::string& stopName);
    /// Removes the stop from the tour (Tour::takeStop), reports (tour, stop) to the listener, then destroys
    /// the instance; false when there is no such tour or it does not hold the stop.
    bool removeStopFromTour(const std::string& tourName, const std::string& stopName);
    /// removeStopFromTour for every tour, in list order.
    void removeStopEverywhere(const std::string& stopName);

    /// Rewrites the entry stop's description page through `files` as the menu of tours: one link per tour, in
    /// list order, each running the action that changes to that tour. Written only when the page is a file
    /// that exists inside the exhibition folder (not for an address, nor without an entry stop) and does not
    /// hold the menu already, replaced atomically; a page that cannot be written is reported to the user.
    /// False when it was not written for that.
    bool writeToursPage(qem::FolderWriter& files, const Stop* entryStop) const;
    /// Whether the page writeToursPage writes links to these tours, in their order (whatever else it holds),
    /// or there is no such page: a folder that a crash left ahead of its document does not.
    bool toursPageFollows(const std::string& exhibitionFolder, const Stop* entryStop) const;
    /// The file writeToursPage writes, when it writes one.
    static std::optional<std::string> toursPagePath(const std::string& exhibitionFolder,
                                                    const Stop* entryStop);

    /// A new "tours" element with one "tour" per tour in list order; the caller links it into its tree.
    TiXmlElement* toXml() const;

    /// Where new instances are placed from (none: the renderer's generator).
    void setRandomSource(qem::RandomRange random) { mRandom = std::move(random); }

private:
    std::vector<std::unique_ptr<Tour>> mTours;
    Stops& mStops;
    Listener* mListener;
    qem::RandomRange mRandom;
};
