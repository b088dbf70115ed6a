#pragma once

// The oFusion scene loader: an ".osm" file (XML) made into the renderer's scene below a given node, with its
// folders as the resource group named after that node, its scene-wide settings (shadows, fog, world geometry,
// ambient light, background, sky) and its entities, lights and cameras with their nodes and node animations.

#include <OgreColourValue.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Ogre {
class Entity;
class RenderWindow;
class SceneManager;
class SceneNode;
} // namespace Ogre

class TiXmlElement;

namespace qem {
class SceneRollback;
}

class OSMScene
{
public:
    /// Loads the scene of `file` below `node` (its scene manager is the node's creator); `window` (may be
    /// none) shows the loading bar and gets the background colour. Node, entity and animation names are made
    /// free in the scene manager with " (n)", and the file's names refer to this load's nodes only, so one
    /// file can be loaded below any number of nodes. Every entity owns copies of its materials and its mesh,
    /// kept in the group named after `node` with the textures the materials show.
    ///
    /// Returns true. A file that cannot be read raises Ogre's exception with "oSceneLoader: ..." in its
    /// description; an error escaping the entities, lights or cameras raises the runtime-assertion exception
    /// "oSceneLoader: Error while loading entities" (lights, cameras); a failing scene setting raises the
    /// renderer's own exception. In every such case the scene is left as it was. An error in one entity,
    /// light or camera only skips that one; each entity skipped is told to `skipped` (when given), one text
    /// naming the entity and why.
    ///
    /// A number the renderer cannot take (a sky plane or dome of no segments, a field of view of a half turn,
    /// a number that is not finite or lies beyond a million) is not handed to it: the renderer's default for
    /// it is taken instead (a position or scale beyond reach is left out), with a line in the log.
    ///
    /// A light whose name the scene manager has already takes the first free of name (0), name (1), ...: a
    /// model loaded beside another that uses the same names (a new environment beside the old one) keeps its
    /// lights when the other goes.
    ///
    /// `text`, when given, is what the file holds as its caller read it: the scene is read from there, not
    /// from the file again.
    static bool createScene(const std::string& file, Ogre::SceneNode* node, Ogre::RenderWindow* window,
                            std::vector<std::string>* skipped = nullptr, const std::string* text = nullptr);

private:
    OSMScene(Ogre::SceneNode* target, Ogre::RenderWindow* window, qem::SceneRollback& rollback,
             std::vector<std::string>* skipped);

    void load(const std::string& file, TiXmlElement* root);
    void addLocations(const std::string& file, const TiXmlElement* root);
    void applySceneSettings(const TiXmlElement* root);
    void applyEnvironment(const TiXmlElement* root);
    void applySky(const TiXmlElement* sky);
    void loadEntities(TiXmlElement* entities);
    void loadLights(TiXmlElement* lights);
    void loadCameras(TiXmlElement* cameras);
    Ogre::SceneNode* loadNode(const TiXmlElement* element, const char* alias = nullptr);
    Ogre::SceneNode* findNode(const std::string& name) const;
    Ogre::SceneNode* makeNode(const std::string& name, Ogre::SceneNode* parent);

    Ogre::SceneManager* mSceneManager;
    Ogre::SceneNode* mTarget;
    Ogre::RenderWindow* mWindow;
    std::string mGroup;
    qem::SceneRollback& mRollback;
    std::map<std::string, Ogre::SceneNode*> mNodes; // the file's node names -> the nodes this load made
    std::set<std::string> mEntityNames;             // names in the file that an entity has taken
    std::vector<std::string>* mSkipped;             // told of every entity skipped; may be none
};

/// A new entity named `uniqueEntityName`(name) on the mesh `mesh`, whose sub-entity i takes a copy of its
/// material named after the entity's final name followed by i ("Chair (0)0"), an existing material of that
/// name being replaced. With a `group`, the copies go there and the mesh too: when a mesh of that name is
/// already loaded into another group, the entity gets a copy of it in `group`, so that destroying one group
/// never takes a mesh from under another's entities. Without one the copies stay in their originals' groups
/// and the mesh is looked for in any group. Raises the renderer's exception when the mesh cannot be loaded.
Ogre::Entity* createEntityWithOwnMaterials(const std::string& name, const std::string& mesh,
                                           Ogre::SceneManager* sceneManager, const std::string& group = "");

/// `name` when the scene manager has no entity (animation) of that name, otherwise the first free of
/// name (0), name (1), ...
std::string uniqueEntityName(const Ogre::SceneManager* sceneManager, const std::string& name);
std::string uniqueAnimationName(const Ogre::SceneManager* sceneManager, const std::string& name);

/// The colour of an element with the attributes "r", "g", "b" and alpha 1; black (alpha 1) when there is no
/// element or one of the three is missing.
Ogre::ColourValue colourFromXml(const TiXmlElement* element);
