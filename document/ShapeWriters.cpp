/*
 * Turns an Ogre entity's visible sub-entities that are drawn as triangle lists into VRML97 text or
 * X3D elements: a Group of Shapes, each with a Material taken from scenePass, the sub-mesh's
 * positions and triangles as an IndexedFaceSet, and the textures whose pictures qem::TextureFiles
 * could copy into the destination. Texture coordinates and transforms are written only for
 * textures whose copy gave a url. The VRML97 writers append to one string and use only the pass's
 * first texture unit. The X3D writers build TinyXML trees, each held in a unique_ptr until link
 * hands it to its parent, and may write several units as a MultiTexture. Both formats take their
 * material numbers from the same ambientIntensity and shininess helpers.
 */
#include "ShapeWriters.h"

#include "ErrorReport.h"
#include "FileAddress.h"
#include "MeshGeometry.h"
#include "SceneText.h"
#include "TextureFiles.h"
#include "VrmlString.h"

#include <OgreEntity.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qem {

const Ogre::Pass* scenePass(const Ogre::Material* material)
{
    // A null material, or one without techniques or without passes, gives null. Callers check for
    // this before reading colours or texture units.
    if (!material || material->getNumTechniques() == 0)
        return nullptr;
    const Ogre::Technique* technique = material->getTechnique(material->getNumTechniques() - 1);
    return technique->getNumPasses() == 0 ? nullptr : technique->getPass(technique->getNumPasses() - 1);
}

} // namespace qem

