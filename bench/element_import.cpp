// Prints the time to import a generated COLLADA model (a rolling surface of 5000 triangles with one 256 x 256
// texture) as 50 elements of an exhibition folder, each into a folder of its own (copy, load, collision
// objects, half size; no thumbnail), and beside it the time to load the same file 50 times straight through
// the COLLADA loader below 50 nodes. Both sides render nothing and load the texture (the GL renderer of the
// test fixtures). Imports and loads take turns, one each, and count the time this thread runs, so that
// other programs on the machine weigh on both alike; the median of the rounds' ratios is compared with the
// target. Also prints what of an import goes to the collision objects (which the element's load makes and
// the direct loads do not), and how many times an import and a direct load read the model file (target: an
// import reads the chosen file once and its copy not at all). Run it under xvfb-run with
// LP_NUM_THREADS=0, as the tests run.

#include "BenchTiming.h"
#include "Element.h"
#include "FileReads.h"
#include "FolderWriter.h"
#include "GlOgre.h"
#include "ModelLoaders.h"
#include "RuntimeState.h"

#include "MgrIntersectionTest.h"

#include <OgreImage.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kElements = 50;
constexpr int kQuads = 50; // per side: 2 x 50 x 50 = 5000 triangles
constexpr int kRounds = 7;

/// A COLLADA document of one surface, kQuads x kQuads quads over 10 m, textured with `image`.
std::string surfaceDocument(const std::string& image)
{
    std::ostringstream positions, uvs, indices;
    const int side = kQuads + 1;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const float x = 10.0f * i / kQuads - 5, z = 10.0f * j / kQuads - 5;
            positions << x << ' ' << 0.3f * std::sin(x) * std::cos(z) << ' ' << z << ' ';
            uvs << float(i) / kQuads << ' ' << float(j) / kQuads << ' ';
        }
    for (int i = 0; i < kQuads; ++i)
        for (int j = 0; j < kQuads; ++j) {
            const int a = i * side + j, b = a + 1, c = a + side, d = c + 1;
            indices << a << ' ' << b << ' ' << d << ' ' << a << ' ' << d << ' ' << c << ' ';
        }
    const int vertices = side * side;
    std::ostringstream out;
    out << R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
  <library_images><image id="img"><init_from>)"
        << image << R"(</init_from></image></library_images>
  <library_effects><effect id="fx"><profile_COMMON>
    <newparam sid="surface"><surface type="2D"><init_from>img</init_from></surface></newparam>
    <newparam sid="sampler"><sampler2D><source>surface</source></sampler2D></newparam>
    <technique sid="common"><lambert><diffuse><texture texture="sampler" texcoord="UV"/></diffuse></lambert>
    </technique></profile_COMMON></effect></library_effects>
  <library_materials><material id="Ground" name="Ground"><instance_effect url="#fx"/></material>
  </library_materials>
  <library_geometries><geometry id="ground"><mesh>
    <source id="pos"><float_array id="pos-a" count=")"
        << 3 * vertices << "\">" << positions.str() << R"(</float_array>
      <technique_common><accessor source="#pos-a" count=")"
        << vertices << R"(" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common></source>
    <source id="uv"><float_array id="uv-a" count=")"
        << 2 * vertices << "\">" << uvs.str() << R"(</float_array>
      <technique_common><accessor source="#uv-a" count=")"
        << vertices << R"(" stride="2">
        <param name="S" type="float"/><param name="T" type="float"/>
      </accessor></technique_common></source>
    <vertices id="vtx"><input semantic="POSITION" source="#pos"/></vertices>
    <triangles material="mat" count=")"
        << 2 * kQuads * kQuads << R"(">
      <input semantic="VERTEX" source="#vtx" offset="0"/>
      <input semantic="TEXCOORD" source="#uv" offset="0" set="0"/>
      <p>)"
        << indices.str() << R"(</p>
    </triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="scene"><node id="Ground" name="Ground">
    <instance_geometry url="#ground"><bind_material><technique_common>
      <instance_material symbol="mat" target="#Ground"><bind_vertex_input semantic="UV"
        input_semantic="TEXCOORD" input_set="0"/></instance_material>
    </technique_common></bind_material></instance_geometry>
  </node></visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
    return out.str();
}

void writePicture(const fs::path& file)
{
    const unsigned size = 256;
    Ogre::Image image(Ogre::PF_BYTE_RGBA, size, size);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            image.setColourAt(Ogre::ColourValue(x / 255.0f, y / 255.0f, ((x ^ y) & 16) ? 1.0f : 0.0f), x, y,
                              0);
    image.save(file.string());
}

