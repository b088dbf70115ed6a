#pragma once

// The stops of an exhibition: named places, each with a viewpoint (StopViewpoint.h), an HTML description
// (StopDescription.h), a list of behaviours and a folder of its own below the exhibition's "Stops" folder.
// The document owns one Stops list; its first stop is the entry stop, whose description page lists the tours.
// Tours refer to stops by name through this list. Paths are UTF-8; every function that writes a stop's files
// takes the exhibition folder's writer (qem::FolderWriter).

#include "Behavior.h"
#include "StopDescription.h"
#include "StopViewpoint.h"

#include <memory>
#include <string>
#include <vector>

class Listener;
class TiXmlElement;

namespace qem {
class FolderWriter;
}

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

class Stop
{
public:
    /// A new stop at the current view: its folder "Stops/<name>" (with "_0", "_1", ... appended while that
    /// place is not free: a file or folder stands there, or a folder removed since the last save waits to
    /// come back there) is made through `files`, its viewpoint taken with the thumbnail written there and its
    /// marker hung below `stopsNode`; no description page, laid out top left at half the window's width and a
    /// third of its height; no behaviours. The name is used as given. Its problem's ranges are `scene`
    /// (StopViewpoint's). Throws, leaving nothing made, when the viewpoint's marker cannot be made.
    Stop(const std::string& name, Ogre::SceneNode* stopsNode, qem::FolderWriter& files,
         const Ogre::AxisAlignedBox& scene = Ogre::AxisAlignedBox());
    /// A stop from a document's "stop" element: the name and folder as they stand (a missing attribute reads
    /// as empty text; no folder is made or tested), the viewpoint, description and behaviours from the
    /// children (a missing child gives the defaults).
    Stop(const TiXmlElement& element, Ogre::SceneNode* stopsNode, const std::string& exhibitionFolder);
    /// Removes the marker; the folder stays on disk.
    ~Stop();
    Stop(const Stop&) = delete;
    Stop& operator=(const Stop&) = delete;

    const std::string& getName() const { return mName; }
    /// Changes the name only: the folder keeps the name it was made under. References by name in conditions
    /// and actions are the document's to rename (Exhibition::renameStop).
    void setName(const std::string& name) { mName = name; }
    /// The folder relative to the exhibition folder: "Stops/" and the folder's name.
    const std::string& getFolder() const { return mFolder; }
    /// The exhibition folder, "/", the relative folder.
    std::string getFolderPath(const std::string& exhibitionFolder) const;

    StopViewpoint& getViewpoint() const { return *mViewpoint; }
    StopDescription& getDescription() const { return *mDescription; }
    BehaviorList& getBehaviors() const { return *mBehaviors; }

    /// A new "stop" element: "name", "folder", then "viewpoint", "description" and "behaviors". The caller
    /// links it into its tree.
    TiXmlElement* toXml() const;

private:
    std::string mName;
    std::unique_ptr<StopViewpoint> mViewpoint;
    std::unique_ptr<StopDescription> mDescription;
    std::string mFolder;
    std::unique_ptr<BehaviorList> mBehaviors;
};

class Stops
{
public:
    /// The list of a new exhibition: the node "Stops" (hidden), the folder "Stops" with the description
    /// templates "empty.xml" and "empty.html" copied from `templateFolder` (only when the folder is new), and
    /// the entry stop, named by the catalogue's "--- Entry ---", with its own description page of 400 x 240
    /// pixels, centred, opaque; all written through `files`. Reports the entry stop to the listener.
    Stops(Ogre::SceneManager* sceneManager, const std::string& templateFolder, qem::FolderWriter& files,
          Listener* listener);
    /// The list of a document's "stops" element (none: an empty list), one stop per "stop" child in order,
    /// each reported to the listener once it is in the list. No folder is made.
    static std::unique_ptr<Stops> fromXml(Ogre::SceneManager* sceneManager,
                                          const std::string& exhibitionFolder, const TiXmlElement* element,
                                          Listener* listener);
    /// Destroys every stop (their folders stay), then the node "Stops" with what hangs on it.
    ~Stops();
    Stops(const Stops&) = delete;
    Stops& operator=(const Stops&) = delete;

    /// Appends a new stop at the current view (Stop's constructor) and reports it to the listener. None,
    /// with the reason reported to the user and nothing made, when the name is not one a stop's folder can
    /// take (qem::isValidName) or the stop cannot be made. Its problem's ranges are `scene`
    /// (StopViewpoint's).
    Stop* createStop(const std::string& name, qem::FolderWriter& files,
                     const Ogre::AxisAlignedBox& scene = Ogre::AxisAlignedBox());
    /// Takes the first stop of that name out of the list, removes its folder through `files` (the document's
    /// writer keeps it until the next save), destroys it and then reports it to the listener; false when no
    /// stop has the name. The folder goes only when it is a folder below "Stops" inside the exhibition
    /// folder; a document naming any other folder loses only the stop (logged).
    bool remove(const std::string& name, qem::FolderWriter& files);

    Stop* find(const std::string& name) const;
    /// The index of the first stop of exactly that name (letter case counts), or -1.
    int indexOf(const std::string& name) const;
    /// The stop at the index, or none out of range. Index 0 is the entry stop.
    Stop* getStop(int index) const;
    /// The first stop whose viewpoint marker is `node`; none for none.
    Stop* findByMarker(const Ogre::SceneNode* node) const;
    std::vector<std::string> getNames() const;
    std::size_t size() const { return mStops.size(); }
    bool empty() const { return mStops.empty(); }

    /// Shows or hides the stops' viewpoint markers (the node "Stops" with everything below it).
    void showMarkers(bool shown);
    bool markersShown() const { return mMarkersShown; }
    Ogre::SceneNode* getNode() const { return mNode; }

    /// A new "stops" element with one "stop" per stop in list order; the caller links it into its tree.
    TiXmlElement* toXml() const;

private:
    Stops(Ogre::SceneManager* sceneManager, Listener* listener);
    void append(std::unique_ptr<Stop> stop);

    std::vector<std::unique_ptr<Stop>> mStops;
    Listener* mListener;
    bool mMarkersShown = false;
    Ogre::SceneNode* mNode = nullptr;
};
