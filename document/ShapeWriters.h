#pragma once

// The shape writers: one renderer entity as VRML97 text or as X3D elements. An entity is a group with one
// shape per sub-entity; a shape holds its appearance (the material of the sub-entity's material, its
// textures and their transforms) and an indexed face set read from the sub-mesh's buffers. The VRML97
// writers return text; the X3D writers return new elements that the caller owns until it links them into a
// document.
//
// Materials show their last technique's last pass. Every texture named is the copy that `textures` makes in
// the destination folder (see qem::TextureFiles); a texture unit whose picture cannot be found or copied is
// left out, so no url names a file that is not there. Names and urls go into VRML97 and X3D strings through
// qem::vrmlString. Sub-meshes that are not triangle lists (strips, fans, lines, points) are left out, with a
// line in the renderer's log.

#include <memory>
#include <string>

class TiXmlElement;

namespace Ogre {
class Entity;
class Material;
class Pass;
class SubEntity;
class TextureUnitState;
} // namespace Ogre

namespace qem {
class TextureFiles;
}

/// "Group {\tchildren [\n", one shape per sub-entity, "]}\n"; nothing when the entity is not visible.
std::string vrmlGroup(const Ogre::Entity& entity, qem::TextureFiles& textures);
/// A "Group" with one "Shape" per sub-entity; empty when the entity is not visible.
std::unique_ptr<TiXmlElement> x3dGroup(const Ogre::Entity& entity, qem::TextureFiles& textures);

/// "Shape {\n" with its appearance and geometry; nothing when the sub-entity is not visible or not a
/// triangle list. Texture coordinates are written for a texture whose coordinate set the mesh has.
std::string vrmlShape(const Ogre::SubEntity& subEntity, qem::TextureFiles& textures);
/// A "Shape" with its "Appearance" and "IndexedFaceSet"; empty when the sub-entity is not visible or not a
/// triangle list. A pass of two or more textures gives multi-texturing; a texture among several whose
/// coordinate set the mesh lacks is left out.
std::unique_ptr<TiXmlElement> x3dShape(const Ogre::SubEntity& subEntity, qem::TextureFiles& textures);

/// "material Material {\n" with the colours of the material's pass, "}\n", then the texture text of the
/// pass's first unit; `hasTexture` tells whether that texture was written. A material without a pass (or
/// none at all) gives the material without values.
std::string vrmlMaterial(const Ogre::Material* material, qem::TextureFiles& textures, bool& hasTexture);
/// A "Material" with the attributes of the VRML97 material.
std::unique_ptr<TiXmlElement> x3dMaterial(const Ogre::Material* material);

/// "texture ImageTexture {url \"<copy>\" }\n" and, when the unit moves, turns or scales its texture, its
/// "textureTransform"; nothing when the unit's picture cannot be found or copied.
std::string vrmlTexture(const Ogre::TextureUnitState& unit, qem::TextureFiles& textures);
/// An "ImageTexture" naming the copy; none when the unit's picture cannot be found or copied.
std::unique_ptr<TiXmlElement> x3dImageTexture(const Ogre::TextureUnitState& unit,
                                              qem::TextureFiles& textures);
/// For a pass of one texture its "ImageTexture", of more a "MultiTexture" of them in unit order; none
/// without textures.
std::unique_ptr<TiXmlElement> x3dPassTexture(const Ogre::Pass& pass, qem::TextureFiles& textures);

namespace qem {

/// The pass a material shows in a scene file: its last technique's last pass; none when it has neither.
const Ogre::Pass* scenePass(const Ogre::Material* material);

/// vrmlGroup appended to `text`.
void appendVrmlGroup(std::string& text, const Ogre::Entity& entity, TextureFiles& textures);

} // namespace qem
