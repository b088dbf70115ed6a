#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreVector.h>
#include <OgreQuaternion.h>

#include <stdexcept>
#include <string>
#include <vector>

class TiXmlElement;

namespace Ogre {
class Entity;
class RenderWindow;
class Root;
class SceneNode;
} // namespace Ogre

namespace qem {

class FolderWriter;
struct ModelRead;

/// An import that is refused: a name that cannot be a folder name, or (where the import asks for a whole
/// model) a model that does not load whole. Nothing of it is left: no folder, no node, no resources. The text
/// says why, ready to be shown.
class ImportRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Whether the lights a model brings light the scene. The environment's do; an item's lights and ambient
/// light are left out, so that the scene looks the same however many items it holds (the model's file keeps
/// them).
enum class ModelLights
{
    LightTheScene,
    LeftOut,
};

/// Why the model at `path` did not load, in one sentence naming it and what is wrong with it, the loader's
/// text `why` as a detail (qem::modelFailure).
std::string modelNotLoaded(const std::string& path, const std::string& why);
/// The message of a model that did not load whole: "Error in loading the 3D model." and, on a line of its
/// own, `failure` (which names the file and says why; modelNotLoaded).
std::string modelLoadError(const std::string& failure);

/// How a model is imported as an element.
struct ImportRules
{
    ModelLights lights = ModelLights::LightTheScene;
    /// A model that does not load whole (its loader refuses it, or leaves a part of it out) refuses the
    /// import (qem::ImportRefused, saying why); otherwise it is reported and the element keeps what loaded.
    bool wholeOrNothing = false;
    /// Files beside the model (relative to its folder) that come along with it when they are there.
    std::vector<std::string> alongside;
};

} // namespace qem

/// A part of the exhibition loaded from a model file below a scene node of its own: the environment (Env) or
/// an item (Item). It knows its model file relative to the exhibition folder, its name, whether it is hidden
/// or highlighted, its node with the entities below it, and half its size.
///
/// Models load by their type (modelTypeOf): oFusion scenes, dotScene documents, pictures and COLLADA
/// documents (runtime/ModelLoaders.h); other types leave the node empty. A model read with a document that
/// fails to load is reported ("Error in loading the 3D model." and why, naming the file: qem::modelLoadError,
/// qem::reportError), by the element or, with others, by its owner, and the element goes on without it: its
/// transform and its file stay; an import may ask for the whole model or nothing instead (qem::ImportRules,
/// which the editor's imports do). Each
/// model's entities become collision objects (MgrIntersectionTest) when it is loaded, hidden or not, with the
/// pose the node has then.
///
/// An element owns its node and what hangs below it, and the resource group named like the node; it takes
/// them out of the scene and the collision world when it is unloaded or destroyed. Its folder is deleted
/// only by removeFiles, and only when it is a proper sub-folder of the exhibition folder.
class Element
{
public:
    /// Reads an element ("element", "environment" or "item"): its "name", "hidden" and "file" attributes (a
    /// missing one reads as empty text, or false) and loads the model of `baseFolder` + file below a new
    /// child of `parent` named uniqueNodeName(name), with the "position", "scale" and "orientation" children
    /// as its transform (without a name, the node is named after "Element"). With no element there is no
    /// name, no file, no node and no model. A model that does not load whole is reported at once, or, when
    /// `reportNow` is false, only kept (loadFailure) for the caller to report with others.
    Element(const TiXmlElement* element, Ogre::Root* root, Ogre::SceneNode* parent,
            Ogre::RenderWindow* window, const std::string& baseFolder,
            qem::ModelLights lights = qem::ModelLights::LightTheScene, bool reportNow = true);
    /// Imports the model file `modelFile` into a folder of its own directly in the exhibition folder of
    /// `files`, written through it (`name`, or `name`_0, `name`_1, ... while that place is not free:
    /// FolderWriter::isFree), and loads it from there below a new child of `parent`
    /// named uniqueNodeName(name), at the origin, unscaled and unturned. The model file is read once: its
    /// files are listed, its copy written and its model loaded from what was read. The folder receives the
    /// files the model needs (qem::modelFiles: a picture alone, a COLLADA document with the pictures it
    /// names, a dotScene or oFusion scene with its meshes, scripts, programs and pictures) and the files
    /// `rules` brings along, nothing else of the model's folder; what the model names that is not there is
    /// reported once it has loaded (reportImportWarning). A model that fails to load is reported, or refuses
    /// the import as `rules` says. Throws qem::ImportRefused, leaving nothing behind, when the name is not a
    /// valid one (qem::isValidName), when a script the model needs must not reach the renderer's compiler
    /// (qem::ModelFiles::unsafe; nothing is copied then), when its files cannot be copied (the model's own,
    /// or any for want of room or rights: qem::writeFailureText says which), or when a model that must load
    /// whole does not.
    Element(Ogre::Root* root, Ogre::SceneNode* parent, Ogre::RenderWindow* window, const std::string& name,
            qem::FolderWriter& files, const std::string& modelFile, const qem::ImportRules& rules = {});
    /// Unloads the element; its files stay.
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    /// A new "element": the attributes "name", "hidden" and "file", then the node's world "position",
    /// "scale" and "orientation". The caller owns it (it links it into a document).
    virtual TiXmlElement* toXml() const;

