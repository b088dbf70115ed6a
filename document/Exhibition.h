#pragma once

// The document of one virtual exhibition: its environment, items, stops and tours, kept in the exhibition's
// folder and stored in one XML document "<name>.qem" there. The editor creates, loads, edits and saves
// documents; the viewer and the player load one and only read it. Only the editor passes its Listener, to
// which the lists report what they add and remove.
//
// The document file: XML without declaration, root "scene" with "navigation", "zov", "environment" (only with
// an environment), "items", "stops" and "tours", written in this order and read by name in any order (the
// first child of each name). Paths are UTF-8; the exhibition folder is the document's folder.
//
// Long operations log banners framed by asterisks to the renderer's log. Failures are reported to the user
// (qem::reportError): a document that cannot be read makes no document, and a save that fails leaves the old
// file whole.
//
// The document is the writer of its folder (qem::FolderWriter): its own operations and the editor's commands
// write, make and remove files and folders there through it. In the editor it keeps on disk what they are
// about to replace or remove until the next save (qem::UnsavedFiles), so that a document left without saving,
// or not closed at all, puts back what they wrote and nothing else (a file the author put in the folder, or
// changed outside the program, stays as it is); a folder they remove waits there for the save. The viewer
// and the player open a document to show it: they write nothing and keep nothing.

#include "Env.h"
#include "FolderWriter.h"
#include "Items.h"
#include "SceneExport.h"
#include "Stops.h"
#include "TargetRenaming.h"
#include "Tours.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

class Listener;
class TiXmlElement;

namespace Ogre {
class RenderWindow;
class Root;
class SceneManager;
} // namespace Ogre

class Exhibition : public qem::FolderWriter
{
public:
    /// What a document is opened for: the editor edits it, the viewer and the player only show it (and
    /// keep nothing, since they write nothing).
    enum class Opening
    {
        ToEdit,
        ToShow
    };

    /// A new exhibition `name` in the folder `parentFolder`/`name` (made here; the parent must exist) with
    /// the document `name`.qem there: no environment, no items, the entry stop (Stops' new list, with the
    /// description templates of `templateFolder`), no tours; then saved. None, with the reason reported,
    /// when the name is not valid (qem::isValidName), the folder cannot be made, another editor holds it
    /// (as load says) or the first save fails.
    static std::unique_ptr<Exhibition> create(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                              Ogre::RenderWindow* window, const std::string& name,
                                              const std::string& templateFolder,
                                              const std::string& parentFolder, Listener* listener);
    /// The document at `path`: its engine settings ("zov"; none keeps the engine's), navigation settings,
    /// environment, items, stops and tours; then the view stands at the first stop's viewpoint. Models that
    /// fail to load are reported one by one and the document loads without them. None, with an error naming
    /// the file reported, when the file is missing, empty, not well-formed XML, its root is not "scene", its
    /// "zov" cannot be read, or anything else fails half way: the scene, the collision world, the resource
    /// groups and the engine are then as they were. Opened to edit, also none, with the reason reported,
    /// while another editor that still runs holds the folder (its keep, UnsavedFiles); opened to show, such
    /// a folder is shown as it stands. What a program that ended without closing the document wrote into the
    /// folder after its last save is put back first (UnsavedFiles::recoverLeftKeep), and the author is told
    /// so once: "The exhibition was not closed properly: the changes made after its last save were undone."
    static std::unique_ptr<Exhibition> load(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                            Ogre::RenderWindow* window, const std::string& path,
                                            Listener* listener, Opening opening = Opening::ToEdit);
    /// Whether the file at `path` reads as an exhibition document, as load first checks (there is such a
    /// file, it is not empty, it is whole, well-formed XML with the root "scene", and in the editor no other
    /// editor holds it); when not, the error load would give is reported. Touches no scene: the editor asks
    /// before it closes the open exhibition.
    static bool isReadable(const std::string& path);
    /// The error isReadable would report for the file at `path`, without reporting it; empty when it reads.
    static std::string readFailure(const std::string& path);
    /// The full path of the environment's model file that the document at `path` names, when there is no
    /// such file; empty when the document names none, the file is there, or the document does not read.
    /// Touches no scene: the visitors' front ends ask before they start the renderer.
    static std::string missingEnvironmentModel(const std::string& path);
    /// The full path of the page that lists the tours of the document at `path` (its entry stop's page, a
    /// file of the exhibition), when the document has several tours, so that a visit begins on that page, and
    /// the page is missing or cannot be read; empty otherwise, and when the document does not read. Touches
    /// no scene, as missingEnvironmentModel.
    static std::string missingToursPage(const std::string& path);
    /// destroy().
    ~Exhibition();
    Exhibition(const Exhibition&) = delete;
    Exhibition& operator=(const Exhibition&) = delete;

