/*
 * Implements a stop's viewpoint: a marker scene node carrying a "VOI.mesh" entity, a pose, a
 * thumbnail file and image, and a ZOVProblem. Made from the current view, it creates the marker,
 * sets the default problem, then takes the pose and renders the thumbnail through a FolderWriter.
 * fromXml reads the thumbnail, the pose and the problem. When a problem cannot be read, it works
 * on the default one but keeps a clone of the stored element, which toXml writes back until
 * keepProblem. setPose is the one path that moves the marker and renders anew. renderThumbnail
 * hides the stops' node and the description panel, and ThumbnailScene shows them again however
 * rendering ends.
 */
#include "StopViewpoint.h"

#include "DefaultEngine.h"
#include "DescriptionPanel.h"
#include "ErrorReport.h"
#include "ExhibitionPath.h"
#include "FolderWriter.h"
#include "ImageFile.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"
#include "SerializerKRD.h"
#include "Snapshot.h"
#include "ZOVProblem.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

#include <stdexcept>

namespace {

const char* const kThumbnail = "screen.bmp";
constexpr unsigned kThumbnailWidth = StopViewpoint::thumbnailWidth;
constexpr unsigned kThumbnailHeight = StopViewpoint::thumbnailHeight;

/// A picture file, whatever its name says its format is; empty when it is missing or unreadable.
Ogre::Image readPicture(const std::string& path)
{
    Ogre::Image image;
    if (!qem::readImageFile(path, image))
        qem::logMessage("The thumbnail \"" + path + "\" cannot be read.");
    return image;
}

/// Puts things back as they were when it goes, however the thumbnail's rendering ended.
struct ThumbnailScene
{
    // Set only for what renderThumbnail actually hid, so the destructor shows again nothing that
    // was hidden beforehand.
    Ogre::SceneNode* hiddenStops = nullptr;
    bool hiddenPanel = false;

    ~ThumbnailScene()
    {
        if (hiddenPanel)
            showDescriptionDisplay(false);
        if (hiddenStops)
            hiddenStops->setVisible(true, true);
    }
};

} // namespace

namespace qem {

std::string nextMarkerName(Ogre::SceneManager* sceneManager)
{
    // The loop ends at the first free name, since the scene holds finitely many names. If
    // "Viewpoint 0" names a node or an entity, "Viewpoint 1" is tried next. Both kinds are checked
    // because createMarker gives the node and the entity the same name.
    for (unsigned n = 0;; ++n) {
        const std::string name = "Viewpoint " + std::to_string(n);
        if (!sceneManager->hasSceneNode(name) && !sceneManager->hasEntity(name))
            return name;
    }
}

} // namespace qem

StopViewpoint::StopViewpoint(Ogre::SceneNode* parent)
{
    // The marker exists first, so every later step can reach the scene manager through
    // marker->getCreator().
    createMarker(parent);
}

StopViewpoint::StopViewpoint(Ogre::SceneNode* parent, qem::FolderWriter& files, const std::string& stopFolder,
                             const Ogre::AxisAlignedBox& scene)
    : StopViewpoint(parent)
{
    imageFile = qem::joinPath(stopFolder, kThumbnail);
    // The default problem comes before the pose, so it exists even when the thumbnail below fails.
    setDefaultProblem(scene);
    try {
        // setPose stores the pose and places the marker before it can throw, so a thumbnail
        // failure still leaves the viewpoint at the current view.
        setFromCamera(files);
    } catch (const std::runtime_error& e) {
        qem::logMessage(std::string("The stop's thumbnail was not made: ") + e.what());
    }
}

StopViewpoint::~StopViewpoint()
{
    // The creator is taken first, because it is needed to destroy the objects and the node after
    // they are detached.
    Ogre::SceneManager* sceneManager = marker->getCreator();
    if (Ogre::SceneNode* parent = marker->getParentSceneNode())
        parent->removeChild(marker);
    // Index 0 is detached until none is left, and each object is destroyed along with it, the
    // marker entity included.
    while (marker->numAttachedObjects() > 0) {
        Ogre::MovableObject* object = marker->detachObject(static_cast<unsigned short>(0));
        sceneManager->destroyMovableObject(object);
    }
    sceneManager->destroySceneNode(marker);
}

std::unique_ptr<StopViewpoint> StopViewpoint::fromXml(const TiXmlElement* element, Ogre::SceneNode* parent,
                                                      const std::string& exhibitionFolder,
                                                      const std::string& stopFolder)
{
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<StopViewpoint> viewpoint(new StopViewpoint(parent));
    StopViewpoint& v = *viewpoint;
    const char* image = element ? element->Attribute("image") : nullptr;
    // A missing element or attribute leaves the file name empty.
    v.imageFile = image ? image : "";
    // The thumbnail is written where the document says: never outside the exhibition.
    if (!stopFolder.empty() && !qem::relativeInsideFolder(v.imageFile))
        v.imageFile = qem::joinPath(stopFolder, kThumbnail);
    // An empty file name leaves the image empty without trying to read.
    if (!v.imageFile.empty())
        v.image = readPicture(qem::joinPath(exhibitionFolder, v.imageFile));

    v.position = vectorFromXml(element ? element->FirstChildElement("position") : nullptr);
    v.orientation = quaternionFromXml(element ? element->FirstChildElement("orientation") : nullptr);
    // The marker is moved to the pose just read.
    v.placeMarker();

    if (const TiXmlElement* problem = element ? element->FirstChildElement("problem") : nullptr) {
        // The reader runs inside engineFailure. Its returned text becomes the reason only when no
        // problem comes out.
        const std::string error =
            qem::engineFailure([&] { v.problem = scopelet::readProblem(parent->getCreator(), problem); });
        if (!v.problem) {
            // Cloned, because the element belongs to the caller's tree and the viewpoint owns its
            // copy.
            v.unreadProblem.reset(static_cast<TiXmlElement*>(problem->Clone()));
            v.unreadReason = error;
        }
    }
    if (!v.problem)
        v.setDefaultProblem();
    return viewpoint;
}

