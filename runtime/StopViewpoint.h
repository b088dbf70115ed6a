#pragma once

// A stop's viewpoint: where a visitor who enters the stop stands and looks, a thumbnail of that view, a
// marker in the scene that the editor can show, and the camera-composition problem from which the pose can
// be computed. A stop owns one (the document's stop list makes, reads, writes and destroys it); the visit
// moves the view to its pose; the editor's viewpoint computation edits its problem and takes a computed pose
// over with setFromCamera.

#include "Cameras.h"
#include "EngineOwnership.h"

#include <OgreAxisAlignedBox.h>
#include <OgreImage.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <memory>
#include <string>

class TiXmlElement;
class ZOVProblem;

namespace qem {
class FolderWriter;
}

namespace Ogre {
class Entity;
class SceneNode;
} // namespace Ogre

class StopViewpoint
{
public:
    /// The size of every thumbnail a viewpoint renders.
    static constexpr unsigned thumbnailWidth = 128;
    static constexpr unsigned thumbnailHeight = 96;

    /// A viewpoint at the current view, with its thumbnail "screen.bmp" (PNG data) in the stop's folder
    /// (relative to the exhibition folder) and the default problem, whose camera and look-at ranges are
    /// `scene` (the environment's box, which the items standing in it do not widen, not even one far larger
    /// than the environment; a null box: the box of everything shown). The marker hangs below `parent` (the
    /// stops' node). A thumbnail that cannot be written leaves the image empty (the reason goes to the
    /// renderer's log): the stop is made all the same. Throws, leaving nothing behind, when the marker's mesh
    /// cannot be loaded.
    StopViewpoint(Ogre::SceneNode* parent, qem::FolderWriter& files, const std::string& stopFolder,
                  const Ogre::AxisAlignedBox& scene = Ogre::AxisAlignedBox());
    /// Removes the marker with what hangs on it and frees the problem with everything it points to.
    ~StopViewpoint();
    StopViewpoint(const StopViewpoint&) = delete;
    StopViewpoint& operator=(const StopViewpoint&) = delete;

    /// A viewpoint from a "viewpoint" element: the thumbnail read from its file (empty when the file is
    /// missing or unreadable), the pose (a missing or bad one reads as the origin, turned by nothing) and the
    /// problem; without a "problem" child, the default problem. A problem that cannot be read is not lost:
    /// the viewpoint works on the default problem and keeps the stored element, which it writes back as it
    /// was until a problem of the author's takes its place (keepProblem); why it could not be read is
    /// problemFailure's. Nothing is reported here: the document tells the author. Thumbnails are only ever
    /// written inside the exhibition folder: when the element's "image" lies elsewhere, the thumbnail
    /// becomes "screen.bmp" in `stopFolder` (when given).
    static std::unique_ptr<StopViewpoint> fromXml(const TiXmlElement* element, Ogre::SceneNode* parent,
                                                  const std::string& exhibitionFolder,
                                                  const std::string& stopFolder = std::string());
    /// A new "viewpoint" element: the attribute "image", then "position", "orientation" and the problem (the
    /// stored one, as it was, while it could not be read). The caller links it into its tree.
    TiXmlElement* toXml() const;

    /// Takes the current view (the avatar's position and the view's orientation), moves the marker there and
    /// renders the thumbnail anew (128 x 96) into its file, written through `files`. Throws
    /// std::runtime_error when the file lies outside the exhibition folder or cannot be written; the pose is
    /// taken all the same.
    void setFromCamera(qem::FolderWriter& files);
    /// The same with a pose given as a value (a computed one, whatever the view does meanwhile): the
    /// thumbnail shows the scene from that pose with the first-person camera's field of view.
    void setPose(qem::FolderWriter& files, const qem::Pose& pose);

    /// The pose a visitor takes at this stop.
    qem::Pose getPose() const { return {position, orientation}; }
    /// The thumbnail (empty when there is none); a new one replaces it whenever the pose is set.
    const Ogre::Image& getImage() const { return image; }
    /// The thumbnail's file, relative to the exhibition folder.
    const std::string& getImageFile() const { return imageFile; }
    /// The marker node "Viewpoint <n>".
    Ogre::SceneNode* getMarker() const { return marker; }

    /// The stop's camera-composition problem, the viewpoint's for its whole life: the editor's viewpoint
    /// computation edits it and passes it to the engine for each search and evaluation.
    ZOVProblem* getProblem() const { return problem.get(); }
    /// Puts `replacement` in the problem's place and frees the problem. A stored problem that could not be
    /// read stays stored.
    void replaceProblem(scopelet::ProblemPtr replacement);
    /// The problem in memory becomes the one written: a stored problem that could not be read goes.
    void keepProblem();
    /// Why the stored problem could not be read; empty when it was read, or once it has gone (keepProblem).
    const std::string& problemFailure() const { return unreadReason; }

private:
    explicit StopViewpoint(Ogre::SceneNode* parent);

    void createMarker(Ogre::SceneNode* parent);
    /// The problem of a new viewpoint: `scene` as the camera's and the look-at's range (a null box: the box
    /// of every shown entity of the scene).
    void setDefaultProblem(const Ogre::AxisAlignedBox& scene = Ogre::AxisAlignedBox());
    Ogre::Image renderThumbnail(const std::string& path, unsigned width, unsigned height);
    void placeMarker();

    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    std::string imageFile;
    Ogre::Image image;
    Ogre::SceneNode* marker = nullptr;
    Ogre::Entity* markerEntity = nullptr;
    scopelet::ProblemPtr problem;
    /// The stored problem that could not be read, written back in its place until keepProblem.
    std::unique_ptr<TiXmlElement> unreadProblem;
    /// Why unreadProblem could not be read; empty without one.
    std::string unreadReason;
};

namespace qem {

/// The first free marker name in a scene: "Viewpoint " and the first of 0, 1, 2, ... that names neither a
/// scene node nor an entity there.
std::string nextMarkerName(Ogre::SceneManager* sceneManager);

} // namespace qem
