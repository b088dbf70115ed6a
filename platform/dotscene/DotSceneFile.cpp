#include "DotSceneFile.h"

#include <XmlRead.h>

#include <OgreCodec.h>
#include <OgreException.h>
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePlugin.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreViewport.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace qem::dotscene {
namespace {

const char* const kSource = "qem::dotscene::loadDotScene";

[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                "Cannot load the dotScene document '" + path + "': " + why, kSource);
}

/// The plug-in's codec. A renderer root that was never initialised (no render system) installs plug-ins
/// without starting them; the codec only exists once the plug-in is started.
Ogre::Codec* findCodec()
{
    const Ogre::StringVector types = Ogre::Codec::getExtensions();
    return std::find(types.begin(), types.end(), "scene") != types.end() ? Ogre::Codec::getCodec("scene")
                                                                         : nullptr;
}

Ogre::Codec& sceneCodec()
{
    if (Ogre::Codec* codec = findCodec())
        return *codec;
    Ogre::Root& root = Ogre::Root::getSingleton();
    root.loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Plugin_DotScene");
    if (!root.isInitialised())
        for (Ogre::Plugin* plugin : root.getInstalledPlugins())
            if (plugin->getName() == "DotScene Loader")
                plugin->initialise();
    if (Ogre::Codec* codec = findCodec())
        return *codec;
    OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "The dotScene plug-in is not available", kSource);
}

/// Hands out names that are free in the scene manager and not yet given to another object of the document.
class FreeNames
{
public:
    explicit FreeNames(std::function<bool(const std::string&)> inScene) : mInScene(std::move(inScene)) {}

    /// `alsoTaken` also rules out a name, for instance when a resource named after it exists already.
    std::string take(const std::string& name, const std::function<bool(const std::string&)>& alsoTaken = {})
    {
        const auto taken = [&](const std::string& candidate) {
            return mInScene(candidate) || mGiven.count(candidate) || (alsoTaken && alsoTaken(candidate));
        };
        std::string candidate = name;
        for (unsigned n = 0; taken(candidate); ++n)
            candidate = name + " (" + std::to_string(n) + ")";
        mGiven.insert(candidate);
        return candidate;
    }

private:
    std::function<bool(const std::string&)> mInScene;
    std::set<std::string> mGiven;
};

struct Renaming
{
    explicit Renaming(Ogre::SceneManager* sm)
        : nodes([sm](const std::string& n) { return sm->hasSceneNode(n); }),
          entityNames([sm](const std::string& n) { return sm->hasEntity(n); }),
          lights([sm](const std::string& n) { return sm->hasLight(n); }),
          cameras([sm](const std::string& n) { return sm->hasCamera(n); })
    {
    }

    FreeNames nodes, entityNames, lights, cameras;
    std::map<std::string, std::string>
        nodeNames; // the document's node name -> the name given to its first node
    std::vector<TiXmlElement*> entities;
    std::vector<TiXmlElement*> planes; // named once their group exists
};

void rename(TiXmlElement* element, FreeNames& names)
{
    const char* name = element->Attribute("name");
    if (name && *name)
        element->SetAttribute("name", names.take(name));
}

// Nodes first, everywhere, so that look and track targets may name nodes that come later in the document.
void renameNodes(TiXmlElement* element, Renaming& renaming)
{
    for (; element; element = element->NextSiblingElement()) {
        if (element->ValueStr() == "node" && element->Attribute("name") && *element->Attribute("name")) {
            const std::string old = element->Attribute("name");
            rename(element, renaming.nodes);
            renaming.nodeNames.emplace(old, element->Attribute("name"));
        }
        renameNodes(element->FirstChildElement(), renaming);
    }
}

void renameObjects(const std::string& path, TiXmlElement* element, Renaming& renaming)
{
    for (; element; element = element->NextSiblingElement()) {
        const std::string& kind = element->ValueStr();
        if (kind == "entity") {
            const char* mesh = element->Attribute("meshFile");
            if (!mesh || !*mesh)
                refuse(path, "an entity names no mesh");
            renaming.entities.push_back(element);
            rename(element, renaming.entityNames);
        } else if (kind == "plane") {
            renaming.planes.push_back(element);
        } else if (kind == "light") {
            rename(element, renaming.lights);
        } else if (kind == "camera") {
            rename(element, renaming.cameras);
        } else if (kind == "lookTarget" || kind == "trackTarget") {
            const char* target = element->Attribute("nodeName");
            auto it = target ? renaming.nodeNames.find(target) : renaming.nodeNames.end();
            if (it != renaming.nodeNames.end())
                element->SetAttribute("nodeName", it->second);
        }
        renameObjects(path, element->FirstChildElement(), renaming);
    }
}

