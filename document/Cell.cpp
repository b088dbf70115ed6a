#include "Cell.h"

#include "AvatarBody.h"

#include "NameCheck.h"
#include "NodeWriters.h"
#include "NumberText.h"
#include "SceneHelpers.h"
#include "StructureFiles.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace {

const TiXmlElement* child(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

bool finite(const Ogre::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A corner that holds a number no float holds is kept as such, so that the cell is refused rather than
// quietly made smaller or larger than its author wrote it.
Ogre::Vector3 corner(const TiXmlElement* element)
{
    bool allFinite = true;
    const Ogre::Vector3 read = vectorFromXml(element, &allFinite);
    return allFinite ? read : Ogre::Vector3(std::numeric_limits<float>::quiet_NaN());
}

// Removes `made` from its manager when the manager still holds it under `name`: a structure made before the
// one it replaces is destroyed has taken the names over, and its volumes use what holds them now.
template <class Manager, class Resource>
void removeIfStillHeld(Manager* manager, const std::string& name, const Resource& made)
{
    if (manager && made && manager->getResourceByName(name, Ogre::RGN_DEFAULT) == made)
        manager->remove(made);
}

} // namespace

Cell::Cell(const TiXmlElement* element, const std::string& folder, Ogre::SceneNode* environmentNode,
           const Ogre::Vector3& avatar)
    : Cell(qem::attributeText(element, "name"), qem::parseReal(qem::attributeText(element, "accuracy")),
           corner(child(element, "min")), corner(child(element, "max")), folder, environmentNode, avatar)
{
}

Cell::Cell(const Ogre::AxisAlignedBox& box, const std::string& folder, Ogre::SceneNode* environmentNode,
           const Ogre::Vector3& avatar)
    : Cell(automaticName, automaticAccuracy(box), box.isFinite() ? box.getMinimum() : Ogre::Vector3::ZERO,
           box.isFinite() ? box.getMaximum() : Ogre::Vector3::ZERO, folder, environmentNode, avatar)
{
}

Cell::Cell(std::string name, float accuracy, const Ogre::Vector3& minimum, const Ogre::Vector3& maximum,
           const std::string& folder, Ogre::SceneNode* environmentNode, const Ogre::Vector3& avatar)
    : mAccuracy(accuracy), mName(std::move(name))
{
    const std::string problem = checkGrid(minimum, maximum, accuracy);
    if (!problem.empty())
        throw std::invalid_argument("the cell \"" + mName + "\" cannot be used: " + problem + ".");
    mBox = std::make_unique<Ogre::AxisAlignedBox>(minimum, maximum);

    const std::string stem = qem::fileStem(mName);
    mOccupancyImageName = stem + ".bmp";
    mOccupancyImagePath = qem::fileInFolder(folder, mOccupancyImageName);
    mTopViewPath = qem::fileInFolder(folder, stem + ".png");
    mVolumeName = "Volume " + mName;

    try {
        mGrid = std::make_unique<OccupancyGrid>(*mBox, accuracy, avatar, mOccupancyImagePath);
    } catch (int) {
        throw std::invalid_argument("the cell \"" + mName + "\" cannot carry an occupancy grid.");
    }
    if (mGrid->imageStatus() != OccupancyGrid::ImageStatus::Read) {
        if (mGrid->imageStatus() == OccupancyGrid::ImageStatus::WrongSize)
            qem::logStructure("The occupancy image \"" + mOccupancyImagePath +
                              "\" belongs to another grid; it is computed again.");
        else if (mGrid->imageStatus() == OccupancyGrid::ImageStatus::Unreadable)
            qem::logStructure("The occupancy image \"" + mOccupancyImagePath +
                              "\" cannot be read; it is computed again.");
        if (!mGrid->computeFromCollisions())
            qem::logStructure("The occupancy image \"" + mOccupancyImagePath + "\" could not be written.");
    }
    // Routes keep the avatar's radius clear of what they pass, not only of the squares it stands on. Where
    // the grid cannot tell (what blocks a square may stand anywhere in it), the scene is asked.
    // The planned way keeps the whole radius, where the check of a carry allows the body's skin.
    const qem::BodySize body{avatar.y, avatar.x + qem::kBodySkin, avatar.z};
    PlannerClearance clearance;
    clearance.radius = avatar.x;
    clearance.height = mBox->getMinimum().y + avatar.y;
    clearance.standsClear = [body](const Ogre::Vector3& eye) { return !qem::carriedBodyTouches(eye, body); };
    clearance.passesClear = [body](const Ogre::Vector3& from, const Ogre::Vector3& to) {
        return qem::bodyPasses(qem::Body::Carried, from, to, body);
    };
    mPlanner = std::make_unique<GridPlanner>(*mGrid, std::move(clearance));
    if (environmentNode)
        makeVolume(environmentNode, avatar.z);
    // The top view shows the scene the volume is made in.
    mTopView =
        qem::topViewImage(environmentNode ? environmentNode->getCreator() : nullptr, mTopViewPath, *mBox);
}

Cell::~Cell()
{
    removeIfStillHeld(Ogre::TextureManager::getSingletonPtr(), mOccupancyImageName, mVolumeTexture);
    removeIfStillHeld(Ogre::MaterialManager::getSingletonPtr(), mVolumeName, mVolumeMaterial);
    removeIfStillHeld(Ogre::MeshManager::getSingletonPtr(), mVolumeName, mVolumeMesh);
}

float Cell::automaticAccuracy(const Ogre::AxisAlignedBox& box)
{
    constexpr float quarter = 0.25f;
    constexpr float most = 512.0f; // squares along the longer side
    if (!box.isFinite())
        return quarter;
    const Ogre::Vector3 size = box.getSize();
    const float longest = std::max(size.x, size.z);
    if (!(longest / quarter > most))
        return quarter;
    // The smallest whole number of quarters for which the side spans no more than 512 squares, found from
    // an estimate rather than by counting up from one quarter.
    float quarters = std::ceil(longest / (quarter * most));
    if (quarters >= float(1 << 22))
        return quarters * quarter; // the quarters no longer count one by one in single precision
    while (longest / (quarters * quarter) > most)
        quarters += 1;
    while (quarters > 1 && !(longest / ((quarters - 1) * quarter) > most))
        quarters -= 1;
    return quarters * quarter;
}

std::string Cell::checkGrid(const Ogre::Vector3& minimum, const Ogre::Vector3& maximum, double accuracy)
{
    if (!finite(minimum) || !finite(maximum))
        return "its box is not made of finite numbers";
    if (minimum.x > maximum.x || minimum.y > maximum.y || minimum.z > maximum.z)
        return "its box has its minimum above its maximum";
    if (!(maximum.x > minimum.x) || !(maximum.z > minimum.z))
        return "its box has no ground plan";
    if (!(accuracy > 0) || !std::isfinite(accuracy))
        return "its accuracy is not a positive number";
    const double columns = std::floor((double(maximum.x) - minimum.x) / accuracy) + 1;
    const double rows = std::floor((double(maximum.z) - minimum.z) / accuracy) + 1;
    if (!(columns * rows <= maxSquares))
        return "its grid would have " + qem::formatGeneral(columns, 9) + " x " + qem::formatGeneral(rows, 9) +
               " squares, more than the " + qem::formatGeneral(maxSquares, 9) +
               " a cell may have (a larger accuracy, or smaller cells, give fewer)";
    return {};
}

TiXmlElement* Cell::toXml() const
{
    auto* element = new TiXmlElement("cell");
    element->SetAttribute("name", mName);
    element->SetAttribute("accuracy", qem::formatGeneral(mAccuracy, 6));
    element->LinkEndChild(vectorToXml("min", getMinimum()));
    element->LinkEndChild(vectorToXml("max", getMaximum()));
    return element;
}

bool Cell::contains(const Ogre::Vector3& point) const
{
    return mBox->contains(point);
}

void Cell::setVolumeVisible(bool visible)
{
    if (!mVolumeNode)
        return;
    // The grid's texture is made the first time the volume shows: a visitor never sees it.
    if (visible && !mVolumeTexture)
        showGridOnVolume();
    mVolumeNode->setVisible(visible, true);
}

void Cell::setSource(const Ogre::Vector3& point)
{
    mPlanner->setSource(point);
}

std::unique_ptr<Polyline> Cell::pathTo(const Ogre::Vector3& point, float heightOffset)
{
    return mPlanner->pathTo(point, getMinimum().y + heightOffset);
}

void Cell::update()
{
    if (!mGrid->computeFromCollisions())
        qem::logStructure("The occupancy image \"" + mOccupancyImagePath + "\" could not be written.");
    mPlanner->rebuildWeights();
    if (mVolumeTexture)
        showGridOnVolume();
}

void Cell::makeVolume(Ogre::SceneNode* parent, float heightOffset)
{
    Ogre::SceneManager* scene = parent->getCreator();
    const std::string& name = mVolumeName;

    if (scene->hasSceneNode(name)) {
        mVolumeNode = scene->getSceneNode(name);
        if (Ogre::SceneNode* oldParent = mVolumeNode->getParentSceneNode())
            oldParent->removeChild(mVolumeNode);
        parent->addChild(mVolumeNode);
    } else {
        mVolumeNode = parent->createChildSceneNode(name);
    }
    qem::markUnpublished(*mVolumeNode);

    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists(name, Ogre::RGN_DEFAULT))
        meshes.remove(name, Ogre::RGN_DEFAULT);
    const Ogre::Vector3 size = mBox->getSize();
    mVolumeMesh = meshes.createPlane(name, Ogre::RGN_DEFAULT, Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), size.x,
                                     size.z, 1, 1, true, 1, 1, 1, Ogre::Vector3::UNIT_Y,
                                     Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                     Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);

    if (scene->hasEntity(name)) {
        Ogre::Entity* old = scene->getEntity(name);
        old->detachFromParent();
        scene->destroyEntity(old);
    }
    Ogre::Entity* entity = scene->createEntity(name, name, Ogre::RGN_DEFAULT);
    mVolumeNode->attachObject(entity);

    // Lying flat a step above the floor, facing up.
    mVolumeNode->setPosition(mBox->getCenter() - Ogre::Vector3(0, size.y / 2 - heightOffset, 0));
    mVolumeNode->setOrientation(Ogre::Quaternion(Ogre::Radian(-Ogre::Math::HALF_PI), Ogre::Vector3::UNIT_X));

    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    if (materials.resourceExists(name, Ogre::RGN_DEFAULT))
        materials.remove(name, Ogre::RGN_DEFAULT);
    mVolumeMaterial = materials.create(name, Ogre::RGN_DEFAULT);
    Ogre::Technique* technique = mVolumeMaterial->getNumTechniques() ? mVolumeMaterial->getTechnique(0)
                                                                     : mVolumeMaterial->createTechnique();
    Ogre::Pass* pass = technique->getNumPasses() ? technique->getPass(0) : technique->createPass();
    pass->setSceneBlending(Ogre::SBT_ADD);
    pass->setDepthWriteEnabled(false);
    // Texture units need the texture manager, which only a render system brings. The unit gets the grid's
    // texture when the volume is first shown.
    if (Ogre::TextureManager::getSingletonPtr()) {
        Ogre::TextureUnitState* unit = pass->createTextureUnitState();
        unit->setTextureFiltering(Ogre::TFO_NONE);
    }
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // Each cell gets its own grey, so that neighbouring volumes can be told apart.
    pass->setDiffuse(0.5f + Ogre::Math::UnitRandom() / 2, 0.5f + Ogre::Math::UnitRandom() / 2,
                     0.5f + Ogre::Math::UnitRandom() / 2, 0.85f);
    entity->setMaterial(mVolumeMaterial);

    mVolumeNode->setVisible(false, true);
}

void Cell::showGridOnVolume()
{
    // The texture is made from the grid's own image, the pixels its image file holds: the environment folder
    // need not be a resource location for the volume to show it.
    Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr();
    if (!textures)
        return;
    try {
        if (textures->resourceExists(mOccupancyImageName, Ogre::RGN_DEFAULT))
            textures->remove(mOccupancyImageName, Ogre::RGN_DEFAULT);
        mVolumeTexture = textures->loadImage(mOccupancyImageName, Ogre::RGN_DEFAULT, mGrid->getImage(),
                                             Ogre::TEX_TYPE_2D, Ogre::MIP_DEFAULT, 1.0f);
        if (mVolumeMaterial && mVolumeMaterial->getNumTechniques() &&
            mVolumeMaterial->getTechnique(0)->getNumPasses()) {
            Ogre::Pass* pass = mVolumeMaterial->getTechnique(0)->getPass(0);
            if (pass->getNumTextureUnitStates())
                pass->getTextureUnitState(0)->setTextureName(mOccupancyImageName);
        }
    } catch (const Ogre::Exception& e) {
        qem::logStructure("The grid of the cell \"" + mName + "\" cannot be shown: " + e.getDescription());
    }
}
