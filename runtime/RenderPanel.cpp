#include "RenderPanel.h"

#include "Cameras.h"
#include "DefaultEngine.h"
#include "DescriptionPanel.h"
#include "MgrIntersectionTest.h"
#include "OffScreenNames.h"
#include "Process.h"
#include "RuntimeState.h"
#include "SceneServices.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlaySystem.h>

#include <wx/intl.h>
#include <wx/string.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#ifdef QEM_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace qem {

namespace {

/// While it lives, what the calling thread allocates is not counted by the leak checks of the sanitizer
/// build. It holds the renderer's opening of a resource location and nothing else: an archive the renderer
/// cannot open (a zip that is none) is dropped by it unfreed, its own leak, not ours. An archive our code
/// makes and forgets is still found everywhere else.
class LeakChecksPaused
{
public:
    LeakChecksPaused()
    {
#ifdef QEM_LEAK_CHECKS
        __lsan_disable();
#endif
    }
    ~LeakChecksPaused()
    {
#ifdef QEM_LEAK_CHECKS
        __lsan_enable();
#endif
    }
    LeakChecksPaused(const LeakChecksPaused&) = delete;
    LeakChecksPaused& operator=(const LeakChecksPaused&) = delete;
};

bool isReadableFile(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored) && std::ifstream(path).good();
}

/// The renderer draws no text in the overlay element whose font it first loads while reading an overlay
/// script, nor in that element's siblings. Loading every font declared so far before each overlay script is
/// read avoids it. Listens to the resource groups while it lives.
class FontPreloader : public Ogre::ResourceGroupListener
{
public:
    FontPreloader() { Ogre::ResourceGroupManager::getSingleton().addResourceGroupListener(this); }
    ~FontPreloader() override
    {
        Ogre::ResourceGroupManager::getSingleton().removeResourceGroupListener(this);
    }
    FontPreloader(const FontPreloader&) = delete;
    FontPreloader& operator=(const FontPreloader&) = delete;

    void scriptParseStarted(const Ogre::String& script, bool&) override
    {
        if (!Ogre::StringUtil::endsWith(script, ".overlay"))
            return;
        auto fonts = Ogre::FontManager::getSingleton().getResourceIterator();
        while (fonts.hasMoreElements())
            fonts.getNext()->load();
    }
};