    /// Brings the environment's structure up to date (for the current avatar, its top at the first stop's
    /// height; without a stop the structure is left as it is), writes the entry stop's page of tours where it
    /// does not follow the document, and writes the document, replacing the file atomically; then nothing is
    /// kept any more (a folder removed since the last save is deleted). False, with the reason reported, the
    /// old file whole and everything still kept, when the file cannot be written.
    bool save();
    /// The document as save would write it now, the structure as it stands (not brought up to date).
    std::string toText() const;
    /// The text of `part`, an element a part of the document wrote (its toXml), which is freed here: two
    /// parts are saved alike exactly when their texts are equal.
    static std::string partText(TiXmlElement* part);
    /// Whether the document differs from what its last load or save left in its file (toText then and now),
    /// or a file of the exhibition folder that an edit wrote differs from what that save left, or a folder an
    /// edit removed waits in the keep (a removal whose save failed), or a file made
    /// from the document (the entry stop's page of tours) does not follow it: every change counts, whatever
    /// made it, and a change undone no longer does. It writes the whole document and reads those files: the
    /// editor asks it before it closes or replaces one, never in passing.
    bool isModified() const;
    /// Counts a change of the document made outside its own operations (an element's setter, an edit in a
    /// dialog), for hasChanges, and announces it.
    void noteChange();
    /// The item moves on the undo stack changed (a move made, undone or redone, or records dropped): they
    /// count by where the stack stands (hasChanges), and the change is announced.
    void noteMoves();
    /// The one follower of the document's changes (the editor's title and status line), or none: told once
    /// per change, after the change is counted (its own operations, noteChange, noteMoves), and after every
    /// save that wrote the file. It must not outlive its follower: whoever sets it sets none before it goes.
    void setChangeNotice(std::function<void()> notice) { mChangeNotice = std::move(notice); }
    /// Whether the document has changed since its last load or save, told from counts at the same cost
    /// whatever its size (the editor's title asks at every change): each of its own operations that changed
    /// something and each noted change count until the next save, and the item moves on the undo stack count
    /// as long as the stack stands elsewhere than it stood then (undoing a move takes it back). A change
    /// reverted by hand still counts; isModified, which compares the text, no longer sees it.
    bool hasChanges() const;
    /// Brings the environment's structure up to date for the current avatar, where a visitor entering at the
    /// first stop stands (qem::automaticCellBox), as save does before writing, its images written through
    /// this writer; without an environment or a stop nothing changes.
    void updateStructure();
    /// The environment's structure: first brought up to date with the scene (updateStructure) when
    /// `refreshed`, made when there is none yet; none without an environment.
    Connectivity* structure(bool refreshed);
    /// The box that the eyes of visitors standing in the environment fill: each cell's slab at eye height
    /// (qem::standingSlab) of the structure as the scene stands (an automatic one as it would be made now,
    /// without making it). A null box without an environment or where no visitor stands.
    Ogre::AxisAlignedBox standingRange() const;
    /// Destroys the tours, the stops, the items and the environment, in this order, taking their nodes out of
    /// the scene; their files stay. What the edits since the last save wrote into the folder is put back as
    /// that save left it, as far as it still stands as they wrote it, and what they removed comes back
    /// (qem::UnsavedFiles). Nothing more happens a second time. The keep itself goes with the document.
    void destroy();

    /// The document's full path.
    const std::string& getFilePath() const { return mFilePath; }
    /// The folder of the document, without a trailing separator: the one its writer writes into.
    using qem::FolderWriter::getFolder;

