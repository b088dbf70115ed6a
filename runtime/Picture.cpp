/*
 * Builds a picture item as a double-sided panel below a node. pictureSize gives the panel the
 * picture's proportions, with its longer side 1. loadPicture puts every resource into the group
 * named after the node: the folder as a location, one material, the texture, and two plane meshes.
 * It registers what it makes with a SceneRollback and commits only once everything is in place.
 */
#include "Picture.h"

#include "ModelResources.h"
#include "SceneHelpers.h"
#include "SceneRollback.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

std::pair<float, float> pictureSize(unsigned width, unsigned height)
{
    // An unknown size gives a square. 800 x 600 gives (1, 0.75), 600 x 800 gives (0.75, 1), and a
    // square falls through to (1, 1).
    if (width == 0 || height == 0)
        return {1.0f, 1.0f};
    if (height < width)
        return {1.0f, static_cast<float>(height) / width};
    return {static_cast<float>(width) / height, 1.0f};
}

std::pair<float, float> pictureSize(const Ogre::TextureUnitState* unit)
{
    const Ogre::TexturePtr& texture = unit->_getTexturePtr();
    // The picture's own size: a renderer that cannot take it as it is stretches the texture, not the picture.
    return texture ? pictureSize(texture->getSrcWidth(), texture->getSrcHeight()) : pictureSize(0, 0);
}

bool loadPicture(const std::string& path, Ogre::SceneNode* node)
{
    Ogre::SceneManager* sceneManager = node->getCreator();
    const std::string group = node->getName();
    qem::SceneRollback rollback(node, group);

    Ogre::SceneNode* holder = node->createChildSceneNode(uniqueNodeName(group, sceneManager));
    // "pics/a.png" splits into "pics" and "a.png"; a bare "a.png" is looked for in ".".
    const std::size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // A group or location left by an earlier picture of this node is reused, not added again.
    if (!groups.resourceGroupExists(group))
        groups.createResourceGroup(group, true);
    if (!groups.resourceLocationExists(folder, group))
        groups.addResourceLocation(folder, "FileSystem", group);
    qem::initialiseModelGroup(group);

    auto& materials = Ogre::MaterialManager::getSingleton();
    Ogre::MaterialPtr material = materials.create(group, group);
    // The material is registered as soon as it exists, so that a failure further on (no render
    // system, an unreadable texture) does not leave it behind.
    rollback.madeMaterial(material);
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    pass->setTextureFiltering(Ogre::TFO_NONE);
    if (!Ogre::TextureManager::getSingletonPtr()) // a renderer without a render system has no textures
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Pictures need a render system", "loadPicture");
    Ogre::TexturePtr texture = qem::textureOfGroup(file, group);
    Ogre::TextureUnitState* unit = pass->createTextureUnitState();
    unit->setTexture(texture);
    unit->setTextureCoordSet(0);
    const auto [width, height] = pictureSize(unit);

    auto& meshes = Ogre::MeshManager::getSingleton();
    for (const auto& [suffix, normal, offset] :
         {std::tuple{" Front", Ogre::Vector3::UNIT_Z, 0.005f},
          std::tuple{" Rear", Ogre::Vector3::NEGATIVE_UNIT_Z, -0.005f}}) {
        const std::string name = group + suffix;
        // The planes are made once per group; a later load into the same group reuses them. Each
        // side gets its own child node, offset along Z, so that the two faces do not overlap.
        if (!meshes.resourceExists(name, group))
            meshes.createPlane(name, group, Ogre::Plane(normal, 0), width, height, 1, 1, true, 1, 1, 1,
                               Ogre::Vector3::UNIT_Y, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                               Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
        Ogre::Entity* entity = sceneManager->createEntity(name, name, group);
        entity->setMaterial(material);
        holder->createChildSceneNode(Ogre::Vector3(0, 0, offset))->attachObject(entity);
    }
    qem::claimModelResources(node, group);
    // This is reached only after every step above has succeeded; an exception anywhere earlier
    // skips it.
    rollback.commit();
    return true;
}
