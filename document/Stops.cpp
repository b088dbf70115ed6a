/*
 * Keeps an exhibition's stops: each Stop has a folder below "Stops", a viewpoint whose marker
 * hangs on the list's hidden "Stops" scene node, a description and behaviours. Stops holds them in
 * order, tells the listener of each addition and removal, and writes them back as XML. New stops
 * get a free folder through the exhibition's FolderWriter, while stops read from a document take
 * their folder and children as stored. The destructor destroys the stops before the node their
 * markers hang on.
 */
#include "Stops.h"

#include "ErrorReport.h"
#include "ExhibitionPath.h"
#include "FolderWriter.h"
#include "Listener.h"
#include "NameCheck.h"
#include "NamedList.h"
#include "SceneHelpers.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>
#include <wx/translation.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace {

const char* const kStopsFolder = "Stops";
const char* const kTemplates[] = {"empty.xml", "empty.html"};

/// The first of "Stops/<name>", "Stops/<name>_0", "Stops/<name>_1", ... that is free in the folder.
std::string freeStopFolder(const std::string& name, const qem::FolderWriter& files)
{
    // The first try has no suffix: with "Stops/Hall" and "Stops/Hall_0" taken, "Hall" gets
    // "Stops/Hall_1".
    const std::string base = std::string(kStopsFolder) + "/" + name;
    std::string folder = base;
    for (unsigned n = 0; !files.isFree(folder); ++n)
        folder = base + "_" + std::to_string(n);
    return folder;
}

/// A stop's folder, relative to the exhibition folder, when it is one the program may delete: a folder
/// strictly below "Stops" inside the exhibition folder.
std::optional<std::string> deletableStopFolder(const std::string& folder)
{
    const std::optional<std::string> inside = qem::relativeInsideFolder(folder);
    const std::string prefix = std::string(kStopsFolder) + "/";
    // The slash belongs to the prefix, so "Stops" itself and a sibling such as "StopsOld/a" fail
    // the test and are never deleted.
    if (!inside || inside->compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return inside;
}

} // namespace

Stop::Stop(const std::string& name, Ogre::SceneNode* stopsNode, qem::FolderWriter& files,
           const Ogre::AxisAlignedBox& scene)
    : mName(name), mFolder(freeStopFolder(name, files))
{
    // A document may come without its "Stops" folder (written by hand, or the empty folder deleted). A
    // folder that cannot be made shows as the thumbnail that cannot be written (logged): the stop is made.
    files.makeFolder(mFolder);
    // The folder is made before the viewpoint because the thumbnail is written into it; if the
    // viewpoint throws, the folder just made is removed and the exception passes on, so the caller
    // gets neither stop nor folder.
    try {
        mViewpoint = std::make_unique<StopViewpoint>(stopsNode, files, mFolder, scene);
    } catch (...) {
        files.removeFolder(mFolder);
        throw;
    }
    mDescription = std::make_unique<StopDescription>();
    mBehaviors = std::make_unique<BehaviorList>();
}

Stop::Stop(const TiXmlElement& element, Ogre::SceneNode* stopsNode, const std::string& exhibitionFolder)
    : mName(qem::attributeText(&element, "name")), mFolder(qem::attributeText(&element, "folder"))
{
    mViewpoint =
        StopViewpoint::fromXml(element.FirstChildElement("viewpoint"), stopsNode, exhibitionFolder, mFolder);
    mDescription = StopDescription::fromXml(element.FirstChildElement("description"));
    mBehaviors = std::make_unique<BehaviorList>(element.FirstChildElement("behaviors"));
}

Stop::~Stop() = default;

std::string Stop::getFolderPath(const std::string& exhibitionFolder) const
{
    return exhibitionFolder + "/" + mFolder;
}

TiXmlElement* Stop::toXml() const
{
    auto* element = new TiXmlElement("stop");
    element->SetAttribute("name", mName);
    element->SetAttribute("folder", mFolder);
    element->LinkEndChild(mViewpoint->toXml());
    element->LinkEndChild(mDescription->toXml());
    element->LinkEndChild(mBehaviors->toXml());
    return element;
}

Stops::Stops(Ogre::SceneManager* sceneManager, Listener* listener) : mListener(listener)
{
    mNode = sceneManager->getRootSceneNode()->createChildSceneNode("Stops");
    // Hidden with all its children, matching mMarkersShown's false start; append applies the flag
    // again for each new marker.
    mNode->setVisible(false, true);
}

