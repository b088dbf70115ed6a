#include "Element.h"

#include "ErrorReport.h"
#include "ExhibitionPath.h"
#include "FolderOperations.h"
#include "FolderWriter.h"
#include "ModelFault.h"
#include "ModelFiles.h"
#include "ModelLoaders.h"
#include "NameCheck.h"
#include "Process.h"
#include "SceneHelpers.h"
#include "SceneLighting.h"

#include "MgrIntersectionTest.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreLight.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <tinyxml.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

/// The file's folder part: up to its last separator, empty when it has none.
std::string folderPart(const std::string& file)
{
    const std::size_t slash = file.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withTrailingSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

/// Adds the entities below `node` to the collision world with the world transforms they have now: nodes moved
/// since the last frame pass their move on to the nodes below them only when the scene graph is updated.
void addToCollisionWorld(Ogre::SceneNode* node)
{
    Ogre::Node* top = node;
    while (top->getParent())
        top = top->getParent();
    top->_update(true, false);
    MgrIntersectionTest::Add(node);
}

/// The transform from the frame of `node` to that of its ancestor `top` (none when `node` is `top`): the
/// local transforms of the nodes from `node` up to, not including, `top`.
Ogre::Affine3 transformToNode(const Ogre::Node* node, const Ogre::Node* top)
{
    Ogre::Affine3 transform = Ogre::Affine3::IDENTITY;
    for (; node && node != top; node = node->getParent())
        transform = Ogre::Affine3(node->getPosition(), node->getOrientation(), node->getScale()) * transform;
    return transform;
}

/// Destroys every light attached to `node` and to the nodes below it; how many there were.
int destroyLightsBelow(Ogre::SceneNode* node)
{
    int count = 0;
    std::vector<Ogre::Light*> lights;
    for (Ogre::MovableObject* object : node->getAttachedObjects())
        if (object->getMovableType() == Ogre::LightFactory::FACTORY_TYPE_NAME)
            lights.push_back(static_cast<Ogre::Light*>(object));
    for (Ogre::Light* light : lights) {
        node->detachObject(light);
        node->getCreator()->destroyLight(light);
        ++count;
    }
    for (Ogre::Node* child : node->getChildren())
        count += destroyLightsBelow(static_cast<Ogre::SceneNode*>(child));
    return count;
}

void reportLoadFailure(const std::string& failure)
{
    qem::reportError(_("Error").utf8_string(), qem::modelLoadError(failure));
}

/// The name of a folder directly in the exhibition folder that is free there: `name`, else `name`_0,
/// `name`_1, ...
std::string freeFolderName(const qem::FolderWriter& files, const std::string& name)
{
    std::string candidate = name;
    for (unsigned n = 0; !files.isFree(candidate); ++n)
        candidate = name + "_" + std::to_string(n);
    return candidate;
}

} // namespace

Element::Element(const TiXmlElement* element, Ogre::Root* root, Ogre::SceneNode* parent,
                 Ogre::RenderWindow* window, const std::string& baseFolder, qem::ModelLights lights,
                 bool reportNow)
    : mLights(lights)
{
    if (!element)
        return;
    mFile = qem::attributeText(element, "file");
    mName = qem::attributeText(element, "name");
    mHidden = Ogre::StringConverter::parseBool(qem::attributeText(element, "hidden"));
    // The node and its resource group need a name even when a malformed document gives the element none.
    mNode =
        parent->createChildSceneNode(uniqueNodeName(mName.empty() ? "Element" : mName, parent->getCreator()));
    const Ogre::Quaternion orientation = quaternionFromXml(element->FirstChildElement("orientation"));
    const Ogre::Vector3 scale = vectorFromXml(element->FirstChildElement("scale"));
    const Ogre::Vector3 position = vectorFromXml(element->FirstChildElement("position"));
    mLoadFailure = loadModel(root, getFilePath(baseFolder), window, position, scale, orientation);
    if (!mLoadFailure.empty() && reportNow)
        reportLoadFailure(mLoadFailure);
}

