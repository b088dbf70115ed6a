#pragma once

// The runtime's scene for the fuzz targets that read into it: the runtime state on the fuzz scene, with the
// first-person and map cameras as scene set-up makes them (no render window), and stand-ins for the
// program's avatar and marker meshes. Errors the runtime reports to the user are dropped.

#include "FuzzSupport.h"

#include "Cameras.h"
#include "ErrorReport.h"
#include "RuntimeState.h"

#include <OgreMeshManager.h>
#include <OgreSceneManager.h>

namespace qem::fuzz {

inline Ogre::SceneManager* runtimeScene()
{
    static Ogre::SceneManager* sceneManager = [] {
        Ogre::SceneManager* sm = scene();
        qem::runtime().sceneManager = sm;
        auto& meshes = Ogre::MeshManager::getSingleton();
        for (const char* mesh : {"avatar.mesh", "VOI.mesh"})
            meshes.createPlane(mesh, Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 1, 1, 1, 1,
                               true, 1, 1, 1, Ogre::Vector3::UNIT_Z);
        createFirstPersonCamera();
        createMapCamera();
        qem::setErrorReporter([](const std::string&, const std::string&) {});
        return sm;
    }();
    return sceneManager;
}

} // namespace qem::fuzz
