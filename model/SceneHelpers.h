#pragma once

// Small helpers shared by the document format, the scene elements, the scene loaders, the viewpoints, the
// export and the player: the model type of a file, unique scene-node names, 3-vectors and quaternions as XML
// elements, the text of an XML attribute, and the bounding box of a scene node. None of them reports an
// error.

#include <OgreAxisAlignedBox.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <string>

namespace Ogre {
class Node;
class SceneManager;
class SceneNode;
} // namespace Ogre

class TiXmlElement;

namespace qem {

/// The model types `modelTypeOf` gives. 4 is never given.
enum ModelType : int
{
    ModelOsm = 0,      ///< ".osm": an oFusion scene
    ModelVrml = 1,     ///< ".wrl", ".wrz": written by export only
    ModelX3d = 2,      ///< ".x3d": written by export only
    ModelDotScene = 3, ///< ".scene"
    ModelDocument = 5, ///< ".qem": an exhibition document
    ModelPicture = 6,  ///< ".jpg", ".png"
    ModelCollada = 7,  ///< ".dae", or ".zae" (zipped)
    ModelOther = 8,    ///< anything else, or no extension
};

/// The text of the attribute `name`, or empty text when there is no element or no such attribute.
std::string attributeText(const TiXmlElement* element, const char* name);

} // namespace qem

/// The model type of a file by its extension alone (the text after the last dot of the file name, in any
/// letter case); see qem::ModelType.
int modelTypeOf(const std::string& path);

/// `name` + " (" + n + ")", for example "Hall (0)".
std::string numberedName(const std::string& name, unsigned n);

/// `name` when the scene manager has no scene node of that name, otherwise the first of numberedName(name,
/// 0), numberedName(name, 1), ... that names none.
std::string uniqueNodeName(const std::string& name, const Ogre::SceneManager* sceneManager);
/// The same for lights: `name`, or the first numbered name that no light of the scene manager has.
std::string uniqueLightName(const std::string& name, const Ogre::SceneManager* sceneManager);

/// A new element of the given name with the attributes "x", "y", "z" (resp. "w", "x", "y", "z"), each written
/// with six significant digits in the C locale. The caller links it into its tree, which then owns it.
TiXmlElement* vectorToXml(const std::string& name, const Ogre::Vector3& value);
TiXmlElement* quaternionToXml(const std::string& name, const Ogre::Quaternion& value);

/// The value of an element written by vectorToXml or quaternionToXml. A component that is not a number, or
/// not a finite float ("nan", "inf", "1e39"), reads as 0; no element, or a missing attribute, gives the zero
/// vector (resp. the identity). A quaternion with a component that is not a finite float, or one that turns
/// nothing (all zero, or too small or too large to be brought to unit length), reads as the identity;
/// otherwise it is given as written, not normalised. `allFinite`, when given, says whether every component
/// read was a finite float, for readers that refuse such a value instead of taking the default.
Ogre::Vector3 vectorFromXml(const TiXmlElement* element, bool* allFinite = nullptr);
Ogre::Quaternion quaternionFromXml(const TiXmlElement* element);

/// The merged world bounding box of every visible entity attached to the node or to any node below it; a null
/// box when there is none (or no node). World transforms are brought up to date first, so a box asked for
/// before the next frame is drawn already reflects nodes moved since the last one.
Ogre::AxisAlignedBox getNodeBoundingBox(Ogre::SceneNode* node);

namespace qem {

/// The scene node `name` below `parent`: made there when the scene manager has none of that name, put below
/// `parent` when it hangs elsewhere or nowhere.
Ogre::SceneNode* childSceneNode(Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent,
                                const std::string& name);

/// Marks a node the program hangs in the scene for its own use (a cell's volume, drawn only in the editor;
/// the camera the viewpoint computation moves): the scene writers leave it and everything below it out, as it
/// is no part of what the author made, and what is published or exported must not depend on whether a dialog
/// happened to make or move it.
void markUnpublished(Ogre::SceneNode& node);
/// False for a node marked by markUnpublished.
bool isPublished(const Ogre::Node& node);

} // namespace qem