Element::Element(Ogre::Root* root, Ogre::SceneNode* parent, Ogre::RenderWindow* window,
                 const std::string& name, qem::FolderWriter& files, const std::string& modelFile,
                 const qem::ImportRules& rules)
    : mName(name), mLights(rules.lights)
{
    if (!qem::isValidName(name))
        throw qem::ImportRefused(qem::invalidNameMessage(name));

    // The model with the files it needs, and nothing else of its folder: a folder of downloads or of many
    // models is not copied along.
    const qem::ModelRead read = qem::readModel(modelFile);
    qem::ModelFiles needed = qem::modelFiles(modelFile, read);
    // A script the renderer's compiler must not read refuses the model before anything is copied.
    if (!needed.unsafe.empty())
        throw qem::ImportRefused(qem::modelLoadError(qem::modelNotLoaded(modelFile, needed.unsafe)));
    for (const std::string& file : rules.alongside)
        if (std::find(needed.files.begin(), needed.files.end(), file) == needed.files.end())
            needed.files.push_back(file);
    const std::string folder = freeFolderName(files, name);
    mFile = folder + "/" + fileNameOf(modelFile);
    // A copy that cannot be made whole (the model's own file, or any for want of room or rights) is told as
    // what it is, and leaves nothing.
    qem::WriteFailure copyFailure;
    const std::optional<std::vector<std::string>> notCopied = files.replaceFolder(
        folder, qem::modelFolder(modelFile), needed.files, read.read ? &read.bytes : nullptr, &copyFailure);
    if (!notCopied) {
        files.removeFolder(folder);
        // A model that cannot be read is one that does not load; a copy that cannot be written, the disk's.
        const std::string why = qem::writeFailureText(copyFailure, true);
        throw qem::ImportRefused(copyFailure.reading ? qem::modelLoadError(why) : why);
    }
    mNode = parent->createChildSceneNode(uniqueNodeName(name, parent->getCreator()));

    Ogre::SceneManager* sceneManager = mNode->getCreator();
    const Ogre::ColourValue ambient = sceneManager->getAmbientLight();
    const std::string loaded = qem::joinPath(files.getFolder(), mFile);
    std::string failure = loadModel(root, loaded, window, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_SCALE,
                                    Ogre::Quaternion::IDENTITY, read.read ? &read : nullptr);
    // The author knows the model by the file they chose, not by its copy.
    std::size_t at = failure.find(loaded);
    while (at != std::string::npos) {
        failure.replace(at, loaded.size(), modelFile);
        at = failure.find(loaded, at + modelFile.size());
    }
    if (!failure.empty() && rules.wholeOrNothing) {
        removeFiles(files);
        sceneManager->setAmbientLight(ambient);
        throw qem::ImportRefused(qem::modelLoadError(failure));
    }
    if (!failure.empty()) {
        reportLoadFailure(failure);
        return;
    }
    const std::string missed = qem::missedFilesText(needed.files.front(), needed.missed,
                                                    notCopied.value_or(std::vector<std::string>()));
    if (!missed.empty())
        mImportWarning =
            wxString::Format(_("The model \"%s\" has been imported without these files it names:"),
                             wxString::FromUTF8(modelFile))
                .utf8_string() +
            missed;
}

void Element::reportImportWarning()
{
    if (!mImportWarning.empty())
        qem::reportError(_("Import").utf8_string(), std::exchange(mImportWarning, std::string()));
}

std::string qem::modelNotLoaded(const std::string& path, const std::string& why)
{
    return qem::modelFailure(path, path, why);
}

std::string qem::modelLoadError(const std::string& failure)
{
    return _("Error in loading the 3D model.").utf8_string() + "\n" + failure;
}

Element::~Element()
{
    unload();
}

TiXmlElement* Element::toXml() const
{
    auto* element = new TiXmlElement("element");
    element->SetAttribute("name", mName);
    element->SetAttribute("hidden", mHidden ? "true" : "false");
    element->SetAttribute("file", mFile);
    element->LinkEndChild(vectorToXml("position", getPosition()));
    element->LinkEndChild(vectorToXml("scale", getScale()));
    element->LinkEndChild(quaternionToXml("orientation", getOrientation()));
    return element;
}

std::string Element::loadModel(Ogre::Root* root, const std::string& path, Ogre::RenderWindow* window,
                               const Ogre::Vector3& position, const Ogre::Vector3& scale,
                               const Ogre::Quaternion& orientation, const qem::ModelRead* read)
{
    std::string failure;
    Ogre::SceneManager* sceneManager = mNode->getCreator();
    const Ogre::ColourValue ambient = sceneManager->getAmbientLight();
    // A scene's lighting is its environment's own: none is left from the one before.
    if (mLights == qem::ModelLights::LightTheScene)
        sceneManager->setAmbientLight(Ogre::ColourValue::Black);
    std::vector<std::string> skipped;
    // Only the types a loader reads are looked for: another type (or no file) leaves the node empty
    // unreported.
    const auto type = static_cast<qem::ModelType>(modelTypeOf(path));
    std::error_code error;
    std::string why;
    if (qem::hasModelLoader(type) && !fs::is_regular_file(path, error))
        why = _("there is no such file").utf8_string();
    try {
        if (why.empty())
            qem::loadModelByType(type, path, root, mNode, window, &skipped, read);
    } catch (const Ogre::Exception& e) {
        why = e.getDescription();
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = _("an unknown error").utf8_string();
    }
    if (!why.empty())
        failure = qem::modelNotLoaded(path, why);
    if (failure.empty() && !skipped.empty()) {
        failure = "The model '" + path + "' was loaded without a part of it:";
        for (const std::string& part : skipped)
            failure += "\n" + part;
    }
    mModelFailed = !why.empty();
    if (!failure.empty())
        qem::logMessage("The model could not be loaded: " + failure);
    if (mLights == qem::ModelLights::LeftOut) {
        sceneManager->setAmbientLight(ambient);
        if (const int left = destroyLightsBelow(mNode))
            qem::logMessage("The " + std::to_string(left) + " light(s) of \"" + path +
                            "\" are left out: the environment lights the scene.");
    }

    mNode->setPosition(position);
    mNode->setOrientation(orientation);
    mNode->setScale(scale);
    // A model that did not load whole is not shown as it is: it gets no light of its own either.
    if (mLights == qem::ModelLights::LightTheScene && failure.empty() && mNode->numChildren() > 0)
        qem::lightModel(mNode, path);
    mEntities.clear();
    collectEntities(mNode);
    addToCollisionWorld(mNode);
    mColliding = true;
    computeHalfSize();
    if (viewerMode)
        mNode->setVisible(!mHidden, true);
    return failure;
}