/// The attributes the plug-in reads as numbers and hands to the renderer: the parts of vectors, turns and
/// colours, and the settings of skies, fog, cameras, lights, planes and terrains.
const std::set<std::string>& numberAttributes()
{
    static const std::set<std::string> names = {
        "x",          "y",           "z",          "w",           "qw",
        "qx",         "qy",          "qz",         "axisX",       "axisY",
        "axisZ",      "angle",       "angleX",     "angleY",      "angleZ",
        "r",          "g",           "b",          "a",           "planeX",
        "planeY",     "planeZ",      "planeD",     "scale",       "bow",
        "tiling",     "curvature",   "distance",   "near",        "far",
        "fov",        "aspectRatio", "powerScale", "inner",       "outer",
        "falloff",    "range",       "constant",   "linear",      "quadratic",
        "width",      "height",      "uTile",      "vTile",       "density",
        "expDensity", "start",       "end",        "linearStart", "linearEnd",
        "worldSize",  "size",        "xSegments",  "ySegments",   "numTexCoordSets"};
    return names;
}

/// Keeps the numbers of the document within what the renderer takes, since the plug-in hands them on as
/// they stand and the renderer stops on an assertion, which ends the program, on some of them: a number that
/// is not finite ("nan", "inf", "1e999") in a position, a turn, a scale, a sky or a camera's clipping, one
/// beyond a million (a thousand kilometres, a scale of a million, beyond which the renderer's sums and
/// products leave the numbers a float holds), a plane's segments below one or so many that it would build
/// without end. Such an attribute is left out, so that the plug-in takes its own default (0 where it has
/// none), or given the value that stands in for it; each one is logged. The author's file is not changed:
/// this is the copy the plug-in reads.
void keepNumbersUsable(const std::string& path, TiXmlElement* element)
{
    for (; element; element = element->NextSiblingElement()) {
        const std::string& kind = element->ValueStr();
        // The least and most a number may be, and what takes its place, where leaving it out would not do: a
        // plane's segments each way (its vertices are numbered in 16 bits) and texture coordinate sets (a
        // vertex has at most eight), and a camera's near clipping distance, which must be above 0 (the
        // renderer's default is 100).
        struct Bounds
        {
            float least, most;
            const char* instead; ///< none: left out
        };
        const auto boundsOf = [&kind](const std::string& name) -> Bounds {
            if (kind == "plane" && (name == "xSegments" || name == "ySegments"))
                return {1, 255, "1"};
            if (kind == "plane" && name == "numTexCoordSets")
                return {0, 8, "1"};
            if (kind == "clipping" && name == "near")
                return {1e-6f, 1e6f, "100"};
            return {-1e6f, 1e6f, nullptr};
        };
        std::vector<std::pair<std::string, std::string>> unusable;
        for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute;
             attribute = attribute->Next()) {
            const std::string& name = attribute->NameTStr();
            if (!numberAttributes().count(name))
                continue;
            const float number = Ogre::StringConverter::parseReal(attribute->ValueStr());
            const Bounds bounds = boundsOf(name);
            if (!std::isfinite(number) || number < bounds.least || number > bounds.most)
                unusable.emplace_back(name, attribute->ValueStr());
        }
        for (const auto& [name, value] : unusable) {
            const char* instead = boundsOf(name).instead;
            Ogre::LogManager::getSingleton().logWarning(
                "dotScene document '" + path + "': " + kind + " " + name + "=\"" + value +
                "\" cannot be used; " +
                (instead ? std::string(instead) + " is taken" : std::string("it is left out")));
            if (instead)
                element->SetAttribute(name, instead);
            else
                element->RemoveAttribute(name);
        }
        keepNumbersUsable(path, element->FirstChildElement());
    }
}

/// Errors the plug-in only writes to the log, since it carries on after them.
class ErrorCatcher : public Ogre::LogListener
{
public:
    ErrorCatcher() : mLog(Ogre::LogManager::getSingleton().getDefaultLog())
    {
        if (mLog)
            mLog->addListener(this);
    }
    ~ErrorCatcher() override
    {
        if (mLog)
            mLog->removeListener(this);
    }
    ErrorCatcher(const ErrorCatcher&) = delete;
    ErrorCatcher& operator=(const ErrorCatcher&) = delete;

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override
    {
        if (level == Ogre::LML_CRITICAL && message.find("DotSceneLoader") != std::string::npos &&
            mError.empty())
            mError = message;
    }

    const std::string& error() const { return mError; }

private:
    Ogre::Log* mLog;
    std::string mError;
};

