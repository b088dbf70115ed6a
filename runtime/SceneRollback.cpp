/*
 * Undoes a failed model load. The constructor records which nodes and objects already hang below
 * the target node, the scene manager's fog, shadow, sky and ambient settings, and the viewports'
 * background colours. Unless committed, the destructor calls rollBack. rollBack destroys what
 * appeared below the target and what the object holds in its own lists, then the animations,
 * materials and the resource group, if that group did not exist before, and puts the settings back
 * last. Each step runs inside attempt, so one failing step is logged and the remaining steps still
 * run.
 */
#include "SceneRollback.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

#include <algorithm>

namespace qem {
namespace {

// Records the node and its attached objects, then recurses into each child. The cast assumes every
// child is a scene node.
void collect(const Ogre::SceneNode* node, std::set<const Ogre::SceneNode*>& nodes,
             std::set<const Ogre::MovableObject*>& objects)
{
    nodes.insert(node);
    for (const Ogre::MovableObject* object : node->getAttachedObjects())
        objects.insert(object);
    for (const Ogre::Node* child : node->getChildren())
        collect(static_cast<const Ogre::SceneNode*>(child), nodes, objects);
}

// The nodes below `node` that are not in `old`, deepest first, and the objects attached below `node` that
// are not in `oldObjects`.
void newBelow(Ogre::SceneNode* node, const std::set<const Ogre::SceneNode*>& old,
              const std::set<const Ogre::MovableObject*>& oldObjects, std::vector<Ogre::SceneNode*>& nodes,
              std::vector<Ogre::MovableObject*>& objects)
{
    // Children are visited before the node itself, so descendants come first. For a new target
    // child A with a new child B, the list is B, A.
    for (Ogre::Node* child : node->getChildren())
        newBelow(static_cast<Ogre::SceneNode*>(child), old, oldObjects, nodes, objects);
    for (Ogre::MovableObject* object : node->getAttachedObjects())
        if (!oldObjects.count(object))
            objects.push_back(object);
    if (!old.count(node))
        nodes.push_back(node);
}

// Keeps the order of `to` and adds only pointers it lacks. An object that is both found below the
// target and held in the lists is therefore destroyed once.
template <class T> void appendUnique(std::vector<T*>& to, const std::vector<T*>& from)
{
    for (T* item : from)
        if (std::find(to.begin(), to.end(), item) == to.end())
            to.push_back(item);
}

// Each step of a rollback on its own: one that fails must not keep the others from running.
template <class Step> void attempt(const char* what, Step step)
{
    // Catches std::exception, which Ogre::Exception derives from. The failure is logged as an
    // error naming the step.
    try {
        step();
    } catch (const std::exception& e) {
        Ogre::LogManager::getSingleton().logError(std::string("Undoing a failed model load: ") + what + ": " +
                                                  e.what());
    }
}

} // namespace

void destroyMovable(Ogre::SceneManager* sceneManager, Ogre::MovableObject* object)
{
    // Cameras need destroyCamera. Every other type goes through destroyMovableObject.
    if (object->getMovableType() == "Camera")
        sceneManager->destroyCamera(static_cast<Ogre::Camera*>(object));
    else
        sceneManager->destroyMovableObject(object);
}

// Records whether the group already exists, so that rollBack destroys only a group the load
// created.
SceneRollback::SceneRollback(Ogre::SceneNode* target, const std::string& group, Ogre::RenderWindow* window)
    : mSceneManager(target->getCreator()), mTarget(target), mWindow(window), mGroup(group),
      mGroupExisted(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists(group))
{
    collect(target, mOldNodes, mOldObjects);
    Ogre::SceneManager& sm = *mSceneManager;
    mAmbient = sm.getAmbientLight();
    mFogMode = sm.getFogMode();
    mFogColour = sm.getFogColour();
    mFogDensity = sm.getFogDensity();
    mFogStart = sm.getFogStart();
    mFogEnd = sm.getFogEnd();
    mShadowTechnique = sm.getShadowTechnique();
    mShadowColour = sm.getShadowColour();
    mShadowTextures = sm.getShadowTextureConfigList();
    mSkyPlane = sm.isSkyPlaneEnabled();
    mSkyBox = sm.isSkyBoxEnabled();
    mSkyDome = sm.isSkyDomeEnabled();
    // Stores one background per viewport, in index order. restoreSettings pairs them with the
    // viewports by the same index.
    if (mWindow)
        for (unsigned short i = 0; i < mWindow->getNumViewports(); ++i)
            mBackgrounds.push_back(mWindow->getViewport(i)->getBackgroundColour());
}

SceneRollback::~SceneRollback()
{
    // Rolls back only when the object was not committed.
    if (!mCommitted)
        rollBack();
}

void SceneRollback::rollBack()
{
    std::vector<Ogre::SceneNode*> nodes;
    std::vector<Ogre::MovableObject*> objects;
    // If the walk throws half way, the nodes and objects it has already found are still destroyed.
    attempt("finding what was made", [&] { newBelow(mTarget, mOldNodes, mOldObjects, nodes, objects); });
    appendUnique(objects, mObjects);
    appendUnique(nodes, mNodes);
    // Objects are destroyed before nodes, so every node is already empty when it goes.
    for (Ogre::MovableObject* object : objects)
        attempt("destroying an object", [&] { destroyMovable(mSceneManager, object); });
    for (Ogre::SceneNode* node : nodes)
        attempt("destroying a node", [&] { mSceneManager->destroySceneNode(node); });
    for (const std::string& animation : mAnimations)
        attempt("destroying an animation", [&] {
            // Checked first, so an animation already gone is skipped and raises no error.
            if (mSceneManager->hasAnimation(animation))
                mSceneManager->destroyAnimation(animation);
        });
    for (const Ogre::MaterialPtr& material : mMaterials)
        attempt("removing a material", [&] { Ogre::MaterialManager::getSingleton().remove(material); });
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!mGroupExisted)
        attempt("destroying the resource group", [&] {
            if (groups.resourceGroupExists(mGroup))
                groups.destroyResourceGroup(mGroup);
        });
    // Runs last, after everything the load made has been destroyed.
    attempt("restoring the scene settings", [&] { restoreSettings(); });
}

