#pragma once

// Model loads are all or nothing: a file that fails to load half way must leave the scene as it was, so that
// the element showing it simply has no model. A SceneRollback, made before a load changes anything, takes the
// load back unless the load commits it.

#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreSceneManager.h>

#include <set>
#include <string>
#include <vector>

namespace Ogre {
class RenderWindow;
} // namespace Ogre

namespace qem {

class SceneRollback
{
public:
    /// Notes what there is below `target` (the node the load fills), whether the resource group `group`
    /// exists, the scene manager's ambient light, fog, shadow settings and skies, and the background colours
    /// of the viewports of `window` (may be none).
    SceneRollback(Ogre::SceneNode* target, const std::string& group, Ogre::RenderWindow* window = nullptr);
    /// Takes the load back unless it was committed. Never throws.
    ~SceneRollback();
    SceneRollback(const SceneRollback&) = delete;
    SceneRollback& operator=(const SceneRollback&) = delete;

    /// The load succeeded: keep everything.
    void commit() { mCommitted = true; }

    /// Things the load made outside the target's subtree, which the rollback could not find by itself. They
    /// must still exist when the rollback runs.
    void madeObject(Ogre::MovableObject* object) { mObjects.push_back(object); }
    void madeNode(Ogre::SceneNode* node) { mNodes.push_back(node); }
    void madeAnimation(const std::string& name) { mAnimations.push_back(name); }
    void madeMaterial(const Ogre::MaterialPtr& material) { mMaterials.push_back(material); }

private:
    void rollBack();
    void restoreSettings();

    Ogre::SceneManager* mSceneManager;
    Ogre::SceneNode* mTarget;
    Ogre::RenderWindow* mWindow;
    std::string mGroup;
    bool mGroupExisted;
    bool mCommitted = false;

    // What was there before.
    std::set<const Ogre::SceneNode*> mOldNodes;
    std::set<const Ogre::MovableObject*> mOldObjects;
    Ogre::ColourValue mAmbient;
    Ogre::FogMode mFogMode;
    Ogre::ColourValue mFogColour;
    float mFogDensity, mFogStart, mFogEnd;
    Ogre::ShadowTechnique mShadowTechnique;
    Ogre::ColourValue mShadowColour;
    std::vector<Ogre::ShadowTextureConfig> mShadowTextures;
    bool mSkyPlane, mSkyBox, mSkyDome;
    std::vector<Ogre::ColourValue> mBackgrounds;

    // What the load registered.
    std::vector<Ogre::MovableObject*> mObjects;
    std::vector<Ogre::SceneNode*> mNodes;
    std::vector<std::string> mAnimations;
    std::vector<Ogre::MaterialPtr> mMaterials;
};

/// Destroys a movable object through its scene manager (cameras have a destroy operation of their own).
void destroyMovable(Ogre::SceneManager* sceneManager, Ogre::MovableObject* object);

} // namespace qem
