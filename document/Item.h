#pragma once

#include "Element.h"
#include "ItemPlacement.h"

#include <OgreImage.h>

#include <string>
#include <vector>

namespace Ogre {
class Camera;
class SceneManager;
} // namespace Ogre

namespace qem {

struct StartTransform;

/// Where a new item lands, as its exhibition tells it: inside the environment's box and over its floor
/// (none: nothing bounds the spot), off the ways its visitors walk.
struct Landing
{
    const Element* environment = nullptr;
    Walkways walkways;
};

/// The side of an item that rests on a surface.
enum RestSide : int
{
    RestNone = 0,
    RestTop = 1,
    RestBottom = 2,
    RestLeft = 3,
    RestRight = 4,
    RestFront = 5,
    RestBack = 6,
};

/// The side of a document name: "none", "top", "bottom", "left", "right", "front" or "back", exactly as
/// written (letter case counts); any other text is RestNone.
int sideFromName(const std::string& name);
/// The document name of a side; "none" for RestNone and for any number outside 1 to 6.
std::string sideName(int side);

/// Whether `side` is one of the six sides (1 to 6).
bool hasRestSide(int side);
/// The item's own axis that points away from the surface it rests on by `side`; zero for none.
Ogre::Vector3 restAxis(int side);
/// How far an item reaches from its node to the surface it rests on by `side`, given where it reaches from
/// its node (Element::getBounds): the distance along the side's axis to the box's face on that side (the half
/// size for an item centred on its node); 0 for none and for no bounds.
float restExtent(int side, const Ogre::AxisAlignedBox& bounds);

} // namespace qem

/// An exhibit placed in the environment: a 3-D model or a picture, below the scene node "Items", with a 96 x
/// 96 thumbnail "screen.png" in its folder and, when it rests against a surface, the side it rests on, the
/// point of contact and the surface's normal there. Its folder lies directly in the exhibition folder.
///
/// The placement operations are what item manipulation applies to the item it manipulates; they move only the
/// node. Whoever moves or scales an item's node calls updateCollision afterwards, so that its collision
/// objects stand where it stands.
class Item : public Element
{
public:
    /// Reads an "item" element: the element (Element's reading, below the node "Items"), its "constraint"
    /// (the rest side by its "type", the "contact" point and the "normal"; none gives side none and zero
    /// vectors) and the thumbnail from "screen.png" in its folder (empty when it cannot be read). A model
    /// that does not load is not reported here but kept (loadFailure): the list reports all at once.
    Item(const TiXmlElement* element, Ogre::Root* root, Ogre::SceneManager* sceneManager,
         Ogre::RenderWindow* window, const std::string& exhibitionFolder);
    /// Imports `modelFile` as the item `name` (Element's import, below the node "Items"), renders its
    /// thumbnail and places it in front of the viewer, facing it (a model its back, -Z, toward the viewer; a
    /// picture its face, +Z, which is the side a view of it is computed from), the middle of its box on the
    /// line of view: ln(4m + 1) + 2 metres away for its largest half size m, nearer while something other
    /// than an item stands in the way, but never nearer than the whole box shows (qem::wholeBoxDistance);
    /// moved from there to the nearest spot where it rests on the floor below it, apart from the items placed
    /// before it, inside the environment's box, hides none of them, shows whole with nothing in front of it
    /// and stands off the walkways (qem::clearSpotInView, with what `landing` tells). A model that does not
    /// load whole refuses the import: throws qem::ImportRefused, as the import does, leaving nothing behind.
    Item(Ogre::SceneManager* sceneManager, Ogre::Root* root, Ogre::RenderWindow* window,
         const std::string& name, qem::FolderWriter& files, const std::string& modelFile,
         const qem::Landing& landing = {});
    /// A new item `name` made from the model of `original` (imported again from the original's folder),
    /// with its own thumbnail, placed in front of the viewer with the scale of the original and no rest side,
    /// as an import is. Throws qem::ImportRefused as the import does.
    Item(const Item& original, Ogre::Root* root, Ogre::RenderWindow* window, const std::string& name,
         qem::FolderWriter& files, const qem::Landing& landing = {});

    /// Element's form named "item", then "constraint" with the rest side's name as "type" and the children
    /// "contact" and "normal".
    TiXmlElement* toXml() const override;

    /// A copy of the thumbnail (empty when there is none). An item read from a document reads its thumbnail's
    /// file when it is first asked for, so that opening an exhibition reads no picture nobody looks at.
    Ogre::Image getThumbnail() const;
    /// Moves the node to (0, 1000, 0), lights it with the directional light "offScreenLight" along +Z and
    /// renders it from the front into "screen.png" in the item's folder (96 x 96, the first-person camera's
    /// field of view), framing the box the item fills in the world (a model whose parts the loader placed
    /// on nodes of their own, away from the item's origin, is framed whole), which becomes the thumbnail;
    /// the light is hidden again. The file is written through `files`, only inside the exhibition folder (as
    /// removeFiles removes only there). Nothing is rendered, with a line in the log, without a renderer or
    /// when the file cannot be written.
    void renderThumbnail(qem::FolderWriter& files);

    /// Rests the item at `contact` on a surface of normal `normal`: turned by the rotation that takes the
    /// item's present normal onto the new one, and lifted off the surface by the half size along its rest
    /// side's axis plus 1 mm (without a rest side: not turned, standing at the point plus 1 mm along the
    /// normal).
    void placeOnSurface(const Ogre::Vector3& contact, const Ogre::Vector3& normal);
    /// With a rest side: turns the item by `a` about the side's axis away from the surface, in its own frame
    /// (`b` is not used). Without one: yaws it by `a` about the world's vertical, then pitches it by `b`
    /// about its own horizontal axis.
    void rotateAboutNormal(float a, float b);
    /// Scales the item by `s` in every direction, computes its half size again and, with a rest side, moves
    /// it so that it touches its surface at the contact point.
    void setUniformScale(float s);
    /// Gives the item's node the position, orientation and scale of `transform`, and the item its contact
    /// point, normal and rest side (undo and redo); the half size follows the scale.
    static void setTransform(Item& item, const qem::StartTransform& transform);

    /// The side that rests on a surface (qem::RestSide).
    int restSide = qem::RestNone;
    /// The point of the surface the item rests on, and the surface's normal there.
    Ogre::Vector3 contactPoint = Ogre::Vector3::ZERO;
    Ogre::Vector3 surfaceNormal = Ogre::Vector3::ZERO;

private:
    void placeInFrontOfViewer(const qem::Landing& landing);
    /// Makes the node the node of one object for the camera engine: the model's parts do not hide one another
    /// from its occlusion measures (scopelet::markObjectNode).
    void markObject();

    mutable Ogre::Image mThumbnail;
    /// The thumbnail's file still to be read into mThumbnail; empty once it has been, or when it is rendered.
    mutable std::string mThumbnailFile;
};
