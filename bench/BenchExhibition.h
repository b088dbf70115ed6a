#pragma once

// The generated exhibition the document and publishing benchmarks measure: a COLLADA environment of 45 000
// triangles, 50 COLLADA items of 5 000 triangles with a picture each, 30 stops with their thumbnails and 5
// tours of 8 stops with transitions, built through the document's own operations (thumbnails and the walkable
// structure's images included) on the GL renderer root of the test fixtures.

#include "BenchTiming.h"
#include "GlOgre.h"
#include "RuntimeScene.h"

#include "Cameras.h"
#include "DefaultEngine.h"
#include "ErrorReport.h"
#include "Exhibition.h"
#include "ImageFile.h"
#include "MgrIntersectionTest.h"

#include <OgreImage.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qem::bench {

namespace fs = std::filesystem;

constexpr int kItems = 50;
constexpr int kStops = 30;
constexpr int kTours = 5;
constexpr int kStopsPerTour = 8;

/// A COLLADA document of one textured, rippled grid of `quads` x `quads` quads (two triangles each) of
/// `size` metres, its picture "texture.png" beside it.
inline void writeGridModel(const fs::path& file, int quads, float size, float ripple)
{
    const int n = quads + 1;
    std::ostringstream positions, uvs, indices;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float u = float(i) / quads, v = float(j) / quads;
            positions << (u - 0.5f) * size << ' ' << ripple * std::sin(9.0f * u) * std::cos(7.0f * v) << ' '
                      << (v - 0.5f) * size << ' ';
            uvs << u << ' ' << v << ' ';
        }
    }
    for (int j = 0; j < quads; ++j) {
        for (int i = 0; i < quads; ++i) {
            const int a = j * n + i, b = a + 1, c = a + n, d = c + 1;
            indices << a << ' ' << c << ' ' << d << ' ' << a << ' ' << d << ' ' << b << ' ';
        }
    }
    std::ofstream out(file);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
           "<asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n"
           "<library_images><image id=\"img\"><init_from>texture.png</init_from></image></library_images>\n"
           "<library_effects><effect id=\"fx\"><profile_COMMON>"
           "<newparam sid=\"surface\"><surface type=\"2D\"><init_from>img</init_from></surface></newparam>"
           "<newparam sid=\"sampler\"><sampler2D><source>surface</source></sampler2D></newparam>"
           "<technique sid=\"common\"><lambert><diffuse><texture texture=\"sampler\" "
           "texcoord=\"UV\"/></diffuse>"
           "</lambert></technique></profile_COMMON></effect></library_effects>\n"
           "<library_materials><material id=\"Surface\" name=\"Surface\"><instance_effect url=\"#fx\"/>"
           "</material></library_materials>\n"
           "<library_geometries><geometry id=\"grid\"><mesh>\n"
           "<source id=\"pos\"><float_array id=\"pos-a\" count=\""
        << 3 * n * n << "\">" << positions.str()
        << "</float_array><technique_common><accessor source=\"#pos-a\" count=\"" << n * n
        << "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
           "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>\n"
           "<source id=\"uv\"><float_array id=\"uv-a\" count=\""
        << 2 * n * n << "\">" << uvs.str()
        << "</float_array><technique_common><accessor source=\"#uv-a\" count=\"" << n * n
        << "\" stride=\"2\"><param name=\"S\" type=\"float\"/><param name=\"T\" type=\"float\"/>"
           "</accessor></technique_common></source>\n"
           "<vertices id=\"vtx\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>\n"
           "<triangles material=\"mat\" count=\""
        << 2 * quads * quads
        << "\"><input semantic=\"VERTEX\" source=\"#vtx\" offset=\"0\"/>"
           "<input semantic=\"TEXCOORD\" source=\"#uv\" offset=\"0\" set=\"0\"/><p>"
        << indices.str()
        << "</p></triangles>\n</mesh></geometry></library_geometries>\n"
           "<library_visual_scenes><visual_scene id=\"scene\"><node id=\"Grid\" name=\"Grid\">"
           "<instance_geometry url=\"#grid\"><bind_material><technique_common>"
           "<instance_material symbol=\"mat\" target=\"#Surface\">"
           "<bind_vertex_input semantic=\"UV\" input_semantic=\"TEXCOORD\" input_set=\"0\"/>"
           "</instance_material></technique_common></bind_material></instance_geometry></node>"
           "</visual_scene></library_visual_scenes>\n"
           "<scene><instance_visual_scene url=\"#scene\"/></scene>\n</COLLADA>\n";
}