std::string Element::getFilePath(const std::string& baseFolder) const
{
    return qem::joinPath(baseFolder, mFile);
}

std::string Element::getFolderPath(const std::string& baseFolder) const
{
    return withTrailingSeparator(qem::joinPath(baseFolder, folderPart(mFile)));
}

Ogre::Vector3 Element::getPosition() const
{
    return mNode ? mNode->_getDerivedPosition() : Ogre::Vector3::ZERO;
}

Ogre::Vector3 Element::getScale() const
{
    return mNode ? mNode->_getDerivedScale() : Ogre::Vector3::UNIT_SCALE;
}

Ogre::Quaternion Element::getOrientation() const
{
    return mNode ? mNode->_getDerivedOrientation() : Ogre::Quaternion::IDENTITY;
}

void Element::show()
{
    if (!mHidden)
        return;
    mHidden = false;
    setColliding(true);
}

void Element::hide()
{
    if (mHidden)
        return;
    mHidden = true;
    setColliding(false);
}

void Element::setColliding(bool colliding)
{
    if (!mNode)
        return;
    // An element loaded hidden has its collision objects already: they are made anew, never added twice,
    // or taking them out again would take only one of the two away.
    MgrIntersectionTest::Remove(mNode);
    if (colliding)
        addToCollisionWorld(mNode);
    mColliding = colliding;
}

void Element::setHighlight(Ogre::SceneNode* node, bool on)
{
    if (!node)
        return;
    node->showBoundingBox(on);
    for (Ogre::Node* child : node->getChildren())
        setHighlight(static_cast<Ogre::SceneNode*>(child), on);
}

void Element::updateCollision()
{
    setColliding(!mHidden);
}

void Element::computeHalfSize()
{
    mBounds.setNull();
    mHalfSize = Ogre::Vector3::ZERO;
    if (!mNode)
        return;
    Ogre::AxisAlignedBox box;
    for (const Ogre::Entity* entity : mEntities) {
        Ogre::AxisAlignedBox own = entity->getBoundingBox();
        if (!own.isFinite())
            continue;
        own.transform(transformToNode(entity->getParentSceneNode(), mNode));
        box.merge(own);
    }
    if (!box.isFinite())
        return;
    const Ogre::Vector3& scale = mNode->getScale();
    mHalfSize = box.getSize() * scale / 2;
    // A negative scale turns the box over.
    Ogre::Vector3 low = box.getMinimum() * scale, high = box.getMaximum() * scale;
    const Ogre::Vector3 a = low;
    low.makeFloor(high);
    high.makeCeil(a);
    mBounds.setExtents(low, high);
}

void Element::collectEntities(Ogre::SceneNode* node)
{
    for (Ogre::MovableObject* object : node->getAttachedObjects())
        if (object->getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME)
            mEntities.push_back(static_cast<Ogre::Entity*>(object));
    for (Ogre::Node* child : node->getChildren())
        collectEntities(static_cast<Ogre::SceneNode*>(child));
}

void Element::unload()
{
    if (!mNode)
        return;
    MgrIntersectionTest::Remove(mNode);
    mColliding = false;
    mEntities.clear();
    qem::unloadModel(mNode);
    mNode = nullptr;
}

std::string Element::ownFolder(const std::string& baseFolder) const
{
    const std::optional<std::string> folder = qem::pathInsideFolder(baseFolder, folderPart(mFile));
    if (!folder)
        return {};
    // The folder's parent, read through any links, must still be the exhibition folder or below it; the
    // folder itself may be a link, which deleting removes as a link.
    const fs::path path(*folder);
    if (!qem::isSameOrInside(path.parent_path().string(), baseFolder))
        return {};
    return *folder;
}

void Element::removeFiles(qem::FolderWriter& files)
{
    unload();
    const std::string folder = ownFolder(files.getFolder());
    const std::optional<std::string> relative = folder.empty() ? std::nullopt : files.relativeOf(folder);
    if (!relative) {
        qem::logMessage("The files of \"" + mName + "\" are kept: its file \"" + mFile +
                        "\" names no folder of its own inside \"" + files.getFolder() + "\".");
        return;
    }
    files.removeFolder(*relative);
}
