/*
 * Imports a COLLADA document, plain or zipped, into an Ogre scene through Assimp. import hands the
 * work to importScene, which reads the bytes, has checkDocument validate them, lets Assimp read
 * the scene, and then makes materials, meshes, entities, lights and cameras in that order. Each
 * object is hung on its own helper node, which ImpExp keeps in mHelperNodes until it is destroyed.
 * Everything one import makes is recorded in a Made as soon as it exists. When any step throws,
 * import destroys that record in reverse and rethrows. A listener, when set, hears of each made
 * resource and of the finished import.
 */
#include "ColladaImpExp.h"

#include "ColladaArchive.h"
#include "ColladaCheck.h"

#include <XmlRead.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreHardwareBufferManager.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace qem::collada {

// Records what one import made so it can be undone: objects are destroyed, meshes and materials
// removed, and mHelperNodes from index firstHelperNode onward destroyed.
struct ImpExp::Made
{
    std::vector<Ogre::MaterialPtr> materials;
    std::vector<Ogre::MeshPtr> meshes;
    std::vector<Ogre::MovableObject*> objects;
    std::size_t firstHelperNode = 0;
};

namespace {

const char* const kSource = "ImpExp::importCollada";

// Every failure leaves importScene as an Ogre exception carrying the path and the reason; import
// catches it to undo the import and then rethrows it.
[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                "Cannot import the COLLADA document '" + path + "': " + why, kSource);
}

/// `name` when `taken` says it is free, otherwise the first free of name (0), name (1), ...
template <class Taken> std::string freeName(const std::string& name, Taken taken)
{
    // For example, with "Wall" and "Wall (0)" taken, this returns "Wall (1)". The loop has no
    // bound and ends at the first candidate that taken rejects.
    if (!taken(name))
        return name;
    for (unsigned n = 0;; ++n) {
        std::string candidate = name + " (" + std::to_string(n) + ")";
        if (!taken(candidate))
            return candidate;
    }
}

/// Where the pictures of a document are found: beside it in its folder, by their file names, or in its
/// archive, by their paths there.
struct PictureSource
{
    bool archive = false;
    // Used only when archive is true, to resolve texture references relative to the document's
    // place in the archive.
    std::string document; ///< the document's path inside its archive
};

DocumentCheck checkParsed(const std::string& path, const TiXmlDocument& document)
{
    // Turns a non-empty problem into the same exception as any other refusal.
    DocumentCheck check = checkDocument(document);
    if (!check.problem.empty())
        refuse(path, check.problem);
    return check;
}

