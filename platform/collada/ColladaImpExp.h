#pragma once

// COLLADA import: reads a ".dae" document, or the zipped form ".zae" that holds one with its pictures
// (through Assimp), and makes its meshes, materials, lights and cameras in an Ogre scene manager, reporting
// each created object to a receiver as it appears.

#include <OgreMaterial.h>
#include <OgreMesh.h>

#include <string>
#include <vector>

class TiXmlDocument;

namespace Ogre {
class MovableObject;
class Root;
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace qem::collada {

/// Told about every renderer object an import creates, in the order of creation. The second value of each
/// two-value notification names the COLLADA node (or library entry) the object comes from.
class IResourceNotification
{
public:
    virtual ~IResourceNotification() = default;

    /// An entity, attached to a scene node of the importer's that carries the entity's world transform.
    virtual void entityCreated(Ogre::MovableObject* entity, const std::string& source) = 0;
    /// A light, attached like an entity; the node's -Z axis is the light's direction.
    virtual void lightCreated(Ogre::MovableObject* light, const std::string& source) = 0;
    /// A material, in the import's resource group.
    virtual void materialCreated(const Ogre::MaterialPtr& material, const std::string& source) = 0;
    /// A camera, attached like an entity; it looks down the node's -Z axis with +Y up.
    virtual void cameraCreated(Ogre::MovableObject* camera, const std::string& source) = 0;
    /// A mesh, in the import's resource group.
    virtual void meshCreated(const Ogre::MeshPtr& mesh, const std::string& source) = 0;
    /// The import of `file` has ended well; nothing more will be created.
    virtual void importFinished(const std::string& file) = 0;
};

/// One importer works on one scene manager. Objects and resources it creates belong to the scene manager and
/// the resource group; only the helper nodes that carry the objects' world transforms are the importer's, and
/// they go with it (destroyImpExp): whoever keeps the objects re-hangs them first.
class ImpExp
{
public:
    ImpExp(Ogre::Root* root, Ogre::SceneManager* sceneManager);
    ~ImpExp();
    ImpExp(const ImpExp&) = delete;
    ImpExp& operator=(const ImpExp&) = delete;

    /// The group used when importCollada is given none.
    void setResourceGroupName(const std::string& group) { mGroup = group; }
    /// The receiver of the notifications (not owned; none: nobody is told).
    void setResourceNotificationListener(IResourceNotification* listener) { mListener = listener; }

    /// Imports the document at `path` into `group` (created in the global pool when missing; the document's
    /// folder becomes one of its "FileSystem" locations, or a zip archive (ColladaArchive.h) one of its "Zip"
    /// locations). Material and mesh names start with the group's
    /// name, entity, light and camera names are the document's node names made unique in the scene manager
    /// with " (n)". `options` selects nothing: every value, -1 included, imports everything. Meshes of
    /// polygons come in triangulated; a mesh of points and lines alone is left out. A material fully
    /// transparent while asking for it nowhere else (checkDocument) is drawn opaque, with a log line.
    /// Returns true; a document that cannot be read (missing, not XML, truncated, not COLLADA, refused by
    /// checkDocument, an archive without one) or whose geometry yields no entity raises Ogre::Exception after
    /// destroying whatever this import had made, and notifies nothing more.
    /// The file is read once: the check and the reader below take the document from the same bytes.
    bool importCollada(const std::string& path, const std::string& group, int options);
    /// The same for a document its caller has read already: `bytes` is what the file at `path` holds and
    /// `document` their parse (none: parsed here). An archive is read from its file all the same.
    bool importCollada(const std::string& path, const std::string& group, int options,
                       const std::string& bytes, const TiXmlDocument* document);

private:
    struct Made; // what one import has made so far, undone when it fails

    bool import(const std::string& path, const std::string& group, const std::string* bytes,
                const TiXmlDocument* document);
    void importScene(const std::string& path, const std::string& group, Made& made, const std::string* bytes,
                     const TiXmlDocument* document);

    [[maybe_unused]] Ogre::Root* mRoot; // the importer works on the scene manager alone
    Ogre::SceneManager* mSceneManager;
    std::string mGroup;
    IResourceNotification* mListener = nullptr;
    std::vector<Ogre::SceneNode*> mHelperNodes;
};

/// Makes an importer on a scene manager, and deletes one with its helper nodes.
ImpExp* createImpExp(Ogre::Root* root, Ogre::SceneManager* sceneManager);
void destroyImpExp(ImpExp* impExp);

} // namespace qem::collada