    /// Loads the model at `path` into the node by its type (without its lights and ambient light when they
    /// are left out; a model whose lights light the scene and that brings none gets the default light,
    /// qem::lightModel), then gives the node the transform (local to its parent), collects the entities, adds
    /// them to the collision world, computes the half size, and in viewer mode shows the node and what is
    /// below it unless the element is hidden (outside viewer mode visibility stays as loaded). Returns why
    /// the model did not load whole, naming the file: the loader's refusal, or the parts it left out; empty
    /// when it loaded whole. Reports nothing. `read` is the model file as its import read it (its bytes, and
    /// a COLLADA document's parse): the loader takes the model from there rather than reading `path` again.
    std::string loadModel(Ogre::Root* root, const std::string& path, Ogre::RenderWindow* window,
                          const Ogre::Vector3& position, const Ogre::Vector3& scale,
                          const Ogre::Quaternion& orientation, const qem::ModelRead* read = nullptr);

    /// Whether the model last loaded was missing or its loader failed.
    bool modelFailed() const { return mModelFailed; }
    /// Why the model read with the element did not load whole, naming its file (qem::modelNotLoaded); empty
    /// when it did.
    const std::string& loadFailure() const { return mLoadFailure; }

    const std::string& getName() const { return mName; }
    /// Changes the name only: the folder, the file and the node keep theirs.
    void setName(const std::string& name) { mName = name; }
    /// The model file relative to the exhibition folder (folder, separator, file name); empty when read from
    /// no element.
    const std::string& getFile() const { return mFile; }
    /// `baseFolder` + "/" + the file.
    std::string getFilePath(const std::string& baseFolder) const;
    /// `baseFolder` + "/" + the file's folder part + "/"; the folder part is the file up to its last
    /// separator ("/" or "\"), empty when there is none.
    std::string getFolderPath(const std::string& baseFolder) const;
    /// The folder of the element's files inside `baseFolder` (getFolderPath) when the file's folder part is a
    /// proper sub-folder there (see removeFiles); empty otherwise. Writes, deletes and copies out of the
    /// exhibition go only there.
    std::string ownFolder(const std::string& baseFolder) const;

    /// The node's world position, scale and orientation (the origin, unit scale and no turn without a node).
    Ogre::Vector3 getPosition() const;
    Ogre::Vector3 getScale() const;
    Ogre::Quaternion getOrientation() const;

    bool isHidden() const { return mHidden; }
    /// When hidden: clears the flag and gives the node's entities their collision objects (made anew, with
    /// the pose the node has now); else nothing.
    void show();
    /// When not hidden: sets the flag and takes the node's entities out of the collision world; else nothing.
    /// Neither changes what is visible.
    void hide();
    /// Gives the node's entities collision objects made anew with the pose the node has now (true), or takes
    /// them out of the collision world (false); the hidden flag stays as it is. A visit shows and hides
    /// items so, for itself.
    void setColliding(bool colliding);
    /// Whether the node's entities are in the collision world: from a load of the model (hidden or not) until
    /// the element is hidden or unloaded.
    bool isColliding() const { return mColliding; }
    /// Shows (on) or hides the bounding box of `node` and of every node below it.
    static void setHighlight(Ogre::SceneNode* node, bool on);
    /// Takes the node's entities out of the collision world and, unless the element is hidden, adds them
    /// again with the pose the node has now. Whatever moves or scales an element's node calls it afterwards.
    void updateCollision();

    /// Computes the bounds: the entities' boxes as they stand in the node's own frame (the transforms of the
    /// nodes between an entity and the element's node applied, as a model's units and axes often are),
    /// merged, times the node's scale; and the half size, half the bounds' size.
    void computeHalfSize();
    const Ogre::Vector3& getHalfSize() const { return mHalfSize; }
    /// Where the model reaches from its node, along the node's own axes and at its scale; null without
    /// entities. A model need not be centred on its node: many stand on it.
    const Ogre::AxisAlignedBox& getBounds() const { return mBounds; }

    /// Appends every entity attached to `node` and to the nodes below it, depth first.
    void collectEntities(Ogre::SceneNode* node);
    /// The entities collected when the model was last loaded.
    const std::vector<Ogre::Entity*>& getEntities() const { return mEntities; }

    /// The element's node; none when read from no element, or once unloaded.
    Ogre::SceneNode* getNode() const { return mNode; }

    /// Takes the element out of the collision world and the scene: the resource group named like the node,
    /// the node and everything below it. Nothing more happens a second time.
    void unload();
    /// Unloads the element, then removes its folder (ownFolder of the exhibition folder of `files`) with
    /// what is in it through `files` (the document's writer keeps it until the next save), but only when the
    /// file's folder part names a proper sub-folder of the exhibition folder (not empty, not absolute, no
    /// ".." part, not reached through a symbolic link from outside); otherwise only unloads, with a line in
    /// the log. A document can thus never make the program remove the exhibition folder or anything outside.
    void removeFiles(qem::FolderWriter& files);

    /// Set by whoever highlights the element, together with setHighlight.
    bool highlighted = false;

protected:
    /// Tells the author what the model imported names but did not come with it (qem::reportError), once;
    /// the element made by an import calls it when it stands whole.
    void reportImportWarning();

private:
    std::string mFile;
    std::string mName;
    bool mHidden = false;
    bool mColliding = false;
    bool mModelFailed = false;
    std::string mLoadFailure;
    Ogre::SceneNode* mNode = nullptr;
    Ogre::Vector3 mHalfSize = Ogre::Vector3::ZERO;
    Ogre::AxisAlignedBox mBounds;
    std::vector<Ogre::Entity*> mEntities;
    qem::ModelLights mLights = qem::ModelLights::LightTheScene;
    std::string mImportWarning;
};