namespace {

using qem::appendReal;

/// How a texture unit moves, turns and scales its picture, in the scene formats' terms: the scroll taken
/// through the scale, the inverse scale, and both turned by the rotation.
struct TextureTransformValues
{
    // False when scroll, rotation and scale are all at rest (0, 0, 1). In that case no
    // TextureTransform is written.
    bool present = false;
    double translation[2] = {0, 0};
    double rotation = 0;
    double scale[2] = {1, 1};
};

TextureTransformValues transformOf(const Ogre::TextureUnitState& unit)
{
    TextureTransformValues t;
    const double uScroll = unit.getTextureUScroll(), vScroll = unit.getTextureVScroll();
    const double uScale = unit.getTextureUScale(), vScale = unit.getTextureVScale();
    t.rotation = unit.getTextureRotate().valueRadians();
    t.present = uScroll != 0 || vScroll != 0 || t.rotation != 0 || uScale != 1 || vScale != 1;
    // With uScroll 0.1, uScale 2, vScroll 0, vScale 1 and no rotation, the translation is (0.2,
    // 0), the scale is (0.5, 1), and present is true.
    const double translation[2] = {uScroll * uScale, vScroll * vScale};
    // A scale of 0 has no inverse; the picture is left unscaled in that direction.
    const double scale[2] = {uScale != 0 ? 1 / uScale : 1, vScale != 0 ? 1 / vScale : 1};
    // Both pairs are then turned as two-dimensional vectors by the unit's rotation angle.
    const double c = std::cos(t.rotation), s = std::sin(t.rotation);
    t.translation[0] = translation[0] * c - translation[1] * s;
    t.translation[1] = translation[0] * s + translation[1] * c;
    t.scale[0] = scale[0] * c - scale[1] * s;
    t.scale[1] = scale[0] * s + scale[1] * c;
    return t;
}

std::string pairText(const double (&values)[2])
{
    std::string text;
    appendReal(text, values[0]);
    text += ' ';
    appendReal(text, values[1]);
    return text;
}

std::string realText(double value)
{
    return qem::textOf(appendReal, value);
}

std::string colourText(const Ogre::ColourValue& colour)
{
    return qem::textOf(qem::appendColour, colour);
}

// The mean over red, green and blue of ambient / diffuse; a channel without diffuse light counts as 0.
double ambientIntensity(const Ogre::Pass& pass)
{
    const Ogre::ColourValue ambient = pass.getAmbient(), diffuse = pass.getDiffuse();
    // With ambient (0.2, 0.2, 0.2) and diffuse (0.4, 0.4, 0), the channels give 0.5, 0.5 and 0, so
    // the mean is about 0.333333.
    const auto ratio = [](float a, float d) { return d != 0 ? double(a) / d : 0.0; };
    return (ratio(ambient.r, diffuse.r) + ratio(ambient.g, diffuse.g) + ratio(ambient.b, diffuse.b)) / 3;
}

double shininess(const Ogre::Pass& pass)
{
    // A pass shininess of 25 is written as 0.5.
    return pass.getShininess() / 50.0;
}

// The renderer reads a sub-entity's sub-mesh only through a non-const accessor that changes nothing.
const Ogre::SubMesh& subMeshOf(const Ogre::SubEntity& subEntity)
{
    return *const_cast<Ogre::SubEntity&>(subEntity).getSubMesh();
}

// Whether the sub-entity gives a shape: visible, and drawn as a triangle list.
bool drawnAsTriangles(const Ogre::SubEntity& subEntity)
{
    // An invisible part is skipped without a message. A visible part of any other operation type
    // is logged each time a shape is asked for it.
    if (!subEntity.isVisible())
        return false;
    if (subMeshOf(subEntity).operationType == Ogre::RenderOperation::OT_TRIANGLE_LIST)
        return true;
    const Ogre::MeshPtr& mesh = subEntity.getParent()->getMesh();
    qem::logMessage("A part of the mesh '" + mesh->getName() +
                    "' is not drawn as a list of triangles; the scene file leaves it out.");
    return false;
}

void appendVrmlTexture(std::string& text, const Ogre::TextureUnitState& unit, qem::TextureFiles& textures)
{
    const std::string url = textures.copy(unit);
    // When the picture could not be copied, neither a texture nor a transform is written for the
    // unit.
    if (url.empty())
        return;
    text += "texture ImageTexture {url ";
    text += qem::vrmlString(qem::fileAddress(url));
    text += " }\n";
    const TextureTransformValues t = transformOf(unit);
    if (!t.present)
        return;
    text += "textureTransform TextureTransform {\ntranslation ";
    text += pairText(t.translation);
    text += "\nrotation ";
    appendReal(text, t.rotation);
    text += "\nscale ";
    text += pairText(t.scale);
    text += "\n}\n";
}

bool appendVrmlMaterial(std::string& text, const Ogre::Material* material, qem::TextureFiles& textures)
{
    // The Material block is always written; without a pass it stays an empty block.
    text += "material Material {\n";
    const Ogre::Pass* pass = qem::scenePass(material);
    if (pass) {
        text += "diffuseColor ";
        qem::appendColour(text, pass->getDiffuse());
        text += "\nambientIntensity ";
        appendReal(text, ambientIntensity(*pass));
        text += "\nemissiveColor ";
        qem::appendColour(text, pass->getSelfIllumination());
        text += "\nspecularColor ";
        qem::appendColour(text, pass->getSpecular());
        text += "\nshininess ";
        appendReal(text, shininess(*pass));
        text += '\n';
    }
    text += "}\n";
    if (!pass || pass->getNumTextureUnitStates() == 0)
        return false;
    // Whether a texture was written is judged by whether the text grew, because appendVrmlTexture
    // writes nothing when the copy fails.
    const std::size_t before = text.size();
    appendVrmlTexture(text, *pass->getTextureUnitState(0), textures);
    return text.size() != before;
}

void appendVrmlShape(std::string& text, const Ogre::SubEntity& subEntity, qem::TextureFiles& textures)
{
    if (!drawnAsTriangles(subEntity))
        return;
    const Ogre::Mesh& mesh = *subEntity.getParent()->getMesh();
    const Ogre::SubMesh& subMesh = subMeshOf(subEntity);
    const Ogre::Material* material = subEntity.getMaterial().get();

    // The shape is written as an appearance holding the material and an optional texture, then a
    // face set whose coordIndex lists the sub-mesh's triangles.
    text += "Shape {\nappearance Appearance { ";
    const bool hasTexture = appendVrmlMaterial(text, material, textures);
    text += "}geometry IndexedFaceSet { creaseAngle 3.0 \ncoord Coordinate { ";
    const SubMeshGeometry positions = readPositions(mesh, subMesh);
    qem::appendVrmlPointList3(text, positions.points.data(), positions.vertexCount);
    text += "}coordIndex ";
    qem::appendVrmlIndexList(text, positions.indices.data(), positions.indices.size());
    if (hasTexture) {
        // The coordinates of the set the written texture uses; a mesh without them gets none, and a viewer
        // maps the picture its own default way.
        const unsigned short set = qem::scenePass(material)->getTextureUnitState(0)->getTextureCoordSet();
        const SubMeshGeometry coordinates = readTexCoords(mesh, subMesh, set);
        if (coordinates.vertexCount > 0) {
            text += "texCoord TextureCoordinate { ";
            qem::appendVrmlPointList2(text, coordinates.points.data(), coordinates.vertexCount);
            text += " }\n";
            // texCoordIndex is written only when it differs from the position indices; in VRML97 a
            // face set without it reuses coordIndex.
            if (!sameIndexLists(coordinates.indices, positions.indices)) {
                text += "texCoordIndex ";
                qem::appendVrmlIndexList(text, coordinates.indices.data(), coordinates.indices.size());
            }
        }
    }
    text += "}}\n";
}

std::unique_ptr<TiXmlElement> element(const char* name)
{
    return std::make_unique<TiXmlElement>(name);
}

void link(TiXmlElement& parent, std::unique_ptr<TiXmlElement> child)
{
    // Ownership passes to TinyXML through LinkEndChild. A null child is ignored, so optional parts
    // such as a failed texture can be passed in without a check.
    if (child)
        parent.LinkEndChild(child.release());
}

std::unique_ptr<TiXmlElement> imageTexture(const std::string& url)
{
    auto texture = element("ImageTexture");
    texture->SetAttribute("url", qem::vrmlString(qem::fileAddress(url)));
    return texture;
}

std::unique_ptr<TiXmlElement> x3dTextureTransform(const TextureTransformValues& t)
{
    auto transform = element("TextureTransform");
    transform->SetAttribute("translation", pairText(t.translation));
    transform->SetAttribute("rotation", realText(t.rotation));
    transform->SetAttribute("scale", pairText(t.scale));
    return transform;
}

std::unique_ptr<TiXmlElement> textureCoordinate(const SubMeshGeometry& coordinates)
{
    auto coordinate = element("TextureCoordinate");
    std::string points;
    qem::appendX3dPointList2(points, coordinates.points.data(), coordinates.vertexCount);
    coordinate->SetAttribute("point", points);
    return coordinate;
}

/// A texture unit as written: the unit and the name of its picture's copy.
struct WrittenUnit
{
    const Ogre::TextureUnitState* unit;
    std::string url;
    SubMeshGeometry coordinates;
};

std::unique_ptr<TiXmlElement> passTexture(const std::vector<WrittenUnit>& units)
{
    // No unit gives null, one unit gives a plain ImageTexture, and several give a MultiTexture
    // whose ImageTextures follow the units' order.
    if (units.empty())
        return nullptr;
    if (units.size() == 1)
        return imageTexture(units.front().url);
    auto multi = element("MultiTexture");
    for (const WrittenUnit& written : units)
        link(*multi, imageTexture(written.url));
    return multi;
}

} // namespace

