#pragma once

// Exhibitions for the export and publishing tests, made through the document as the editor makes them: the
// models an author picks (written into a folder "models" beside the exhibition), stops taken where the
// visitor stands, pages, tours, and the small exhibition that the publishing goldens publish. Serves the
// headless fixture and the display one alike: the runtime's cameras and the default engine must be set up.

#include "Exhibition.h"

#include <OgreColourValue.h>
#include <OgreVector.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Ogre {
class Root;
class SceneManager;
} // namespace Ogre

namespace qem::test {

/// A form of the static export that extends the environment's own scene document, and an environment of
/// the kind it takes.
struct DocumentForm
{
    std::string name;     ///< the format text
    std::string document; ///< the document saved
    bool osm;             ///< an oFusion scene, or a dotScene document
    /// The element of the document that lists what the scene holds.
    const char* list() const { return osm ? "entities" : "nodes"; }
};

inline void PrintTo(const DocumentForm& form, std::ostream* out)
{
    *out << form.name;
}

inline const DocumentForm kDocumentForms[] = {
    {"OSM", "Show.osm", true},
    {"SCENE", "Show.scene", false},
};

class ExhibitionBuilder
{
public:
    /// Exhibitions go into `folder` (it must exist), the models into `folder`/models.
    ExhibitionBuilder(Ogre::SceneManager* sceneManager, Ogre::Root* root, std::filesystem::path folder);

    /// A new exhibition "Show" as `doc`, its entry stop taken at the present view.
    void create();
    /// The exhibition folder.
    std::filesystem::path show() const { return mFolder / "Show"; }
    std::filesystem::path models() const { return mFolder / "models"; }

    /// A dotScene box `size` a side (writeBoxScene) in models/`folder`; the model file's path.
    std::string boxScene(const std::string& folder, const std::string& stem, float size = 1.0f) const;
    /// An oFusion scene of one box entity `stem` (casting no shadow) in models/`folder`.
    std::string boxOsm(const std::string& folder, const std::string& stem, float size = 1.0f) const;
    /// A box `size` a side as an oFusion scene or a dotScene document, as `form` takes, in models/`folder`.
    std::string boxFor(const DocumentForm& form, const std::string& folder, const std::string& stem,
                       float size = 1.0f) const
    {
        return form.osm ? boxOsm(folder, stem, size) : boxScene(folder, stem, size);
    }
    /// The textured COLLADA model of the loader tests as models/`folder`/`folder`.dae, with its picture
    /// "wood.png" of `colour` beside it.
    std::string texturedCollada(const std::string& folder, const Ogre::ColourValue& colour) const;
    /// A picture `width` x `height` as models/`name`.
    std::string picture(const std::string& name, unsigned width, unsigned height) const;

    /// A stop taken where the visitor stands at `position`, turned `heading` degrees about the vertical.
    Stop* addStop(const std::string& name, const Ogre::Vector3& position, float heading);
    /// Makes `stop`'s description its own page, with `content` in it.
    void givePage(Stop& stop, const std::string& content);

    /// The small exhibition of the publishing goldens (see ExhibitionBuilder.cpp). Textured models need a
    /// render system.
    void buildSmallExhibition();

    std::unique_ptr<Exhibition> doc;

private:
    Ogre::SceneManager* mSceneManager;
    Ogre::Root* mRoot;
    std::filesystem::path mFolder;
};

/// A publishing format and the files it names.
struct PublishFormat
{
    std::string name;   ///< the format text given to publish
    std::string folder; ///< of the goldens
    std::string scene;  ///< the exhibition's scene file
    std::string environment;
    std::string prototypes;
    std::string index; ///< the template of "index.html"
};

inline void PrintTo(const PublishFormat& format, std::ostream* out)
{
    *out << format.folder;
}

inline const PublishFormat kPublishFormats[] = {
    {"VRML 97", "vrml", "Exhibition.wrl", "Environment.wrl", "protoQEM.wrl", "index_vrml.html"},
    {"X3D", "x3d", "Exhibition.x3d", "Environment.x3d", "protoQEM.x3d", "index_x3d.html"},
};

/// The names of the files and folders in `folder`, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

} // namespace qem::test
