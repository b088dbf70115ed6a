#pragma once

#include "AvatarBody.h"
#include "Element.h"

#include <functional>
#include <OgreAxisAlignedBox.h>

#include <memory>
#include <string>
#include <vector>

class Connectivity;
class Polyline;

namespace Ogre {
class SceneManager;
}

/// The environment: the element that holds the exhibition's hall, building or site, below the scene's root
/// node, with its walkable structure (Connectivity). Its files lie in the folder "Environment" of the
/// exhibition.
///
/// The structure is the author's when read from "structure.xml" or from a document element marked
/// "structureDefined", and is then only rebuilt; otherwise it is made automatically and replaced when the
/// environment changes. The structure keeps its images in the environment folder as a cache: destroying the
/// environment leaves them, and only replacing an automatic structure deletes them.
class Env : public Element
{
public:
    /// Reads an "environment" element (none: no model) and, when it has a "connectivity" child, the structure
    /// from it, defined as its "structureDefined" attribute says. The structure is up to date.
    Env(Ogre::SceneManager* sceneManager, Ogre::Root* root, Ogre::RenderWindow* window,
        const std::string& baseFolder, const TiXmlElement* element);
    /// Imports `modelFile` as the element "Environment" of the exhibition folder of `files`, written through
    /// it (Element's import, into the folder "Environment", or "Environment_0", ... while that one is not
    /// free), with the files of an author's
    /// structure lying beside the model (qem::structureFiles), and takes that "structure.xml" as the author's
    /// structure. The structure is out of date. The model must load whole: throws qem::ImportRefused, having
    /// left nothing behind (folder, scene and ambient light as they were), when it does not or when the
    /// import is refused.
    Env(Ogre::SceneManager* sceneManager, Ogre::Root* root, Ogre::RenderWindow* window,
        qem::FolderWriter& files, const std::string& modelFile);
    /// Destroys the structure (its images stay), then unloads the element.
    ~Env() override;

    /// Element's form named "environment", with the structure's "connectivity" element (and its
    /// "structureDefined" attribute) last when there is a structure.
    TiXmlElement* toXml() const override;

    /// The structure; first makes the automatic one for the avatar (radius, height, step) when there is
    /// none, its images written through `files`: its cell where a visitor entering at `entry` stands, around
    /// the boxes `items` where no floor bounds the ground (qem::automaticCellBox).
    Connectivity* getConnectivity(qem::FolderWriter& files, const Ogre::Vector3& avatar,
                                  const Ogre::Vector3& entry,
                                  const std::vector<Ogre::AxisAlignedBox>& items = {});
    /// The structure, or none.
    Connectivity* getStructure() const { return mStructure.get(); }
    /// When the structure is out of date: rebuilds the author's structure, or replaces the automatic one
    /// (removing its images first, since they show the scene as it was) with a new automatic one for a
    /// visitor entering at `entry` among `items`; its images are written through `files`, in the environment
    /// folder. Then it is up to date and its volumes are shown as structureShown says.
    void updateStructure(qem::FolderWriter& files, const Ogre::Vector3& avatar, const Ogre::Vector3& entry,
                         const std::vector<Ogre::AxisAlignedBox>& items = {});

    /// The folder the structure keeps its images in, ending with the separator: the model's folder when it
    /// is a proper sub-folder of the exhibition folder (Element::ownFolder), otherwise the exhibition's
    /// "Environment" folder, so that a document naming its model elsewhere never makes the structure write
    /// or delete images outside the exhibition.
    const std::string& getEnvironmentFolder() const { return mEnvironmentFolder; }

    /// The structure must be made again before the next save.
    bool structureOutdated = false;
    /// The structure is the author's (from "structure.xml" or marked so in the document).
    bool structureDefined = false;
    /// The structure's volumes are shown.
    bool structureShown = false;

private:
    std::string structureFolder(const std::string& exhibitionFolder) const;
    /// Runs `make`, which writes the structure's images `images` (full paths), through `files`.
    static void writeImages(qem::FolderWriter& files, const std::vector<std::string>& images,
                            const std::function<void()>& make);

    std::unique_ptr<Connectivity> mStructure;
    std::string mEnvironmentFolder;
};

namespace qem {

/// The path the visit shows and follows from `from` to `to`, which never enters what stands in the way: the
/// straight segment when they are closer than 2 m, or the environment has no structure, and the avatar's
/// body passes it (qem::carriedAlong); otherwise the structure's walkable route
/// (Connectivity::walkableRoute). None when no such way joins them; then `whyNone`, when given, says why in
/// a sentence for the log, as the search found it. The caller owns the path.
std::unique_ptr<Polyline> findPath(Env& environment, const Ogre::Vector3& from, const Ogre::Vector3& to,
                                   std::string* whyNone = nullptr);

/// The visitor's size as the navigation settings give it (qem::avatarSize), for the body tests of an
/// environment without a structure.
BodySize bodyOfVisitor();

} // namespace qem
