#pragma once

// Renderer start-up and teardown shared by the three 3-D front ends (the editor's and the viewer's controls
// and the player). One front end, so one renderer root, scene manager and render window, exists per process.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Ogre {
class OverlaySystem;
class RenderWindow;
class Root;
class SceneManager;
class LogManager;
class ResourceGroupListener;
} // namespace Ogre

namespace qem {

/// The renderer could not start from its files (a missing or unreadable "plugins.cfg" or "resources.cfg", no
/// render system). The text says which file and why; a front end shows it and ends the process in order.
class RendererStartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// One entry of "resources.cfg": a location of the given type (for example "FileSystem") in the resource
/// group named after its section; the path as written, relative to the application folder.
struct ResourceLocation
{
    std::string group;
    std::string type;
    std::string path;
    std::size_t line = 0; ///< of the file, from 1
};

/// Reads "resources.cfg" (the renderer's configuration-file format: lines ended by a line feed, a carriage
/// return before it dropped; blanks and tabs around a line, and around key and value, trimmed; key and value
/// separated by the first of tab, ":" and "=" and any of those after it; "[name]" opening a section; a line
/// starting with "#" or "@", or without a separator, left out). Sections in the order of their names, the
/// entries of a section by type, entries of one type in their file order. Throws RendererStartError when the
/// file cannot be read.
std::vector<ResourceLocation> readResourceLocations(const std::string& file);

/// Whether the program adds locations of this type: the renderer opens those of other types ("EmbeddedZip",
/// say, whose archives are compiled into a program) by other means than a path, and may end the program when
/// handed a path.
bool isUsableLocationType(const std::string& type);

/// Adds every entry of appFolder + "resources.cfg" as a resource location (path = appFolder + the entry's
/// path, not recursive) and returns the entries with those full paths. Needs the renderer root. Throws
/// RendererStartError when the file cannot be read, when an entry's type is not one the program adds
/// (isUsableLocationType; every such entry is named, with its line, and none is handed to the renderer), or
/// when the renderer refuses an entry (an archive it cannot open), naming the entry and its line; nothing of
/// the list is added then.
std::vector<ResourceLocation> addResourceLocations(const std::string& appFolder);

/// Initialises every declared resource group not yet initialised, but the camera library's off-screen
/// group, which its first pixel measure initialises: the player never measures, and that group's shaders
/// are a good part of what the renderer would compile while the program starts.
void initialiseResourceGroups();

} // namespace qem

/// The renderer start-up every 3-D front end derives from. Calling order in a front end's constructor:
/// RenderPanel(appFolder), createRenderWindow(), and only when that returned true createSceneManager() and
/// setupScene(). The destructor tears the renderer down; it is safe after any of those steps.
class RenderPanel
{
public:
    /// Creates the renderer root from appFolder + "plugins.cfg", the user data folder's "ogre.cfg" and
    /// "Ogre.log", the overlay system, and the resource locations of appFolder + "resources.cfg". Throws
    /// qem::RendererStartError when a file is missing or unreadable or no render system loads; nothing of the
    /// renderer is left behind then.
    explicit RenderPanel(const std::string& appFolder);
    virtual ~RenderPanel();

    RenderPanel(const RenderPanel&) = delete;
    RenderPanel& operator=(const RenderPanel&) = delete;

    /// Obtains a renderer configuration, initialises the root and stores the render window
    /// (setRenderWindow). False when no configuration was obtained (no render window then).
    virtual bool createRenderWindow() = 0;

    /// Adds every entry of appFolder + "resources.cfg" as a resource location. Throws
    /// qem::RendererStartError as qem::addResourceLocations does.
    void loadResources(const std::string& appFolder);
    /// Initialises all resource groups and creates the generic scene manager "QEM Scene Manager".
    void createSceneManager();
    /// Makes the scene services the runtime works with, once per process, right after createSceneManager.
    void setupScene();

    /// The application folder, ending with the path separator.
    const std::string& getAppFolder() const { return mAppFolder; }
    Ogre::Root* getRoot() const { return mRoot.get(); }
    Ogre::SceneManager* getSceneManager() const { return mSceneManager; }
    Ogre::RenderWindow* getRenderWindow() const { return mRenderWindow; }

protected:
    void setRenderWindow(Ogre::RenderWindow* window) { mRenderWindow = window; }

private:
    std::string mAppFolder;
    // Made in this order and, when the start-up fails half way, destroyed in the reverse one by their
    // owners. After a start the destructor tears the scene and the overlays down, shuts the root down and
    // leaves it, with its log, to the rest of the process.
    std::unique_ptr<Ogre::LogManager> mLogManager; ///< ours when no log existed before the root
    std::unique_ptr<Ogre::Root> mRoot;
    std::unique_ptr<Ogre::OverlaySystem> mOverlaySystem;
    std::unique_ptr<Ogre::ResourceGroupListener> mFontPreloader; ///< registered while it lives
    Ogre::SceneManager* mSceneManager = nullptr;                 ///< the root's
    Ogre::RenderWindow* mRenderWindow = nullptr;                 ///< the root's
};
