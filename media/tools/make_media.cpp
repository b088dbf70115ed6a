// Writes the meshes and textures of the program's media into a folder, so that no binary file needs to live
// in the sources: "meshes/avatar.mesh" (the visitor's body, seen from the map), "meshes/VOI.mesh" (a stop's
// viewpoint marker), "meshes/axes.mesh" (the axes shown on a highlighted target), "textures/grid.png" (the
// placement grid), "textures/qem_white.png" (the plain texture that solid-colour materials tint) and
// "templates/logo.jpg" (the logo of a published exhibition's pages).
//
// Usage: qem_make_media <media folder>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreRoot.h>

#include <filesystem>
#include <iostream>
#include <vector>

namespace {

using Ogre::Vector3;

/// Flat-shaded triangles: each triangle gets its own vertices and its face normal.
class Shape
{
public:
    explicit Shape(Ogre::ManualObject& object) : mObject(object) {}

    void triangle(const Vector3& a, const Vector3& b, const Vector3& c)
    {
        const Vector3 normal = (b - a).crossProduct(c - a).normalisedCopy();
        for (const Vector3* p : {&a, &b, &c}) {
            mObject.position(*p);
            mObject.normal(normal);
        }
        mObject.triangle(mNext, mNext + 1, mNext + 2);
        mNext += 3;
    }