void SceneRollback::restoreSettings()
{
    Ogre::SceneManager& sm = *mSceneManager;
    sm.setAmbientLight(mAmbient);
    sm.setFog(mFogMode, mFogColour, mFogDensity, mFogStart, mFogEnd);
    // The technique is set only when it differs from the recorded one.
    if (sm.getShadowTechnique() != mShadowTechnique)
        sm.setShadowTechnique(mShadowTechnique);
    sm.setShadowColour(mShadowColour);
    // Sets the texture count first, then writes each recorded configuration at its index.
    if (sm.getShadowTextureConfigList() != mShadowTextures) {
        sm.setShadowTextureCount(mShadowTextures.size());
        for (std::size_t i = 0; i < mShadowTextures.size(); ++i)
            sm.setShadowTextureConfig(i, mShadowTextures[i]);
    }
    // A sky the load switched on goes off again; one it replaced cannot be brought back.
    if (!mSkyPlane && sm.isSkyPlaneEnabled())
        sm.setSkyPlane(false, Ogre::Plane(), "");
    if (!mSkyBox && sm.isSkyBoxEnabled())
        sm.setSkyBox(false, "");
    if (!mSkyDome && sm.isSkyDomeEnabled())
        sm.setSkyDome(false, "");
    // Bounded by both counts. A viewport added since the snapshot keeps its current colour, and a
    // recorded colour whose viewport is gone is skipped.
    if (mWindow)
        for (unsigned short i = 0; i < mWindow->getNumViewports() && i < mBackgrounds.size(); ++i)
            mWindow->getViewport(i)->setBackgroundColour(mBackgrounds[i]);
}

} // namespace qem