Stops::Stops(Ogre::SceneManager* sceneManager, const std::string& templateFolder, qem::FolderWriter& files,
             Listener* listener)
    : Stops(sceneManager, listener)
{
    std::error_code error;
    // An error while testing counts as absent, so the folder and templates are written; an
    // existing folder keeps its files untouched.
    if (!std::filesystem::exists(qem::joinPath(files.getFolder(), kStopsFolder), error)) {
        files.makeFolder(kStopsFolder);
        for (const char* name : kTemplates) {
            // A template that cannot be read or copied is missing, as a stop's page started from it would be.
            std::ifstream in(std::filesystem::u8path(qem::joinPath(templateFolder, name)), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A template that could not be opened, or failed while being read, is skipped rather
            // than written as an empty file.
            if (!in.is_open() || in.bad())
                continue;
            try {
                files.writeFile(std::string(kStopsFolder) + "/" + name, bytes);
            } catch (const std::runtime_error& failure) {
                // Only runtime_error is caught here, and the next template is still tried.
                qem::logMessage(failure.what());
            }
        }
    }

    // Made through createStop with the default empty scene box, so the entry stop lands at index 0
    // and the listener hears of it.
    Stop* entry = createStop(_("--- Entry ---").utf8_string(), files);
    if (!entry)
        return;
    StopDescription& description = entry->getDescription();
    description.setOwnFile(files, entry->getFolder());
    // The entry page doubles as the menu of tours: a fixed size in the middle of the window.
    description.width = 400;
    description.relativeW = false;
    description.height = 240;
    description.relativeH = false;
    description.alignment = 8;
    description.opacity = 1.0f;
    description.transparent = false;
}

std::unique_ptr<Stops> Stops::fromXml(Ogre::SceneManager* sceneManager, const std::string& exhibitionFolder,
                                      const TiXmlElement* element, Listener* listener)
{
    // The constructor is private, so std::make_unique cannot reach it; a plain new inside this
    // member can.
    std::unique_ptr<Stops> stops(new Stops(sceneManager, listener));
    if (!element)
        return stops;
    // Only "stop" children are read, in document order, so list indices, and the entry stop at 0,
    // follow the file.
    for (const TiXmlElement* child = element->FirstChildElement("stop"); child;
         child = child->NextSiblingElement("stop"))
        stops->append(std::make_unique<Stop>(*child, stops->mNode, exhibitionFolder));
    return stops;
}

Stops::~Stops()
{
    // Stops go first: each Stop's destructor removes its marker while the node still exists.
    mStops.clear();
    Ogre::SceneManager* sceneManager = mNode->getCreator();
    if (Ogre::SceneNode* parent = mNode->getParentSceneNode())
        parent->removeChild(mNode);
    // Whatever still hangs directly on the node is destroyed through its creator; detachObject(0)
    // always takes the current first, and the cast makes 0 an index rather than a null object
    // pointer.
    while (mNode->numAttachedObjects() > 0)
        sceneManager->destroyMovableObject(mNode->detachObject(static_cast<unsigned short>(0)));
    sceneManager->destroySceneNode(mNode);
}

void Stops::append(std::unique_ptr<Stop> stop)
{
    // A new marker starts visible, and taking its thumbnail shows every marker again: all follow the list.
    mNode->setVisible(mMarkersShown, true);
    // The listener is called after push_back, so a listener that looks the name up finds the stop.
    mStops.push_back(std::move(stop));
    if (mListener)
        mListener->stopAdded(mStops.back()->getName());
}

Stop* Stops::createStop(const std::string& name, qem::FolderWriter& files, const Ogre::AxisAlignedBox& scene)
{
    // The name is checked before any folder is made, so a rejected name leaves disk and list
    // untouched.
    if (!qem::isValidName(name)) {
        qem::reportError(_("Error").utf8_string(), qem::invalidNameMessage(name));
        return nullptr;
    }
    std::unique_ptr<Stop> stop;
    try {
        stop = std::make_unique<Stop>(name, mNode, files, scene);
    } catch (const std::exception& e) {
        qem::reportError(_("Error").utf8_string(), e.what());
        return nullptr;
    }
    append(std::move(stop));
    // The pointer stays valid while the stop is in the list: growing the vector moves only the
    // unique_ptrs, not the stops.
    return mStops.back().get();
}

bool Stops::remove(const std::string& name, qem::FolderWriter& files)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    // The stop leaves the list before its folder goes and before it is destroyed, so the listener
    // is told only once nothing of it remains.
    std::unique_ptr<Stop> stop = std::move(mStops[static_cast<std::size_t>(index)]);
    mStops.erase(mStops.begin() + index);
    if (const std::optional<std::string> folder = deletableStopFolder(stop->getFolder()))
        files.removeFolder(*folder);
    else
        qem::logMessage("The stop \"" + name + "\" was removed, but not its folder \"" + stop->getFolder() +
                        "\", which does not lie below the exhibition's \"Stops\" folder.");
    // Copied because getName returns a reference into the stop destroyed on the next line.
    const std::string removed = stop->getName();
    stop.reset();
    if (mListener)
        mListener->stopRemoved(removed);
    return true;
}

Stop* Stops::find(const std::string& name) const
{
    return getStop(indexOf(name));
}

int Stops::indexOf(const std::string& name) const
{
    return qem::indexOfName(mStops, name, std::mem_fn(&Stop::getName));
}

Stop* Stops::getStop(int index) const
{
    return qem::entryAt(mStops, index);
}

Stop* Stops::findByMarker(const Ogre::SceneNode* node) const
{
    if (!node)
        return nullptr;
    for (const auto& stop : mStops)
        if (stop->getViewpoint().getMarker() == node)
            return stop.get();
    return nullptr;
}

std::vector<std::string> Stops::getNames() const
{
    return qem::namesOf(mStops, std::mem_fn(&Stop::getName));
}

void Stops::showMarkers(bool shown)
{
    mMarkersShown = shown;
    // The flag is kept so that stops appended later follow it.
    mNode->setVisible(shown, true);
}

TiXmlElement* Stops::toXml() const
{
    auto* element = new TiXmlElement("stops");
    for (const auto& stop : mStops)
        element->LinkEndChild(stop->toXml());
    return element;
}