/// The folder with a separator at its end; an empty folder (the working folder) stays empty.
std::string withSeparatorUnlessEmpty(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

std::vector<ResourceLocation> readResourceLocations(const std::string& file)
{
    if (!isReadableFile(file))
        throw RendererStartError("The renderer's resource list \"" + file +
                                 "\" is missing or cannot be read.");
    std::ifstream in(file, std::ios::binary);
    const auto trimmed = [](const std::string& text) {
        const std::size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
    };
    std::vector<ResourceLocation> locations;
    std::string section; // entries before the first section belong to the default group
    std::size_t number = 0;
    try {
        for (std::string line; std::getline(in, line);) {
            ++number;
            line = trimmed(line);
            if (line.empty() || line[0] == '#' || line[0] == '@')
                continue;
            if (line.front() == '[' && line.back() == ']') {
                section = line.substr(1, line.size() - 2);
                continue;
            }
            const std::size_t separator = line.find_first_of("\t:=");
            if (separator == std::string::npos)
                continue;
            const std::size_t value = line.find_first_not_of("\t:=", separator);
            locations.push_back({section, trimmed(line.substr(0, separator)),
                                 value == std::string::npos ? std::string() : trimmed(line.substr(value)),
                                 number});
        }
    } catch (const std::exception& e) {
        throw RendererStartError("The renderer's resource list \"" + file + "\" cannot be read: " + e.what());
    }
    if (in.bad())
        throw RendererStartError("The renderer's resource list \"" + file + "\" cannot be read.");
    // As the renderer's own reader hands them on: by section name, then by type.
    std::stable_sort(locations.begin(), locations.end(), [](const auto& a, const auto& b) {
        return a.group != b.group ? a.group < b.group : a.type < b.type;
    });
    for (ResourceLocation& location : locations)
        if (location.group.empty())
            location.group = Ogre::RGN_DEFAULT;
    return locations;
}

bool isUsableLocationType(const std::string& type)
{
    return type == "FileSystem" || type == "Zip";
}

namespace {

/// An entry of a resource list as the start-up errors name it: its text, its section and its line.
wxString entryText(const ResourceLocation& location)
{
    return wxString::Format(_("\"%s=%s\" in [%s] on line %lu"), wxString::FromUTF8(location.type),
                            wxString::FromUTF8(location.path), wxString::FromUTF8(location.group),
                            static_cast<unsigned long>(location.line));
}

/// The start-up error for the entry `location` of the list `file` that the renderer cannot open, and why.
std::string unusableLocationText(const std::string& file, const ResourceLocation& location, std::string why)
{
    if (why.empty() || why.back() != '.')
        why += '.';
    return wxString::Format(
               _("The renderer's resource list \"%s\" names a location that cannot be used, %s: %s"),
               wxString::FromUTF8(file), entryText(location), wxString::FromUTF8(why))
        .utf8_string();
}

/// The start-up error naming every entry of the list `file` of a type the program does not hand on.
std::string unusableTypesText(const std::string& file, const std::vector<const ResourceLocation*>& entries)
{
    wxString named;
    for (const ResourceLocation* location : entries)
        named += (named.empty() ? "" : "; ") + entryText(*location);
    return wxString::Format(
               wxPLURAL("The renderer's resource list \"%s\" names a location that cannot be used "
                        "(only FileSystem and Zip locations can): %s.",
                        "The renderer's resource list \"%s\" names locations that cannot be used "
                        "(only FileSystem and Zip locations can): %s.",
                        entries.size()),
               wxString::FromUTF8(file), named)
        .utf8_string();
}

} // namespace

std::vector<ResourceLocation> addResourceLocations(const std::string& appFolder)
{
    const std::string file = appFolder + "resources.cfg";
    std::vector<ResourceLocation> locations = readResourceLocations(file);
    // Types the renderer would open by other means than a path are named before anything is added.
    std::vector<const ResourceLocation*> unusable;
    for (const ResourceLocation& location : locations)
        if (!isUsableLocationType(location.type))
            unusable.push_back(&location);
    std::sort(unusable.begin(), unusable.end(), [](auto a, auto b) { return a->line < b->line; });
    if (!unusable.empty())
        throw RendererStartError(unusableTypesText(file, unusable));
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    std::set<std::string> madeGroups; // by adding their first location
    std::size_t added = 0;
    try {
        for (; added < locations.size(); ++added) {
            const ResourceLocation& location = locations[added];
            if (!groups.resourceGroupExists(location.group))
                madeGroups.insert(location.group);
            // The renderer opens the location here: an archive it cannot open raises its exception (and
            // drops that archive).
            const LeakChecksPaused rendererOnly;
            groups.addResourceLocation(appFolder + location.path, location.type, location.group, false);
        }
    } catch (const Ogre::Exception& e) {
        // All or nothing: what the entries before the failing one added goes again.
        for (std::size_t i = 0; i < added; ++i)
            if (!madeGroups.count(locations[i].group))
                groups.removeResourceLocation(appFolder + locations[i].path, locations[i].group);
        for (const std::string& group : madeGroups)
            if (groups.resourceGroupExists(group))
                groups.destroyResourceGroup(group);
        throw RendererStartError(unusableLocationText(file, locations[added], e.getDescription()));
    }
    for (ResourceLocation& location : locations)
        location.path = appFolder + location.path;
    return locations;
}

void initialiseResourceGroups()
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const std::string& group : groups.getResourceGroups())
        if (group != scopelet::offscreen::MEDIA_GROUP && !groups.isResourceGroupInitialised(group))
            groups.initialiseResourceGroup(group);
}

} // namespace qem