std::optional<std::string> readWhole(const std::string& path)
{
    // Opens the file in binary mode so that the bytes checked are exactly the bytes Assimp later
    // reads. An empty file gives an empty string, not nullopt; after the read only bad() counts as
    // failure.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// Assimp reads broken XML as an empty document at times, replaces geometry a node cannot find with a
// stand-in shape, and reads past its buffers where counts disagree; all must fail instead, before anything
// is made. An archive's document is checked as a plain one is, and where it stands in the archive noted.
DocumentCheck checkArchive(const std::string& path, PictureSource& pictures)
{
    ArchivedDocument archived;
    try {
        // The zip reader reports its failures as std::runtime_error; they become the same Ogre
        // exception as every other refusal.
        archived = archivedDocument(path);
    } catch (const std::runtime_error& failure) {
        refuse(path, failure.what());
    }
    // Records where the document sits in the archive before parsing, so makeMaterial can resolve
    // texture paths relative to it.
    pictures.document = archived.name;
    TiXmlDocument document;
    // This parse serves only the check; Assimp opens the archive itself later.
    if (!scopelet::parseXmlText(document, archived.text))
        refuse(path, scopelet::xmlReadError(document));
    return checkParsed(path, document);
}

std::string folderOf(const std::string& path)
{
    // Both slash kinds count. "models/hall.dae" gives "models", and a bare "hall.dae" gives ".".
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    // Drops every folder: "../pictures/wall.png" gives "wall.png", which the folder's resource
    // location then finds by name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

unsigned triangleCount(const aiMesh& mesh)
{
    // Counts only faces of exactly three indices, the same faces makeMesh keeps; a mesh of points
    // and lines alone gives 0.
    return static_cast<unsigned>(std::count_if(mesh.mFaces, mesh.mFaces + mesh.mNumFaces,
                                               [](const aiFace& face) { return face.mNumIndices == 3; }));
}

Ogre::ColourValue colour(const aiColor4D& c)
{
    return Ogre::ColourValue(c.r, c.g, c.b, c.a);
}

/// Whether a material that reads as fully transparent should be drawn opaque: exporters commonly write the
/// transparency the wrong way round, and a model that imports invisible helps nobody. A material that asks
/// for transparency in its own right (a transparency texture, an explicit mode) keeps it.
bool invertedTransparency(const aiMaterial& source, float opacity, bool asksForTransparency)
{
    aiString texture;
    // All three must hold: the opacity is at or below zero, the effect as checkDocument read it
    // asks for no transparency, and Assimp reports no opacity texture.
    return opacity <= 0 && !asksForTransparency &&
           source.GetTexture(aiTextureType_OPACITY, 0, &texture) != AI_SUCCESS;
}

Ogre::MaterialPtr makeMaterial(const aiMaterial& source, const std::string& name, const std::string& group,
                               bool asksForTransparency, const PictureSource& pictures)
{
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, group);
    // A newly created material comes with one technique holding one pass, and every setting below
    // goes to that pass.
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    aiColor4D c;
    if (source.Get(AI_MATKEY_COLOR_DIFFUSE, c) == AI_SUCCESS) {
        pass->setDiffuse(colour(c));
        pass->setAmbient(colour(c)); // COLLADA's lambert and phong often leave ambient out or black
    }
    // An ambient that is given and not black replaces the one taken from the diffuse colour; a
    // black one leaves the diffuse colour in place.
    if (source.Get(AI_MATKEY_COLOR_AMBIENT, c) == AI_SUCCESS && (c.r > 0 || c.g > 0 || c.b > 0))
        pass->setAmbient(colour(c));
    if (source.Get(AI_MATKEY_COLOR_SPECULAR, c) == AI_SUCCESS)
        pass->setSpecular(colour(c));
    if (source.Get(AI_MATKEY_COLOR_EMISSIVE, c) == AI_SUCCESS)
        pass->setSelfIllumination(colour(c));
    float shininess = 0;
    if (source.Get(AI_MATKEY_SHININESS, shininess) == AI_SUCCESS)
        pass->setShininess(shininess);
    // Starts at 1, so a material with no opacity at all stays opaque.
    float opacity = 1;
    if (source.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS &&
        invertedTransparency(source, opacity, asksForTransparency)) {
        Ogre::LogManager::getSingleton().logWarning("COLLADA material '" + name +
                                                    "' is fully transparent and asks for it nowhere else: "
                                                    "it is drawn opaque");
        opacity = 1;
    }
    // For example, opacity 0.4 gives a diffuse alpha of 0.4 drawn with alpha blending. Depth
    // writes are turned off, so the surface does not fill the depth buffer.
    if (opacity < 1) {
        Ogre::ColourValue diffuse = pass->getDiffuse();
        diffuse.a = opacity;
        pass->setDiffuse(diffuse);
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass->setDepthWriteEnabled(false);
    }
    int twoSided = 0;
    if (source.Get(AI_MATKEY_TWOSIDED, twoSided) == AI_SUCCESS && twoSided)
        pass->setCullingMode(Ogre::CULL_NONE);
    aiString texture;
    // Only the first diffuse texture is used, and an empty path adds no texture unit.
    if (source.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS && texture.length > 0)
        // found through the group's locations
        pass->createTextureUnitState(pictures.archive ? pathInArchive(pictures.document, texture.C_Str())
                                                      : fileNameOf(texture.C_Str()));
    return material;
}

// A mesh of one triangle list, with shadow copies of its buffers so that collision and export can read it.
Ogre::MeshPtr makeMesh(const aiMesh& source, const std::string& name, const std::string& group,
                       const std::string& material)
{
    // A manual mesh, whose content is built here instead of being loaded from a file.
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, group);
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->vertexData = new Ogre::VertexData();
    sub->vertexData->vertexCount = source.mNumVertices;
    Ogre::VertexDeclaration* declaration = sub->vertexData->vertexDeclaration;
    // stride is the byte size of one interleaved vertex: 12 for the position, plus 12 for a normal
    // and 8 for texture coordinates when present. A full vertex thus takes 32 bytes, or 8 floats.
    std::size_t stride = 0;
    declaration->addElement(0, stride, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    stride += Ogre::VertexElement::getTypeSize(Ogre::VET_FLOAT3);
    const bool normals = source.HasNormals();
    if (normals) {
        declaration->addElement(0, stride, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        stride += Ogre::VertexElement::getTypeSize(Ogre::VET_FLOAT3);
    }
    const bool uvs = source.HasTextureCoords(0);
    if (uvs) {
        declaration->addElement(0, stride, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0);
        stride += Ogre::VertexElement::getTypeSize(Ogre::VET_FLOAT2);
    }

    std::vector<float> vertices;
    vertices.reserve(source.mNumVertices * stride / sizeof(float));
    Ogre::AxisAlignedBox bounds;
    float radius = 0;
    // Writes each vertex's floats in the declaration's order (position, normal, coordinates) so
    // that they line up with the offsets above. radius is the distance of the farthest vertex from
    // the mesh origin.
    for (unsigned i = 0; i < source.mNumVertices; ++i) {
        const aiVector3D& p = source.mVertices[i];
        vertices.insert(vertices.end(), {p.x, p.y, p.z});
        bounds.merge(Ogre::Vector3(p.x, p.y, p.z));
        radius = std::max(radius, Ogre::Vector3(p.x, p.y, p.z).length());
        if (normals)
            vertices.insert(vertices.end(),
                            {source.mNormals[i].x, source.mNormals[i].y, source.mNormals[i].z});
        if (uvs)
            vertices.insert(vertices.end(), {source.mTextureCoords[0][i].x, source.mTextureCoords[0][i].y});
    }
    auto& buffers = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertexBuffer = buffers.createVertexBuffer(
        stride, source.mNumVertices, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    vertexBuffer->writeData(0, vertexBuffer->getSizeInBytes(), vertices.data(), true);
    sub->vertexData->vertexBufferBinding->setBinding(0, vertexBuffer);

    std::vector<std::uint32_t> indices;
    // Only three-index faces go in; any point or line faces left in the mesh are dropped.
    indices.reserve(source.mNumFaces * 3);
    for (unsigned f = 0; f < source.mNumFaces; ++f)
        if (source.mFaces[f].mNumIndices == 3)
            indices.insert(indices.end(), source.mFaces[f].mIndices, source.mFaces[f].mIndices + 3);
    // 16-bit indices reach 65535, so up to 0xFFFF vertices (indices 0 to 65534) fit and more need
    // 32-bit indices. The narrow copy converts each index to the 16-bit buffer's element size
    // before writing.
    const bool wide = source.mNumVertices > 0xFFFF;
    Ogre::HardwareIndexBufferSharedPtr indexBuffer = buffers.createIndexBuffer(
        wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT, indices.size(),
        Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    if (wide) {
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), indices.data(), true);
    } else {
        std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
        indexBuffer->writeData(0, indexBuffer->getSizeInBytes(), narrow.data(), true);
    }
    sub->indexData->indexBuffer = indexBuffer;
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = indices.size();
    // The material is looked up in the same group the import fills.
    sub->setMaterialName(material, group);

    // The bounds and radius gathered in the vertex loop are given directly rather than computed by
    // Ogre.
    mesh->_setBounds(bounds, false);
    mesh->_setBoundingSphereRadius(radius);
    mesh->load();
    return mesh;
}

struct Transform
{
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
};

Transform decompose(const aiMatrix4x4& matrix)
{
    aiVector3D scale, position;
    aiQuaternion rotation;
    // Assimp splits the matrix into scale, rotation and translation. Its quaternion's w, x, y and
    // z go into Ogre's constructor in that order, and normalising removes rounding drift.
    matrix.Decompose(scale, rotation, position);
    Transform t;
    t.position = Ogre::Vector3(position.x, position.y, position.z);
    t.orientation = Ogre::Quaternion(rotation.w, rotation.x, rotation.y, rotation.z);
    t.orientation.normalise();
    t.scale = Ogre::Vector3(scale.x, scale.y, scale.z);
    return t;
}

Ogre::Vector3 toOgre(const aiVector3D& v)
{
    return Ogre::Vector3(v.x, v.y, v.z);
}

// A frame at `local` (in the node's space) whose -Z axis points along `direction` and whose +Y axis is as
// close to `up` as the direction allows; scale is dropped, as lights and cameras do not scale.
Transform frameIn(const aiMatrix4x4& world, const aiVector3D& local, Ogre::Vector3 direction,
                  Ogre::Vector3 up)
{
    Transform node = decompose(world);
    // The local position goes through the whole world matrix, scale included, while only the
    // node's rotation turns the frame.
    aiVector3D placed = world * local;
    Transform t;
    t.position = toOgre(placed);
    // A zero direction is taken as -Z, the direction of an unturned frame.
    if (direction.squaredLength() < 1e-12f)
        direction = Ogre::Vector3::NEGATIVE_UNIT_Z;
    const Ogre::Vector3 z = -direction.normalisedCopy();
    // For example, direction (0, 0, -1) with up +Y gives z = (0, 0, 1), x = up x z = (1, 0, 0) and
    // y = z x x = (0, 1, 0), which is the identity frame.
    Ogre::Vector3 x = up.crossProduct(z);
    // A direction along up makes up x z vanish, so any perpendicular of z is used for x instead.
    if (x.squaredLength() < 1e-12f)
        x = z.perpendicular();
    x.normalise();
    const Ogre::Vector3 y = z.crossProduct(x);
    // The frame built from direction and up is local to the node, so it is turned by the node's
    // world rotation.
    t.orientation = node.orientation * Ogre::Quaternion(x, y, z);
    t.orientation.normalise();
    return t;
}

} // namespace

ImpExp::ImpExp(Ogre::Root* root, Ogre::SceneManager* sceneManager) : mRoot(root), mSceneManager(sceneManager)
{
}

ImpExp::~ImpExp()
{
    // Destroys the helper nodes in the reverse order of their creation.
    for (auto it = mHelperNodes.rbegin(); it != mHelperNodes.rend(); ++it)
        mSceneManager->destroySceneNode(*it);
}

// The options are not used. This overload passes no bytes, so importScene reads the file itself.
bool ImpExp::importCollada(const std::string& path, const std::string& group, int /*options*/)
{
    return import(path, group, nullptr, nullptr);
}

bool ImpExp::importCollada(const std::string& path, const std::string& group, int /*options*/,
                           const std::string& bytes, const TiXmlDocument* document)
{
    // The caller's bytes, and its parsed document when that is not null, are used instead of
    // reading and parsing the file again. For an archive, Assimp still opens the file at path.
    return import(path, group, &bytes, document);
}

bool ImpExp::import(const std::string& path, const std::string& group, const std::string* bytes,
                    const TiXmlDocument* document)
{
    // An empty group means the member default mGroup.
    const std::string target = group.empty() ? mGroup : group;
    Made made;
    // Marks where this import's helper nodes start, so that a rollback removes only those.
    made.firstHelperNode = mHelperNodes.size();
    try {
        importScene(path, target, made, bytes, document);
    } catch (...) {
        // Undoes in reverse order of making. Cameras must go through destroyCamera and other
        // objects through destroyMovableObject; then come this import's helper nodes, then meshes
        // by handle, then materials.
        for (auto it = made.objects.rbegin(); it != made.objects.rend(); ++it) {
            if ((*it)->getMovableType() == "Camera")
                mSceneManager->destroyCamera(static_cast<Ogre::Camera*>(*it));
            else
                mSceneManager->destroyMovableObject(*it);
        }
        while (mHelperNodes.size() > made.firstHelperNode) {
            mSceneManager->destroySceneNode(mHelperNodes.back());
            mHelperNodes.pop_back();
        }
        for (const Ogre::MeshPtr& mesh : made.meshes)
            Ogre::MeshManager::getSingleton().remove(mesh->getHandle());
        for (const Ogre::MaterialPtr& material : made.materials)
            Ogre::MaterialManager::getSingleton().remove(material);
        // Rethrows the original exception, so the caller sees the reason for the refusal.
        throw;
    }
    // Failures leave by exception, so reaching this point always means success; only then does the
    // listener hear of it.
    if (mListener)
        mListener->importFinished(path);
    return true;
}

void ImpExp::importScene(const std::string& path, const std::string& group, Made& made,
                         const std::string* bytes, const TiXmlDocument* parsed)
{
    // A plain document is read once: checked and imported from the same bytes. An archive is read by the
    // zip reader and the importer themselves.
    std::optional<std::string> own;
    // A ".zae" named file is read by the zip reader and by Assimp from its path, so its bytes are
    // not loaded here.
    if (!bytes && !hasExtension(path, ".zae")) {
        own = readWhole(path);
        if (!own)
            refuse(path, "it cannot be read");
        bytes = &*own;
    }
    PictureSource pictures;
    // When bytes are at hand, their first four bytes decide whether this is an archive, whatever
    // the name says; otherwise isArchive opens the file at path.
    pictures.archive = bytes ? bytes->compare(0, 4, "PK\x03\x04") == 0 : isArchive(path);
    if (!pictures.archive && hasExtension(path, ".zae"))
        refuse(path, "it is not a zip archive, as a zipped COLLADA document (\".zae\") is");
    DocumentCheck check;
    // The document is checked from whichever form is at hand: the archive's own document, the
    // caller's parsed tree, or a fresh parse of the bytes.
    if (pictures.archive) {
        check = checkArchive(path, pictures);
    } else if (parsed) {
        check = checkParsed(path, *parsed);
    } else {
        TiXmlDocument document;
        if (!scopelet::parseXmlText(document, *bytes))
            refuse(path, scopelet::xmlReadError(document));
        check = checkParsed(path, document);
    }

    Assimp::Importer importer;
    // Together with SortByPType below, this drops point and line primitives, so a mesh made only
    // of them disappears from the scene.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    // JoinIdenticalVertices shares equal vertices between faces, GenNormals adds normals only to
    // meshes without them, FlipUVs flips the V coordinate, and ValidateDataStructure has Assimp
    // reject an inconsistent scene.
    const unsigned steps = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenNormals |
                           aiProcess_SortByPType | aiProcess_FlipUVs | aiProcess_ValidateDataStructure;
    // An archive is given by path so that Assimp opens the zip itself. A plain document is read
    // from the bytes that were checked, and "dae" tells Assimp the format.
    const aiScene* scene = pictures.archive
                               ? importer.ReadFile(path, steps)
                               : importer.ReadFileFromMemory(bytes->data(), bytes->size(), steps, "dae");
    // With no scene or no root node, Assimp's own error text becomes the reason.
    if (!scene || !scene->mRootNode)
        refuse(path, importer.GetErrorString());

    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(group))
        groups.createResourceGroup(group, true);
    // The pictures stand beside the document: in its folder, or in its archive.
    const std::string location = pictures.archive ? path : folderOf(path);
    // Each location is added to the group only once across imports; the last argument makes it
    // recursive.
    if (!groups.resourceLocationExists(location, group))
        groups.addResourceLocation(location, pictures.archive ? "Zip" : "FileSystem", group, true);

    std::vector<std::string> materialNames;
    for (unsigned i = 0; i < scene->mNumMaterials; ++i) {
        aiString sourceName;
        // Assimp's name for the material, matched below against the ids and names checkDocument
        // collected.
        scene->mMaterials[i]->Get(AI_MATKEY_NAME, sourceName);
        // For example, in group "hall" a material "Wall" gets "hall/Wall" when that name is free
        // and "hall/Wall (0)" when it is taken.
        const std::string name =
            freeName(group + "/" + sourceName.C_Str(), [&](const std::string& candidate) {
                return Ogre::MaterialManager::getSingleton().resourceExists(candidate, group);
            });
        const bool transparent = check.transparentMaterials.count(sourceName.C_Str()) > 0;
        // The material is recorded in made before the listener hears of it, so a throwing listener
        // still gets it removed. materialNames stays parallel to scene->mMaterials.
        made.materials.push_back(makeMaterial(*scene->mMaterials[i], name, group, transparent, pictures));
        materialNames.push_back(name);
        if (mListener)
            mListener->materialCreated(made.materials.back(), sourceName.C_Str());
    }

    // A document without geometry comes back flagged incomplete with a stand-in shape that is not its own.
    std::vector<std::string> meshNames(scene->mNumMeshes);
    // An incomplete scene gets no meshes at all; when its nodes use geometry, the entity test
    // below then refuses it.
    if (!(scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
        for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
            const aiMesh& source = *scene->mMeshes[i];
            // Polygons come back triangulated but flagged as such beside the triangle flag; only a mesh
            // of points and lines alone has nothing to show.
            if (!(source.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || triangleCount(source) == 0)
                continue;
            const std::string name =
                freeName(group + "/" + source.mName.C_Str() + "/" + std::to_string(i),
                         [&](const std::string& candidate) {
                             return Ogre::MeshManager::getSingleton().resourceExists(candidate, group);
                         });
            // An out-of-range material index gets Ogre's built-in "BaseWhite" material.
            const std::string material = source.mMaterialIndex < materialNames.size()
                                             ? materialNames[source.mMaterialIndex]
                                             : std::string("BaseWhite");
            made.meshes.push_back(makeMesh(source, name, group, material));
            meshNames[i] = name;
            if (mListener)
                mListener->meshCreated(made.meshes.back(), source.mName.C_Str());
        }
    }

    // Objects are counted as made as soon as they exist, and hung on a helper node once they are set up.
    auto adopt = [&](auto* object) {
        // Recording happens before any setup, so an object whose hang throws is still destroyed by
        // import.
        made.objects.push_back(object);
        return object;
    };
    auto hang = [&](Ogre::MovableObject* object, const Transform& t) {
        // The node is pushed onto mHelperNodes at once, so a failure while placing it or attaching
        // the object still has it destroyed by import.
        Ogre::SceneNode* node = mSceneManager->createSceneNode();
        mHelperNodes.push_back(node);
        node->setPosition(t.position);
        node->setOrientation(t.orientation);
        node->setScale(t.scale);
        node->attachObject(object);
    };

    // Entities, in the order of the node tree; world transforms of every node for the lights and cameras.
    std::map<std::string, aiMatrix4x4> worldOf;
    // Each stack entry pairs a node with its parent's world matrix.
    std::vector<std::pair<const aiNode*, aiMatrix4x4>> pending{{scene->mRootNode, aiMatrix4x4()}};
    while (!pending.empty()) {
        auto [node, parentWorld] = pending.back();
        pending.pop_back();
        // The parent's matrix comes first, so a node two levels down gets root x parent x its own
        // transform.
        const aiMatrix4x4 world = parentWorld * node->mTransformation;
        // emplace keeps the first node visited under a name; later nodes with the same name do not
        // replace it.
        worldOf.emplace(node->mName.C_Str(), world);
        for (unsigned k = 0; k < node->mNumMeshes; ++k) {
            const std::string& mesh = meshNames[node->mMeshes[k]];
            if (mesh.empty())
                continue;
            // One entity per mesh reference, named after its node or "Entity", and made unique
            // across the scene manager.
            const std::string source = node->mName.length ? node->mName.C_Str() : "Entity";
            const std::string name = freeName(
                source, [&](const std::string& candidate) { return mSceneManager->hasEntity(candidate); });
            Ogre::Entity* entity = adopt(mSceneManager->createEntity(name, mesh, group));
            hang(entity, decompose(world));
            if (mListener)
                mListener->entityCreated(entity, source);
        }
        // The first child on top, so that the walk goes depth first in document order.
        for (unsigned c = node->mNumChildren; c-- > 0;)
            pending.emplace_back(node->mChildren[c], world);
    }
    // Refuses a document whose nodes use geometry when no entity came out, for instance when every
    // mesh was points or lines or the scene was flagged incomplete.
    if (check.usesGeometry &&
        std::none_of(made.objects.begin(), made.objects.end(), [](const Ogre::MovableObject* object) {
            return object->getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME;
        }))
        refuse(path, "its geometry yields no surface to show (points and lines alone, or nothing)");
    // Lights and cameras are placed through the node that shares their name; an unknown name gives
    // the identity matrix, so the object is placed in world space as given.
    auto worldOfObject = [&](const aiString& name) {
        auto it = worldOf.find(name.C_Str());
        return it == worldOf.end() ? aiMatrix4x4() : it->second;
    };

    for (unsigned i = 0; i < scene->mNumLights; ++i) {
        const aiLight& source = *scene->mLights[i];
        const std::string name =
            freeName(source.mName.length ? source.mName.C_Str() : "Light",
                     [&](const std::string& candidate) { return mSceneManager->hasLight(candidate); });
        Ogre::Light* light = adopt(mSceneManager->createLight(name));
        switch (source.mType) {
        case aiLightSource_DIRECTIONAL:
            light->setType(Ogre::Light::LT_DIRECTIONAL);
            break;
        case aiLightSource_SPOT:
            light->setType(Ogre::Light::LT_SPOTLIGHT);
            // The inner angle is clamped to at most the outer one, so the inner cone never exceeds
            // the outer cone.
            light->setSpotlightRange(Ogre::Radian(std::min(source.mAngleInnerCone, source.mAngleOuterCone)),
                                     Ogre::Radian(source.mAngleOuterCone));
            break;
        default:
            light->setType(Ogre::Light::LT_POINT);
            break;
        }
        light->setDiffuseColour(source.mColorDiffuse.r, source.mColorDiffuse.g, source.mColorDiffuse.b);
        light->setSpecularColour(source.mColorSpecular.r, source.mColorSpecular.g, source.mColorSpecular.b);
        // Directional lights get no attenuation; other lights keep Ogre's current range and take
        // Assimp's three factors.
        if (source.mType != aiLightSource_DIRECTIONAL)
            light->setAttenuation(light->getAttenuationRange(), source.mAttenuationConstant,
                                  source.mAttenuationLinear, source.mAttenuationQuadratic);
        // Lights point along their direction, with +Y as the preferred up.
        hang(light, frameIn(worldOfObject(source.mName), source.mPosition, toOgre(source.mDirection),
                            Ogre::Vector3::UNIT_Y));
        if (mListener)
            mListener->lightCreated(light, source.mName.C_Str());
    }

    for (unsigned i = 0; i < scene->mNumCameras; ++i) {
        const aiCamera& source = *scene->mCameras[i];
        const std::string name =
            freeName(source.mName.length ? source.mName.C_Str() : "Camera",
                     [&](const std::string& candidate) { return mSceneManager->hasCamera(candidate); });
        Ogre::Camera* camera = adopt(mSceneManager->createCamera(name));
        // The COLLADA reader gives the whole horizontal angle; the renderer wants the vertical one.
        float fovY = source.mHorizontalFOV;
        if (source.mAspect > 0) {
            fovY = 2 * std::atan(std::tan(source.mHorizontalFOV / 2) / source.mAspect);
            camera->setAspectRatio(source.mAspect);
        }
        if (fovY > 0)
            camera->setFOVy(Ogre::Radian(fovY));
        // The near distance is set only when positive and the far one only when beyond the near
        // one; otherwise Ogre's defaults stay.
        if (source.mClipPlaneNear > 0)
            camera->setNearClipDistance(source.mClipPlaneNear);
        if (source.mClipPlaneFar > source.mClipPlaneNear)
            camera->setFarClipDistance(source.mClipPlaneFar);
        // The camera looks along mLookAt, with mUp as the preferred up.
        hang(camera, frameIn(worldOfObject(source.mName), source.mPosition, toOgre(source.mLookAt),
                             toOgre(source.mUp)));
        if (mListener)
            mListener->cameraCreated(camera, source.mName.C_Str());
    }
}

ImpExp* createImpExp(Ogre::Root* root, Ogre::SceneManager* sceneManager)
{
    // The object is made with new, so it must be released through destroyImpExp.
    return new ImpExp(root, sceneManager);
}

void destroyImpExp(ImpExp* impExp)
{
    delete impExp;
}

} // namespace qem::collada