    /// Replaces the environment by the model `modelFile` and saves. The new environment is imported (its
    /// files in a folder "Environment" of its own, or "Environment_0", ... while the old one holds that name)
    /// and loaded beside the old one; only when it has loaded whole does the old one go, its folder removed
    /// into the keep, and the document is saved. False when the import is refused or the model does not load
    /// whole (reported with the file and what in it failed; the folder, the scene and the document are then
    /// as they were), or when the save fails (reported): the new environment is then a change not saved yet,
    /// and the old one's folder waits in the keep until a save no longer names it (a discard brings it back).
    bool changeEnvironment(const std::string& modelFile);
    /// The first environment of an exhibition just made: as changeEnvironment, but a refused import is
    /// reported alone (the caller tells that the exhibition was not made).
    bool setFirstEnvironment(const std::string& modelFile);

    /// Imports the model as a new item (Items::add) and marks the structure out of date; none when refused.
    Item* addItem(const std::string& name, const std::string& modelFile);
    /// Removes the item with its folder (Items::remove; the folder waits in the keep for the next save) and
    /// marks the structure out of date.
    void removeItem(const std::string& name);
    /// Clones the item under a new name (Items::clone) and marks the structure out of date; none when
    /// refused.
    Item* cloneItem(const std::string& name, const Item& item);
    Item* findItem(const std::string& name) const;

    /// Creates a stop at the current view (Stops::createStop), its problem's ranges the environment's box;
    /// none when refused.
    Stop* addStop(const std::string& name);
    /// Removes the stop from every tour (each tour reported), then the stop with its folder (which waits in
    /// the keep for the next save).
    void removeStop(const std::string& name);
    /// Gives the stop the viewpoint `pose` with a new thumbnail, written through this writer; a new pose or
    /// a new picture counts as a change. The entry stop's height bounds an automatic structure, which is then
    /// out of date.
    void setViewpoint(Stop& stop, const qem::Pose& pose);
    Stop* findStop(const std::string& name) const;

    /// Adds an empty tour (Tours::add) and rewrites the entry stop's page; false when refused.
    bool addTour(const std::string& name);
    /// Removes the tour (Tours::remove) and rewrites the entry stop's page.
    void removeTour(const std::string& name);
    Tour* findTour(const std::string& name) const;
    /// Tours::addStopToTour and removeStopFromTour.
    bool addTourStop(const std::string& tour, const std::string& stop);
    bool removeTourStop(const std::string& tour, const std::string& stop);

    /// Renames the item, stop or tour `oldName` and every condition and action that names it: in the tours
    /// (entry and exit conditions, transitions) and in the stops' behaviours. Links, and things of another
    /// kind with that name, keep theirs. The item's and the stop's folders keep their names; a tour's new
    /// name is written into the entry stop's page. False, with nothing changed, when nothing has `oldName`;
    /// also, with the reason reported, when `newName` is not valid (qem::isValidName) or another thing of
    /// that kind has it already.
    bool renameItem(const std::string& oldName, const std::string& newName);
    bool renameStop(const std::string& oldName, const std::string& newName);
    bool renameTour(const std::string& oldName, const std::string& newName);

