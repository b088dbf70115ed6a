/*
 * Prepares and clears the global runtime state for tests that need the runtime's cameras.
 * setUpRuntimeScene resets that state and binds it to the given scene manager. When no
 * "avatar.mesh" exists, it supplies a plane of that name, then makes the first-person and map
 * cameras. RuntimeSceneTest runs this once the headless renderer is up, and resets the state
 * before the renderer is torn down.
 */
#include "RuntimeScene.h"

#include "Cameras.h"
#include "RuntimeState.h"

#include <OgreMesh.h>
#include <OgreMeshManager.h>

namespace qem::test {

void ensureMarkerMesh()
{
    auto& meshes = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr marker = meshes.getByName("VOI.mesh", Ogre::RGN_AUTODETECT);
    // A "VOI.mesh" that is registered but not loaded is removed and made again as a plane; a
    // loaded one is left as it is.
    if (marker && !marker->isLoaded()) {
        meshes.remove(marker->getHandle());
        marker.reset();
    }
    if (!marker)
        meshes.createPlane("VOI.mesh", Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), 0.5, 0.5);
}

void setUpRuntimeScene(Ogre::SceneManager* sceneManager)
{
    qem::runtime() = qem::RuntimeState();
    qem::runtime().sceneManager = sceneManager;
    // The avatar's body needs a mesh of that name; any shape does without the program's media.
    auto& meshes = Ogre::MeshManager::getSingleton();
    if (!meshes.resourceExists("avatar.mesh", Ogre::RGN_DEFAULT))
        meshes.createPlane("avatar.mesh", Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 1, 1, 1,
                           1, true, 1, 1, 1, Ogre::Vector3::UNIT_Z);
    createFirstPersonCamera();
    createMapCamera();
}

void RuntimeSceneTest::SetUp()
{
    HeadlessOgreTest::SetUp();
    setUpRuntimeScene(sm);
}

void RuntimeSceneTest::TearDown()
{
    // Clearing comes before the base tear-down, so no stale pointer to this test's scene manager
    // outlives the test.
    qem::runtime() = qem::RuntimeState();
    HeadlessOgreTest::TearDown();
}

} // namespace qem::test