/// The time this thread has run, milliseconds: what other programs on the machine take is not counted.
double cpuMilliseconds()
{
    return qem::bench::threadSeconds() * 1e3;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    auto& ogre = qem::test::GlOgre::instance();
    Ogre::SceneManager* sm = ogre.createSceneManager();
    qem::runtime().sceneManager = sm;
    MgrIntersectionTest::Init();

    const fs::path base = fs::temp_directory_path() / ("qem-bench-import-" + std::to_string(::getpid()));
    const fs::path models = base / "models" / "ground";
    const fs::path exhibition = base / "Show";
    fs::create_directories(models);
    fs::create_directories(exhibition);
    qem::FolderWriter files(exhibition.string());
    writePicture(models / "ground.png");
    const std::string model = (models / "ground.dae").string();
    std::ofstream(model) << surfaceDocument("ground.png");
    std::printf("model: %d triangles, %ju bytes, texture %ju bytes\n", 2 * kQuads * kQuads,
                std::uintmax_t(fs::file_size(model)), std::uintmax_t(fs::file_size(models / "ground.png")));

    // One import and one direct load in turn, so that both meet the machine in the same state; the sums of a
    // round are compared.
    const auto round = [&](double& importTime, double& loadTime, double& collisionTime) {
        std::vector<std::unique_ptr<Element>> elements;
        std::vector<Ogre::SceneNode*> nodes;
        importTime = loadTime = collisionTime = 0;
        for (int i = 0; i < kElements; ++i) {
            double start = cpuMilliseconds();
            elements.push_back(std::make_unique<Element>(&ogre.root(), sm->getRootSceneNode(), nullptr,
                                                         "Ground", files, model));
            importTime += cpuMilliseconds() - start;
            start = cpuMilliseconds();
            nodes.push_back(sm->getRootSceneNode()->createChildSceneNode("Direct " + std::to_string(i)));
            loadColladaScene(&ogre.root(), sm, nodes.back(), model);
            loadTime += cpuMilliseconds() - start;
        }
        // What the collision objects of a model cost, which every element's load makes: the loaded models
        // taken out of the collision world and added again.
        for (const auto& element : elements)
            MgrIntersectionTest::Remove(element->getNode());
        const double start = cpuMilliseconds();
        for (const auto& element : elements)
            MgrIntersectionTest::Add(element->getNode());
        collisionTime = cpuMilliseconds() - start;
        for (const auto& element : elements)
            element->removeFiles(files);
        for (Ogre::SceneNode* node : nodes)
            qem::unloadModel(node);
    };

    double importTime = 0, loadTime = 0, collisionTime = 0;
    round(importTime, loadTime,
          collisionTime); // warm both paths up: the plug-ins, the file cache, the managers
    std::vector<double> imports, loads, collisions, ratios;
    for (int r = 0; r < kRounds; ++r) {
        round(importTime, loadTime, collisionTime);
        imports.push_back(importTime);
        loads.push_back(loadTime);
        collisions.push_back(collisionTime);
        ratios.push_back(importTime / loadTime);
        std::printf(
            "round %d: import %7.1f ms   direct loads %7.1f ms   ratio %.2f   (collision objects %6.1f ms)\n",
            r + 1, importTime, loadTime, ratios.back(), collisionTime);
    }
    const double import = median(imports), load = median(loads), collision = median(collisions);
    std::printf("%d elements imported:  %8.1f ms (median of %d), %.2f ms each\n", kElements, import, kRounds,
                import / kElements);
    std::printf("%d direct loads:       %8.1f ms (median of %d), %.2f ms each\n", kElements, load, kRounds,
                load / kElements);
    std::printf("of an import: collision objects %.2f ms, the rest beyond the load %.2f ms\n",
                collision / kElements, (import - load - collision) / kElements);
    std::printf("import / direct loads: %8.2f   (median of the rounds' ratios; target at most 1.25)\n",
                median(ratios));

    // The reads of the model file: one import, then one direct load.
    qem::bench::countReadsOf(".dae");
    auto element =
        std::make_unique<Element>(&ogre.root(), sm->getRootSceneNode(), nullptr, "Ground", files, model);
    const std::map<std::string, int> importReads = qem::bench::fileReads();
    const std::string copy = element->getFilePath(exhibition.string());
    qem::bench::countReadsOf(".dae");
    Ogre::SceneNode* direct = sm->getRootSceneNode()->createChildSceneNode("Direct");
    loadColladaScene(&ogre.root(), sm, direct, model);
    const std::map<std::string, int> loadReads = qem::bench::fileReads();
    const auto readsOf = [](const std::map<std::string, int>& reads, const std::string& path) {
        const auto found = reads.find(path);
        return found == reads.end() ? 0 : found->second;
    };
    std::printf("reads of the model file: an import %d of the chosen file, %d of its copy (target 1 and 0); "
                "a direct load %d\n",
                readsOf(importReads, model), readsOf(importReads, copy), readsOf(loadReads, model));
    element->removeFiles(files);
    element.reset();
    qem::unloadModel(direct);

    fs::remove_all(base);
    qem::runtime() = qem::RuntimeState();
    MgrIntersectionTest::Reset();
    ogre.destroySceneManager(sm);
    return 0;
}