inline void writePicture(const fs::path& file, unsigned width, unsigned height, const std::string& format)
{
    Ogre::Image image(Ogre::PF_BYTE_RGBA, width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setColourAt(Ogre::ColourValue(float(x) / width, float(y) / height, 0.5f), x, y, 0);
    qem::writeImageFile(image, file.string(), format);
}

/// The runtime the document needs: the first-person camera with its avatar, the viewpoint marker's mesh, the
/// collision world and the default engine; errors for the user go to the standard error.
inline void setUpRuntime(Ogre::SceneManager* sm)
{
    qem::test::setUpRuntimeScene(sm);
    qem::test::ensureMarkerMesh();
    MgrIntersectionTest::Init();
    createDefaultEngine(sm, 0.1f, 1000.0f);
    qem::setErrorReporter([](const std::string& title, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    });
}

/// Builds the exhibition in `parent`/Show through the document's own operations, thumbnails and the
/// structure's images included.
inline std::string buildExhibition(Ogre::SceneManager* sm, const fs::path& parent, const fs::path& models)
{
    auto exhibition = Exhibition::create(sm, Ogre::Root::getSingletonPtr(), nullptr, "Show", models.string(),
                                         parent.string(), nullptr);
    exhibition->changeEnvironment((models / "environment/environment.dae").string());
    for (int i = 0; i < kItems; ++i) {
        jumpToPose({float(i % 10) * 3 - 15, 1.7f, float(i / 10) * 3 - 8}, Ogre::Quaternion::IDENTITY);
        exhibition->addItem("Item " + std::to_string(i), (models / "item/item.dae").string());
    }
    for (int i = 0; i < kStops; ++i) {
        jumpToPose({float(i % 6) * 5 - 15, 1.7f, float(i / 6) * 5 - 12}, Ogre::Quaternion::IDENTITY);
        exhibition->addStop("Stop " + std::to_string(i));
    }
    for (int t = 0; t < kTours; ++t) {
        const std::string tour = "Tour " + std::to_string(t);
        exhibition->addTour(tour);
        for (int s = 0; s < kStopsPerTour; ++s)
            exhibition->addTourStop(tour, "Stop " + std::to_string((t * 5 + s) % kStops));
        Tour* built = exhibition->findTour(tour);
        for (int s = 0; s + 1 < kStopsPerTour; ++s)
            built->getInstance(s)->addTransition(
                Condition::fromString("1#5.0"),
                Action::fromString("6#" + built->getInstance(s + 1)->getStopName()),
                built->getInstance(s + 1));
    }
    // The structure is computed and its images written here, once.
    exhibition->save();
    return exhibition->getFilePath();
}

/// Writes the models of the exhibition into `models` (the environment's, the item's, and the blank stop
/// pages), then builds the exhibition in `folder`/Show from them; the document's path.
inline std::string generateExhibition(Ogre::SceneManager* sm, const fs::path& folder)
{
    const fs::path models = folder / "models";
    fs::create_directories(models / "environment");
    fs::create_directories(models / "item");
    writeGridModel(models / "environment/environment.dae", 150, 60.0f, 0.05f); // 45 000 triangles
    writePicture(models / "environment/texture.png", 256, 256, "png");
    writeGridModel(models / "item/item.dae", 50, 1.0f, 0.3f); // 5 000 triangles
    writePicture(models / "item/texture.png", 128, 128, "png");
    for (const char* name : {"empty.html", "empty.xml"})
        std::ofstream(models / name) << "<html><body></body></html>\n";
    return buildExhibition(sm, folder, models);
}

} // namespace qem::bench