TiXmlElement* StopViewpoint::toXml() const
{
    // Held in a unique_ptr so a throw while children are added frees it; release hands ownership
    // to the caller.
    auto element = std::make_unique<TiXmlElement>("viewpoint");
    element->SetAttribute("image", imageFile);
    element->LinkEndChild(vectorToXml("position", position));
    element->LinkEndChild(quaternionToXml("orientation", orientation));
    // The unread element wins, so the default problem in memory does not overwrite the stored one.
    if (unreadProblem)
        element->LinkEndChild(unreadProblem->Clone());
    else if (problem)
        element->LinkEndChild(SerializerKRD::GET_XML(problem.get()));
    return element.release();
}

void StopViewpoint::replaceProblem(scopelet::ProblemPtr replacement)
{
    // unreadProblem is left as it is, so toXml keeps writing the stored element until keepProblem.
    problem = std::move(replacement);
}

void StopViewpoint::keepProblem()
{
    unreadProblem.reset();
    unreadReason.clear();
}

void StopViewpoint::setFromCamera(qem::FolderWriter& files)
{
    setPose(files, {getAvatarPosition(), getViewOrientation()});
}

void StopViewpoint::setPose(qem::FolderWriter& files, const qem::Pose& pose)
{
    position = pose.position;
    orientation = pose.orientation;
    placeMarker();
    // The check comes after the pose is taken, so the throw leaves the new pose and marker in
    // place.
    if (!files.pathOf(imageFile))
        throw std::runtime_error("The thumbnail \"" + imageFile +
                                 "\" does not lie inside the exhibition folder.");
    files.writeBy(imageFile, [this](const std::string& path) {
        // image is replaced only when rendering returns; a throw keeps the old thumbnail.
        image = renderThumbnail(path, kThumbnailWidth, kThumbnailHeight);
    });
}

void StopViewpoint::createMarker(Ogre::SceneNode* parent)
{
    Ogre::SceneManager* sceneManager = parent->getCreator();
    const std::string name = qem::nextMarkerName(sceneManager);
    marker = parent->createChildSceneNode(name);
    try {
        // The entity shares the node's name, which nextMarkerName found free for both.
        markerEntity = sceneManager->createEntity(name, "VOI.mesh",
                                                  Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    } catch (...) {
        // On failure, the node just made is removed and destroyed before rethrowing, so nothing of
        // the marker remains.
        parent->removeChild(marker);
        sceneManager->destroySceneNode(marker);
        throw;
    }
    marker->attachObject(markerEntity);
}

void StopViewpoint::setDefaultProblem(const Ogre::AxisAlignedBox& bounds)
{
    Ogre::SceneManager* sceneManager = marker->getCreator();
    const Ogre::Camera* camera = qem::runtime().view.firstPersonCamera;
    // With no first-person camera, a vertical field of view of PI/4 (45 degrees) is used.
    const Ogre::Radian fov = camera ? camera->getFOVy() : Ogre::Radian(Ogre::Math::PI / 4);
    // Each bound has a box of its own, so that whoever edits or replaces one leaves the other as it was; the
    // problem frees both with itself.
    const Ogre::AxisAlignedBox scene =
        bounds.isFinite() ? bounds : getNodeBoundingBox(sceneManager->getRootSceneNode());
    // reset frees any problem held before.
    problem.reset(new ZOVProblem("ZOV Problem"));
    problem->setProblemBounds(new Ogre::AxisAlignedBox(scene), new Ogre::AxisAlignedBox(scene),
                              Ogre::Radian(0), Ogre::Radian(0), fov, fov);
}

Ogre::Image StopViewpoint::renderThumbnail(const std::string& path, unsigned width, unsigned height)
{
    // Declared first so its destructor runs on every exit, including the throw when there is no
    // camera.
    ThumbnailScene scene;
    // Neither the stops' markers nor the description panel belong in the picture.
    Ogre::SceneNode* stops = marker->getParentSceneNode();
    // Hidden only while the marker is visible, since restoring makes the whole stops' node visible
    // again.
    if (stops && markerEntity->getVisible()) {
        stops->setVisible(false, true);
        scene.hiddenStops = stops;
    }
    const qem::DescriptionPanelState& panel = qem::runtime().description;
    // Hidden only when a panel exists and shows a description, so restoring brings back only what
    // was on screen.
    if (panel.panel && panel.descriptionShown) {
        hideDescriptionDisplay(false);
        scene.hiddenPanel = true;
    }
    const Ogre::Camera* camera = qem::runtime().view.firstPersonCamera;
    if (!camera)
        throw std::runtime_error("There is no view to take a thumbnail of.");
    // Renders from the stored pose, not from the camera's, using only the camera's clip distances
    // and field of view.
    return renderOffScreen(qem::runtime().sceneManager, path, position, camera->getNearClipDistance(),
                           camera->getFarClipDistance(), camera->getFOVy(), width, height, true, true,
                           orientation);
}

void StopViewpoint::placeMarker()
{
    marker->setPosition(position);
    marker->setOrientation(orientation);
}