namespace qem {

void appendVrmlGroup(std::string& text, const Ogre::Entity& entity, TextureFiles& textures)
{
    // An invisible entity writes nothing here, while x3dGroup still returns an empty Group for it.
    if (!entity.isVisible())
        return;
    text += "Group {\tchildren [\n";
    for (std::size_t i = 0; i < entity.getNumSubEntities(); ++i)
        appendVrmlShape(text, *entity.getSubEntity(i), textures);
    text += "]}\n";
}

} // namespace qem

std::string vrmlGroup(const Ogre::Entity& entity, qem::TextureFiles& textures)
{
    return qem::textOf(qem::appendVrmlGroup, entity, textures);
}

std::unique_ptr<TiXmlElement> x3dGroup(const Ogre::Entity& entity, qem::TextureFiles& textures)
{
    auto group = element("Group");
    if (entity.isVisible()) {
        for (std::size_t i = 0; i < entity.getNumSubEntities(); ++i)
            link(*group, x3dShape(*entity.getSubEntity(i), textures));
    }
    return group;
}

std::string vrmlShape(const Ogre::SubEntity& subEntity, qem::TextureFiles& textures)
{
    return qem::textOf(appendVrmlShape, subEntity, textures);
}

std::unique_ptr<TiXmlElement> x3dShape(const Ogre::SubEntity& subEntity, qem::TextureFiles& textures)
{
    auto shape = element("Shape");
    // A sub-entity that gives no shape still yields an empty Shape element.
    if (!drawnAsTriangles(subEntity))
        return shape;
    const Ogre::Mesh& mesh = *subEntity.getParent()->getMesh();
    const Ogre::SubMesh& subMesh = subMeshOf(subEntity);
    const Ogre::Material* material = subEntity.getMaterial().get();
    const Ogre::Pass* pass = qem::scenePass(material);

    auto appearance = element("Appearance");
    link(*appearance, x3dMaterial(material));

    const SubMeshGeometry positions = readPositions(mesh, subMesh);
    auto faces = element("IndexedFaceSet");
    faces->SetAttribute("creaseAngle", "3.0");
    std::string text;
    qem::appendX3dIndexList(text, positions.indices.data(), positions.indices.size());
    faces->SetAttribute("coordIndex", text);
    auto coordinate = element("Coordinate");
    text.clear();
    qem::appendX3dPointList3(text, positions.points.data(), positions.vertexCount);
    coordinate->SetAttribute("point", text);
    link(*faces, std::move(coordinate));

    // Among several textures, one whose coordinates the mesh lacks would shift every later texture onto the
    // coordinates of the next: it is left out, unless none has coordinates (a viewer then maps them all its
    // own default way).
    std::vector<WrittenUnit> candidates;
    // True when at least one texture unit's coordinate set exists in the mesh.
    bool withCoordinates = false;
    if (pass) {
        for (const Ogre::TextureUnitState* unit : pass->getTextureUnitStates()) {
            candidates.push_back({unit, {}, readTexCoords(mesh, subMesh, unit->getTextureCoordSet())});
            withCoordinates = withCoordinates || candidates.back().coordinates.vertexCount > 0;
        }
    }
    std::vector<WrittenUnit> units;
    for (WrittenUnit& candidate : candidates) {
        // With three units where the second lacks coordinates, only the first and third are kept.
        // A single unit is kept even without coordinates.
        if (candidates.size() > 1 && withCoordinates && candidate.coordinates.vertexCount == 0)
            continue;
        // A unit whose picture cannot be copied is dropped as well, so units holds only written
        // textures.
        candidate.url = textures.copy(*candidate.unit);
        if (!candidate.url.empty())
            units.push_back(std::move(candidate));
    }
    link(*appearance, passTexture(units));
    // A single texture uses a plain TextureCoordinate and a plain TextureTransform, each only when
    // it has one.
    if (units.size() == 1) {
        const WrittenUnit& only = units.front();
        if (only.coordinates.vertexCount > 0)
            link(*faces, textureCoordinate(only.coordinates));
        const TextureTransformValues t = transformOf(*only.unit);
        if (t.present)
            link(*appearance, x3dTextureTransform(t));
    } else if (units.size() > 1) {
        auto coordinates = element("MultiTextureCoordinate");
        auto transforms = element("MultiTextureTransform");
        // The n-th transform applies to the n-th texture: once one texture moves, every texture gets its
        // transform, the still ones the identity, so that each keeps its own.
        const bool anyTransform = std::any_of(units.begin(), units.end(), [](const WrittenUnit& written) {
            return transformOf(*written.unit).present;
        });
        for (const WrittenUnit& written : units) {
            // In this branch, when withCoordinates holds, every kept unit has coordinates, because
            // units without them were skipped above; the coordinate list therefore lines up with
            // the textures.
            if (withCoordinates)
                link(*coordinates, textureCoordinate(written.coordinates));
            if (anyTransform)
                link(*transforms, x3dTextureTransform(transformOf(*written.unit)));
        }
        if (withCoordinates)
            link(*faces, std::move(coordinates));
        link(*appearance, std::move(transforms));
    }
    link(*shape, std::move(appearance));
    link(*shape, std::move(faces));
    return shape;
}

