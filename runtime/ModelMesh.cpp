#include "ModelMesh.h"

#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>

namespace qem {

Ogre::MeshPtr meshOfGroup(const std::string& file, const std::string& group)
{
    auto& meshes = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr mesh = meshes.getByName(file, group);
    if (!mesh) {
        const bool own = Ogre::ResourceGroupManager::getSingleton().resourceExists(group, file);
        mesh = meshes.load(file, own ? group : Ogre::RGN_AUTODETECT);
    }
    if (mesh->getGroup() == group)
        return mesh;
    const std::string copyName = group + "/" + file;
    if (Ogre::MeshPtr copy = meshes.getByName(copyName, group))
        return copy;
    mesh->load();
    return mesh->clone(copyName, group);
}

} // namespace qem