    /// A quad given counter-clockwise as seen from the side it faces.
    void quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d)
    {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    /// A prism: the counter-clockwise outline (seen from +Z) between z = -half and z = +half. The outline is
    /// closed with a fan from its first point, so it must be star-shaped around that point.
    void prism(const std::vector<Ogre::Vector2>& outline, float half)
    {
        const auto at = [](const Ogre::Vector2& p, float z) { return Vector3(p.x, p.y, z); };
        for (size_t i = 1; i + 1 < outline.size(); ++i) {
            triangle(at(outline[0], half), at(outline[i], half), at(outline[i + 1], half));
            triangle(at(outline[0], -half), at(outline[i + 1], -half), at(outline[i], -half));
        }
        for (size_t i = 0; i < outline.size(); ++i) {
            const Ogre::Vector2& p = outline[i];
            const Ogre::Vector2& q = outline[(i + 1) % outline.size()];
            quad(at(p, -half), at(q, -half), at(q, half), at(p, half));
        }
    }

    void box(const Vector3& lo, const Vector3& hi)
    {
        const Vector3 v[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                              {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        quad(v[4], v[5], v[6], v[7]); // +Z
        quad(v[1], v[0], v[3], v[2]); // -Z
        quad(v[5], v[1], v[2], v[6]); // +X
        quad(v[0], v[4], v[7], v[3]); // -X
        quad(v[7], v[6], v[2], v[3]); // +Y
        quad(v[0], v[1], v[5], v[4]); // -Y
    }

private:
    Ogre::ManualObject& mObject;
    Ogre::uint32 mNext = 0;
};

/// The meshes name the materials of the media's material script, which is not read here; a mesh keeps the
/// material names of its sections only when materials of those names exist.
void declareMaterials()
{
    for (const char* name : {"QEM/Avatar", "QEM/Viewpoint", "QEM/AxisX", "QEM/AxisY", "QEM/AxisZ"})
        Ogre::MaterialManager::getSingleton().create(name, Ogre::RGN_DEFAULT);
}

void writeMesh(Ogre::ManualObject& object, const std::filesystem::path& file)
{
    Ogre::MeshPtr mesh = object.convertToMesh(file.filename().string());
    Ogre::MeshSerializer().exportMesh(mesh.get(), file.string());
    Ogre::MeshManager::getSingleton().remove(mesh);
}

/// An arrow pointing along +Y, flat in the XY plane: the body hangs rotated so that +Y is the visitor's
/// forward direction and +Z is up.
void writeAvatar(const std::filesystem::path& file)
{
    Ogre::ManualObject object("avatar");
    object.begin("QEM/Avatar");
    Shape(object).prism({{0.0f, 0.45f}, {-0.3f, -0.3f}, {0.0f, -0.1f}, {0.3f, -0.3f}}, 0.05f);
    object.end();
    writeMesh(object, file);
}

/// A camera: a small body behind the eye at the origin and the view's pyramid opening along -Z.
void writeViewpointMarker(const std::filesystem::path& file)
{
    Ogre::ManualObject object("viewpoint");
    object.begin("QEM/Viewpoint");
    Shape shape(object);
    shape.box({-0.15f, -0.15f, 0.0f}, {0.15f, 0.15f, 0.35f});
    const Vector3 apex(0.0f, 0.0f, 0.0f);
    const Vector3 c[4] = {
        {-0.3f, -0.225f, -0.6f}, {0.3f, -0.225f, -0.6f}, {0.3f, 0.225f, -0.6f}, {-0.3f, 0.225f, -0.6f}};
    for (int i = 0; i < 4; ++i)
        shape.triangle(apex, c[(i + 1) % 4], c[i]);
    shape.quad(c[0], c[1], c[2], c[3]);
    object.end();
    writeMesh(object, file);
}

/// Three bars of 10 units along +X, +Y and +Z, one material each.
void writeAxes(const std::filesystem::path& file)
{
    Ogre::ManualObject object("axes");
    const float t = 0.15f;
    const char* materials[3] = {"QEM/AxisX", "QEM/AxisY", "QEM/AxisZ"};
    for (int axis = 0; axis < 3; ++axis) {
        object.begin(materials[axis]);
        Vector3 lo(-t, -t, -t), hi(t, t, t);
        hi[axis] = 10.0f;
        Shape(object).box(lo, hi);
        object.end();
    }
    writeMesh(object, file);
}

void writeGrid(const std::filesystem::path& file)
{
    // One grid cell per texture repeat: a light line along two edges, transparent inside.
    const Ogre::uint32 size = 64;
    Ogre::Image image(Ogre::PF_BYTE_RGBA, size, size);
    for (Ogre::uint32 y = 0; y < size; ++y)
        for (Ogre::uint32 x = 0; x < size; ++x) {
            const bool line = x < 2 || y < 2;
            image.setColourAt(line ? Ogre::ColourValue(0.85f, 0.9f, 1.0f, 0.8f)
                                   : Ogre::ColourValue(0.5f, 0.6f, 0.8f, 0.08f),
                              x, y, 0);
        }
    image.save(file.string());
}

void writeWhite(const std::filesystem::path& file)
{
    Ogre::Image image(Ogre::PF_BYTE_RGBA, 4, 4);
    for (Ogre::uint32 y = 0; y < 4; ++y)
        for (Ogre::uint32 x = 0; x < 4; ++x)
            image.setColourAt(Ogre::ColourValue::White, x, y, 0);
    image.save(file.string());
}

/// A banner of three framed pictures hanging on a wall that fades from dark to light blue.
void writeLogo(const std::filesystem::path& file)
{
    const Ogre::uint32 width = 144, height = 48;
    Ogre::Image image(Ogre::PF_BYTE_RGB, width, height);
    const Ogre::ColourValue dark(0.11f, 0.21f, 0.34f), light(0.27f, 0.48f, 0.62f);
    const Ogre::ColourValue pictures[3] = {Ogre::ColourValue(0.90f, 0.22f, 0.27f),
                                           Ogre::ColourValue(0.96f, 0.76f, 0.27f),
                                           Ogre::ColourValue(0.66f, 0.85f, 0.86f)};
    for (Ogre::uint32 y = 0; y < height; ++y)
        for (Ogre::uint32 x = 0; x < width; ++x) {
            Ogre::ColourValue colour = dark + (light - dark) * (float(x) / (width - 1));
            const Ogre::uint32 slot = x / 48, sx = x % 48;
            if (sx >= 8 && sx < 40 && y >= 8 && y < 40)
                colour =
                    (sx < 11 || sx >= 37 || y < 11 || y >= 37) ? Ogre::ColourValue::White : pictures[slot];
            image.setColourAt(colour, x, y, 0);
        }
    image.save(file.string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: qem_make_media <media folder>\n";
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    try {
        std::filesystem::create_directories(out / "meshes");
        std::filesystem::create_directories(out / "textures");
        std::filesystem::create_directories(out / "templates");

        auto* log = new Ogre::LogManager();
        log->createLog("make_media.log", true, false, true);
        // Lives until the process ends, like the root it is made for.
        auto* root = new Ogre::Root("", "", "");
        root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Codec_FreeImage");
        new Ogre::DefaultHardwareBufferManager();
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MeshManager::getSingleton().setBoundsPaddingFactor(0);
        declareMaterials();

        writeAvatar(out / "meshes" / "avatar.mesh");
        writeViewpointMarker(out / "meshes" / "VOI.mesh");
        writeAxes(out / "meshes" / "axes.mesh");
        writeGrid(out / "textures" / "grid.png");
        writeWhite(out / "textures" / "qem_white.png");
        writeLogo(out / "templates" / "logo.jpg");
    } catch (const std::exception& e) {
        std::cerr << "qem_make_media: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
