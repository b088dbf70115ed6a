// Loading and saving a whole exhibition beside loading its models straight through the loaders.
//
// A generated exhibition (a COLLADA environment with its walkable structure's images in place, 50 COLLADA
// items of about 5 000 triangles with one texture each, 30 stops with their thumbnails, 5 tours) is loaded
// and saved several times; in the same run its environment and item files are loaded straight through the
// COLLADA loader. Targets: a load takes at most 1.15 times the direct model loads, a save at most 0.1 times a
// load.
//
// Beside them, for a view of where the rest of a load goes, the same models' collision objects and the
// environment's walkable structure read from its images, each on its own.
//
// It renders (item and stop thumbnails, textures): run it under xvfb-run with LP_NUM_THREADS=0, as the tests
// run. Usage: exhibition [runs]   (default 5; each figure is the best of the runs)

#include "BenchScene.h"
#include "BenchTiming.h"
#include "Connectivity.h"
#include "GlOgre.h"
#include "RuntimeScene.h"

#include "Cameras.h"
#include "DefaultEngine.h"
#include "ErrorReport.h"
#include "Exhibition.h"
#include "ImageFile.h"
#include "ModelLoaders.h"
#include "RuntimeState.h"

#include <OgreCodec.h>
#include <tinyxml.h>
#include <OgreImage.h>
#include <OgreMesh.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;
using qem::bench::Clock;
using qem::bench::secondsSince;

namespace {

constexpr int kItems = 50;
constexpr int kStops = 30;
constexpr int kTours = 5;
constexpr int kStopsPerTour = 8;

/// A COLLADA document of one textured, rippled grid of `quads` x `quads` quads (two triangles each) of
/// `size` metres, its picture "texture.png" beside it.
void writeGridModel(const fs::path& file, int quads, float size, float ripple)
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

void writePicture(const fs::path& file, unsigned width, unsigned height, const std::string& format)
{
    Ogre::Image image(Ogre::PF_BYTE_RGBA, width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setColourAt(Ogre::ColourValue(float(x) / width, float(y) / height, 0.5f), x, y, 0);
    qem::writeImageFile(image, file.string(), format);
}

/// The runtime the document needs: the first-person camera with its avatar, the viewpoint marker's mesh, the
/// collision world and the default engine.
void setUpRuntime(Ogre::SceneManager* sm)
{
    qem::test::setUpRuntimeScene(sm);
    qem::test::ensureMarkerMesh();
    MgrIntersectionTest::Init();
    createDefaultEngine(sm, 0.1f, 1000.0f);
}

/// Builds the exhibition in `parent`/Show through the document's own operations, thumbnails and the
/// structure's images included.
std::string buildExhibition(Ogre::SceneManager* sm, const fs::path& parent, const fs::path& models)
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

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Ogre::SceneManager* sm = qem::test::GlOgre::instance().createSceneManager();
    setUpRuntime(sm);
    qem::setErrorReporter([](const std::string& title, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    });

    const fs::path folder =
        fs::temp_directory_path() / ("qem-bench-exhibition-" + std::to_string(::getpid()));
    const fs::path models = folder / "models";
    fs::create_directories(models / "environment");
    fs::create_directories(models / "item");
    writeGridModel(models / "environment/environment.dae", 150, 60.0f, 0.05f); // 45 000 triangles
    writePicture(models / "environment/texture.png", 256, 256, "png");
    writeGridModel(models / "item/item.dae", 50, 1.0f, 0.3f); // 5 000 triangles
    writePicture(models / "item/texture.png", 128, 128, "png");
    for (const char* name : {"empty.html", "empty.xml"})
        std::ofstream(models / name) << "<html><body></body></html>\n";
    const std::string document = buildExhibition(sm, folder, models);
    const std::string exhibitionFolder = fs::path(document).parent_path().string();

    TiXmlDocument written;
    written.LoadFile(document.c_str());
    const TiXmlElement* structure =
        written.RootElement()->FirstChildElement("environment")->FirstChildElement("connectivity");

    // What a first load tells: the files to load directly, and the environment's folder.
    std::vector<std::string> files;
    std::string environmentFolder;
    {
        auto exhibition = Exhibition::load(sm, Ogre::Root::getSingletonPtr(), nullptr, document, nullptr);
        if (!exhibition) {
            std::fprintf(stderr, "The generated exhibition did not load.\n");
            return 1;
        }
        files.push_back(exhibition->getEnvironment()->getFilePath(exhibitionFolder));
        for (const auto& item : exhibition->getItems().getItems())
            files.push_back(item->getFilePath(exhibitionFolder));
        environmentFolder = exhibition->getEnvironment()->getEnvironmentFolder();
    }

    // The document's load and the direct loads, in alternation; each way times only its loading and takes
    // what it loaded away again untimed. The save, the collision objects and the structure are timed apart.
    double save = std::numeric_limits<double>::infinity();
    double adding = std::numeric_limits<double>::infinity();
    double reading = std::numeric_limits<double>::infinity();
    const std::vector<double> loads = qem::bench::alternatingBest(
        1, runs,
        {
            [&](int) {
                const Clock::time_point start = Clock::now();
                auto exhibition =
                    Exhibition::load(sm, Ogre::Root::getSingletonPtr(), nullptr, document, nullptr);
                const double seconds = secondsSince(start);
                save = std::min(save, qem::bench::secondsOf([&] { exhibition->save(); }));
                return seconds;
            },
            [&](int) {
                std::vector<Ogre::SceneNode*> nodes;
                double seconds = 0;
                for (std::size_t i = 0; i < files.size(); ++i) {
                    nodes.push_back(
                        sm->getRootSceneNode()->createChildSceneNode("Direct " + std::to_string(i)));
                    const Clock::time_point start = Clock::now();
                    loadColladaScene(Ogre::Root::getSingletonPtr(), sm, nodes.back(), files[i]);
                    seconds += secondsSince(start);
                }
                adding = std::min(adding, qem::bench::secondsOf([&] {
                                      for (Ogre::SceneNode* node : nodes)
                                          MgrIntersectionTest::Add(node);
                                  }));
                reading = std::min(reading, qem::bench::secondsOf([&] {
                                       Connectivity(structure, environmentFolder, nodes.front());
                                   }));
                for (Ogre::SceneNode* node : nodes) {
                    MgrIntersectionTest::Remove(node);
                    qem::unloadModel(node);
                }
                return seconds;
            },
        });
    const double load = loads[0], direct = loads[1];

    std::printf(
        "exhibition: %d COLLADA items, %d stops, %d tours, structure images present; best of %d runs,\n"
        "the document's and the direct loads in alternation\n",
        kItems, kStops, kTours, runs);
    std::printf("  load the document          %8.1f ms\n", load * 1000);
    std::printf("  load its models directly   %8.1f ms\n", direct * 1000);
    std::printf("  save the document          %8.1f ms\n", save * 1000);
    std::printf("  of a load, on their own:\n");
    std::printf("    the models' collision objects        %8.1f ms\n", adding * 1000);
    std::printf("    the walkable structure from images   %8.1f ms\n", reading * 1000);
    std::printf("  load / direct loads        %8.3f   (target at most 1.15)\n", load / direct);
    std::printf("  save / load                %8.3f   (target at most 0.10)\n", save / load);
    fs::remove_all(folder);
    return 0;
}