/// Restores the renderer's world resource group, which the plug-in takes as the group of what it loads.
class WorldGroup
{
public:
    explicit WorldGroup(const std::string& group)
        : mPrevious(Ogre::ResourceGroupManager::getSingleton().getWorldResourceGroupName())
    {
        Ogre::ResourceGroupManager::getSingleton().setWorldResourceGroupName(group);
    }
    ~WorldGroup() { Ogre::ResourceGroupManager::getSingleton().setWorldResourceGroupName(mPrevious); }
    WorldGroup(const WorldGroup&) = delete;
    WorldGroup& operator=(const WorldGroup&) = delete;

private:
    std::string mPrevious;
};

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void applyBackground(const TiXmlElement* scene, Ogre::RenderWindow* window)
{
    const TiXmlElement* environment = scene->FirstChildElement("environment");
    const TiXmlElement* background =
        environment ? environment->FirstChildElement("colourBackground") : nullptr;
    if (!background || !window)
        return;
    auto component = [background](const char* name) {
        const char* text = background->Attribute(name);
        return text ? Ogre::StringConverter::parseReal(text) : 0.0f;
    };
    const Ogre::ColourValue colour(component("r"), component("g"), component("b"));
    for (unsigned short i = 0; i < window->getNumViewports(); ++i)
        window->getViewport(i)->setBackgroundColour(colour);
}

} // namespace

bool loadDotScene(const std::string& path, Ogre::SceneNode* target, Ogre::RenderWindow* window,
                  const std::string& group, const MeshResolver& meshFor, const GroupInitialiser& initialise,
                  const std::string* text)
{
    TiXmlDocument document;
    if (!(text ? scopelet::parseXmlText(document, *text) : scopelet::readXmlFile(document, path)))
        refuse(path, scopelet::xmlReadError(document));
    TiXmlElement* scene = document.RootElement();
    if (!scene || scene->ValueStr() != "scene")
        refuse(path, "not a dotScene document");
    if (!scene->Attribute("formatVersion"))
        refuse(path, "the scene has no format version");

    keepNumbersUsable(path, scene->FirstChildElement());
    Renaming renaming(target->getCreator());
    renameNodes(scene->FirstChildElement(), renaming);
    renameObjects(path, scene->FirstChildElement(), renaming);

    Ogre::Codec& codec = sceneCodec();

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(group))
        groups.createResourceGroup(group, true);
    const std::string folder = folderOf(path);
    if (!groups.resourceLocationExists(folder, group))
        groups.addResourceLocation(folder, "FileSystem", group);
    if (!groups.isResourceGroupInitialised(group)) {
        try {
            if (initialise)
                initialise(group);
            else
                groups.initialiseResourceGroup(group);
        } catch (const Ogre::ItemIdentityException& e) {
            // The group's scripts define a name that another group (the same model loaded elsewhere) has
            // defined already: that definition stays the one the document's objects get.
            Ogre::LogManager::getSingleton().logWarning("dotScene document '" + path +
                                                        "': " + e.getDescription());
        }
    }

    // A plane becomes an entity of the plane's name and a mesh of that name with "mesh" appended, made in the
    // group: both must be free. The plug-in needs the name, so an unnamed plane gets one.
    auto& meshes = Ogre::MeshManager::getSingleton();
    for (TiXmlElement* plane : renaming.planes) {
        const char* name = plane->Attribute("name");
        plane->SetAttribute("name", renaming.entityNames.take(
                                        name && *name ? name : "Plane", [&](const std::string& candidate) {
                                            return meshes.resourceExists(candidate + "mesh", group);
                                        }));
    }

    // The plug-in carries on past a mesh it cannot load; the document is refused before anything is made.
    for (TiXmlElement* entity : renaming.entities) {
        const std::string mesh = entity->Attribute("meshFile");
        try {
            Ogre::MeshPtr loaded =
                meshFor ? meshFor(mesh, group) : Ogre::MeshManager::getSingleton().load(mesh, group);
            loaded->load();
            entity->SetAttribute("meshFile", loaded->getName());
        } catch (const Ogre::Exception& e) {
            refuse(path, "the mesh '" + mesh + "' cannot be loaded: " + e.getDescription());
        }
    }

    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    document.Accept(&printer);
    Ogre::DataStreamPtr stream(
        new Ogre::MemoryDataStream(path, const_cast<char*>(printer.CStr()), printer.Size(), false, true));
    ErrorCatcher errors;
    {
        WorldGroup world(group);
        codec.decode(stream, Ogre::Any(target));
    }
    if (!errors.error().empty())
        refuse(path, errors.error());
    applyBackground(scene, window);
    return true;
}

} // namespace qem::dotscene