RenderPanel::RenderPanel(const std::string& appFolder) : mAppFolder(qem::withSeparatorUnlessEmpty(appFolder))
{
    const std::string userFolder = qem::userDataDir();
    const std::string plugins = mAppFolder + "plugins.cfg";
    // The renderer only logs a missing plug-in list and then starts with no render system at all.
    if (!qem::isReadableFile(plugins))
        throw qem::RendererStartError("The renderer's plug-in list \"" + plugins +
                                      "\" is missing or cannot be read.");

    // A log of our own, made before the root, keeps the renderer's messages in the log file only; in a user
    // data folder that cannot be written, nowhere (start-up has said so).
    if (!Ogre::LogManager::getSingletonPtr()) {
        mLogManager = std::make_unique<Ogre::LogManager>();
        mLogManager->createLog(userFolder + "Ogre.log", true, false, !qem::canWriteIn(userFolder));
    }
    qem::writeKeptLogMessages();
    // On a failure the members made so far go in the reverse order, leaving nothing of the renderer.
    try {
        mRoot = std::make_unique<Ogre::Root>(plugins, userFolder + "ogre.cfg", userFolder + "Ogre.log");
        if (mRoot->getAvailableRenderers().empty())
            throw qem::RendererStartError("No render system could be loaded from the plug-in list \"" +
                                          plugins + "\".");
        // Before the resource groups are initialised, so that overlay and font scripts are parsed.
        mOverlaySystem = std::make_unique<Ogre::OverlaySystem>();
        mFontPreloader = std::make_unique<qem::FontPreloader>();
        loadResources(mAppFolder);
    } catch (const Ogre::Exception& e) {
        throw qem::RendererStartError("The renderer could not start: " + e.getDescription());
    }
}

RenderPanel::~RenderPanel()
{
    qem::RuntimeState& state = qem::runtime();
    // In the reverse order of the scene set-up.
    qem::destroyDescriptionDisplay();
    qem::destroyDefaultEngine();
    // Every collision object goes; the world stays for the rest of the process.
    MgrIntersectionTest::ShutDown();
    if (mRenderWindow) {
        mRenderWindow->removeAllListeners();
        mRenderWindow->removeAllViewports();
        // Detaches the window from the root and destroys it.
        mRoot->getRenderSystem()->destroyRenderWindow(mRenderWindow->getName());
        mRenderWindow = nullptr;
    }
    if (mSceneManager) {
        if (state.sceneManager == mSceneManager) {
            state.sceneManager = nullptr;
            state.renderWindow = nullptr;
            state.view = qem::ViewState();
        }
        // The visit and the editing state point into the scene that goes now: its overlay, grid, animations
        // and the items of its document.
        if (state.visit.sceneManager == mSceneManager)
            state.visit = qem::VisitState();
        if (state.editing.sceneManager == mSceneManager)
            state.editing = qem::EditingState();
        mSceneManager->removeRenderQueueListener(mOverlaySystem.get());
        mRoot->destroySceneManager(mSceneManager);
        mSceneManager = nullptr;
    }
    mFontPreloader.reset();
    mOverlaySystem.reset();
    // The root itself, and the log it writes to, live until the process ends: objects made through the root
    // may outlive this panel.
    mRoot->shutdown();
    static_cast<void>(mRoot.release());
    static_cast<void>(mLogManager.release());
}

void RenderPanel::loadResources(const std::string& appFolder)
{
    qem::addResourceLocations(appFolder);
}

void RenderPanel::createSceneManager()
{
    qem::initialiseResourceGroups();
    mSceneManager =
        mRoot->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "QEM Scene Manager");
    mSceneManager->addRenderQueueListener(mOverlaySystem.get());
}

void RenderPanel::setupScene()
{
    qem::RuntimeState& state = qem::runtime();
    MgrIntersectionTest::Init();
    initEditing(mSceneManager);
    if (mSceneManager && mRenderWindow) {
        state.sceneManager = mSceneManager;
        state.renderWindow = mRenderWindow;
        createFirstPersonCamera();
        createMapCamera();
        findViewportOverlay();
        createMainViewport();
    }
    // The panel "Display" itself is made by the first stop description.
    createDescriptionOverlay(mRenderWindow);
    if (const Ogre::Camera* camera = state.view.firstPersonCamera)
        createDefaultEngine(mSceneManager, camera->getNearClipDistance(), camera->getFarClipDistance());
    createTourOverlay(mSceneManager);
}