    /// Exports the environment and the items, without stops, tours or behaviours, as a static scene into
    /// `destination` (made when missing; nothing in it is removed), in the form `format` names, compared
    /// exactly:
    /// - "VRML": "<exhibition name>.wrl" inlining one VRML97 file per element (exportElement), the
    ///   environment first, then the items in list order, each line "DEF <sanitized name> Inline { url
    ///   \"<file>\" }";
    /// - "X3D": "<exhibition name>.x3d" holding the scene manager's whole node tree (x3dTransform);
    /// - "OSM" for an ".osm" environment, "SCENE" for a ".scene" one: the environment's folder with its scene
    ///   document, which gains one entry per item entity (exportElement, the item folders copied beside it),
    ///   saved as "<exhibition name>.osm" or ".scene".
    /// Pictures the scenes show are copied beside them. Without an environment, a destination, or with any
    /// other format (or "OSM" and "SCENE" for an environment of another kind) nothing is written. The status
    /// says what went wrong.
    qem::ExportStatus exportScene(const std::string& destination, const std::string& format) const;
    /// The environment's own form of exportScene: "OSM" for an ".osm" environment, "SCENE" for a ".scene"
    /// one; empty without an environment or when its form has no writer (a COLLADA document, a picture), so
    /// that the scene can only be written as "VRML" or "X3D".
    std::string ownSceneFormat() const;
    /// Publishes the exhibition into `destination` (made when missing; nothing in it is removed) for a web
    /// browser with a plug-in, in `format` "VRML 97" or "X3D": the pages "index.html" (the format's index
    /// page), "credits.html" and "empty.html", the picture "logo.jpg" and the prototype file, all copied from
    /// the templates (the first files of their names in the tree of the folder "media/templates" of
    /// `templateFolder`, or of `templateFolder` itself when it has none); the environment's scene; the
    /// exhibition's scene, which holds the tours with their stops, conditions and transitions, and the items
    /// with their routes; the published stops' pages and the pictures. Without an environment, a destination
    /// or with any other format nothing is written. The status says what went wrong; what could be written is
    /// written all the same.
    qem::ExportStatus publish(const std::string& destination, const std::string& templateFolder,
                              const std::string& format) const;

    /// The environment, or none before the first one is set.
    Env* getEnvironment() const { return mEnvironment.get(); }
    Items& getItems() const { return *mItems; }
    Stops& getStops() const { return *mStops; }
    Tours& getTours() const { return *mTours; }
    /// The first stop, or none when there is no stop.
    Stop* getEntryStop() const;

private:
    /// changeEnvironment, reporting a refused import with `refusedTail` on a line of its own after why.
    bool placeEnvironment(const std::string& modelFile, const std::string& refusedTail);
    Exhibition(Ogre::SceneManager* sceneManager, Ogre::Root* root, Ogre::RenderWindow* window,
               std::string path, Listener* listener, Opening opening);
    /// The document object for the file `path`, its writer taking the folder's keep when it is opened to
    /// edit; none, reported, when another editor holds the keep.
    static std::unique_ptr<Exhibition> make(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                            Ogre::RenderWindow* window, const std::string& path,
                                            Listener* listener, Opening opening);
    void markStructureOutdated();
    /// Where a new item lands: in the environment, off the routes a carried visitor walks from the entry
    /// stop to each other stop (found with one search from the entry, Connectivity::routesFrom) and off the
    /// doorways of the environment's structure as it stands (none is made for it; without one, no doorways,
    /// and a straight way where a visitor walks straight).
    qem::Landing landing();
    /// Whether the files made from the document (the entry stop's page of tours) follow it.
    bool derivedFilesFollow() const;

    bool refuseRename(const std::string& newName, bool taken) const;
    template <class Named>
    bool rename(Named* thing, const Named* holder, qem::TargetKind kind, const std::string& oldName,
                const std::string& newName);
    void renameEverywhere(qem::TargetKind kind, const std::string& oldName, const std::string& newName);

    Ogre::SceneManager* mSceneManager;
    Ogre::Root* mRoot;
    Ogre::RenderWindow* mWindow;
    std::string mFilePath;
    Listener* mListener;
    std::unique_ptr<Env> mEnvironment;
    std::unique_ptr<Items> mItems;
    std::unique_ptr<Stops> mStops;
    std::unique_ptr<Tours> mTours;
    /// Counts a change when the operation did something (a thing made, or true), and hands its result on.
    template <class Result> Result noted(Result done)
    {
        if (done)
            noteChange();
        return done;
    }
    /// Starts the counts of hasChanges afresh: the document is as its file holds it.
    void markSaved();
    /// Tells the follower of the changes, when there is one.
    void announceChange() const;

    /// toText() as of the last load or save.
    std::string mSavedText;
    unsigned long mChanges = 0;      ///< changes counted since the document was made
    unsigned long mSavedChanges = 0; ///< mChanges at the last load or save
    unsigned long mSavedMoves = 0;   ///< where the item moves' undo stack stood then
    std::function<void()> mChangeNotice;
};