std::string vrmlMaterial(const Ogre::Material* material, qem::TextureFiles& textures, bool& hasTexture)
{
    std::string text;
    // hasTexture reports whether the first texture unit's picture was copied and its texture
    // written after the material.
    hasTexture = appendVrmlMaterial(text, material, textures);
    return text;
}

std::unique_ptr<TiXmlElement> x3dMaterial(const Ogre::Material* material)
{
    auto result = element("Material");
    // Without a pass, the Material element carries no attributes.
    if (const Ogre::Pass* pass = qem::scenePass(material)) {
        result->SetAttribute("diffuseColor", colourText(pass->getDiffuse()));
        result->SetAttribute("ambientIntensity", realText(ambientIntensity(*pass)));
        result->SetAttribute("emissiveColor", colourText(pass->getSelfIllumination()));
        result->SetAttribute("specularColor", colourText(pass->getSpecular()));
        result->SetAttribute("shininess", realText(shininess(*pass)));
    }
    return result;
}

std::string vrmlTexture(const Ogre::TextureUnitState& unit, qem::TextureFiles& textures)
{
    return qem::textOf(appendVrmlTexture, unit, textures);
}

std::unique_ptr<TiXmlElement> x3dImageTexture(const Ogre::TextureUnitState& unit, qem::TextureFiles& textures)
{
    const std::string url = textures.copy(unit);
    // A null result lets link skip the texture when the copy fails.
    return url.empty() ? nullptr : imageTexture(url);
}

std::unique_ptr<TiXmlElement> x3dPassTexture(const Ogre::Pass& pass, qem::TextureFiles& textures)
{
    std::vector<WrittenUnit> units;
    // Every unit is tried in pass order, with no test for coordinates, and coordinates are left
    // empty because passTexture reads only the url.
    for (const Ogre::TextureUnitState* unit : pass.getTextureUnitStates()) {
        std::string url = textures.copy(*unit);
        if (!url.empty())
            units.push_back({unit, std::move(url), {}});
    }
    return passTexture(units);
}
