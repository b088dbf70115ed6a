/*
 * Returns the mesh as a resource of the requested group. It loads the mesh into that group when
 * the group holds the file, or from any group otherwise, and clones it into the group when it
 * belongs elsewhere.
 */
#include "ModelMesh.h"

#include <OgreException.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>

namespace qem {

Ogre::MeshPtr meshOfGroup(const std::string& file, const std::string& group)
{
    auto& meshes = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr mesh = meshes.getByName(file, group);
    if (!mesh) {
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const bool own = groups.resourceExists(group, file);
        if (!own && !groups.resourceExistsInAnyGroup(file))
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Cannot find the mesh '" + file + "'",
                        "qem::meshOfGroup");
        try {
            // With RGN_AUTODETECT the mesh can end up in another group, which the copy below
            // handles.
            mesh = meshes.load(file, own ? group : Ogre::RGN_AUTODETECT);
        } catch (...) {
            // A mesh that could not be read leaves no dead resource of its name behind.
            if (Ogre::MeshPtr left = meshes.getByName(file, group))
                meshes.remove(left->getHandle());
            throw;
        }
    }
    if (mesh->getGroup() == group)
        return mesh;
    // For example, group "Model1" and file "tree.mesh" give "Model1/tree.mesh". An existing copy
    // is reused, and the source mesh is loaded before it is cloned.
    const std::string copyName = group + "/" + file;
    if (Ogre::MeshPtr copy = meshes.getByName(copyName, group))
        return copy;
    mesh->load();
    return mesh->clone(copyName, group);
}

} // namespace qem
