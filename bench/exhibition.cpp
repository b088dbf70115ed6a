// Loading and saving a whole exhibition beside loading its models straight through the loaders.
//
// A generated exhibition (a COLLADA environment with its walkable structure's images in place, 50 COLLADA
// items of about 5 000 triangles with one texture each, 30 stops with their thumbnails, 5 tours) is loaded
// and saved several times; in the same run its environment and item files are loaded straight through the
// COLLADA loader. Targets: a load takes at most 1.15 times the direct model loads, a save at most 0.1 times a
// load.
//
// Beside them, for a view of where the rest of a load goes, the same models' collision objects and the
// environment's walkable structure read from its images, each on its own. And the editor's look at the
// document for unsaved changes (Exhibition::isModified), which it takes twice a second: target at most 10 ms,
// a fiftieth of the time between two looks.
//
// It renders (item and stop thumbnails, textures): run it under xvfb-run with LP_NUM_THREADS=0, as the tests
// run. Usage: exhibition [runs]   (default 5; each figure is the best of the runs)

#include "BenchExhibition.h"
#include "BenchScene.h"
#include "BenchTiming.h"
#include "Connectivity.h"

#include "ModelLoaders.h"
#include "RuntimeState.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace fs = std::filesystem;
using qem::bench::Clock;
using qem::bench::secondsSince;

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Ogre::SceneManager* sm = qem::test::GlOgre::instance().createSceneManager();
    qem::bench::setUpRuntime(sm);

    const fs::path folder =
        fs::temp_directory_path() / ("qem-bench-exhibition-" + std::to_string(::getpid()));
    const std::string document = qem::bench::generateExhibition(sm, folder);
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
    double changeCheck = std::numeric_limits<double>::infinity();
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
                changeCheck = std::min(changeCheck, qem::bench::secondsOf([&] {
                                           if (exhibition->isModified())
                                               std::fprintf(stderr, "The saved document reads as changed.\n");
                                       }));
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
        qem::bench::kItems, qem::bench::kStops, qem::bench::kTours, runs);
    std::printf("  load the document          %8.1f ms\n", load * 1000);
    std::printf("  load its models directly   %8.1f ms\n", direct * 1000);
    std::printf("  save the document          %8.1f ms\n", save * 1000);
    std::printf("  look for unsaved changes   %8.2f ms   (target at most 10)\n", changeCheck * 1000);
    std::printf("  of a load, on their own:\n");
    std::printf("    the models' collision objects        %8.1f ms\n", adding * 1000);
    std::printf("    the walkable structure from images   %8.1f ms\n", reading * 1000);
    std::printf("  load / direct loads        %8.3f   (target at most 1.15)\n", load / direct);
    std::printf("  save / load                %8.3f   (target at most 0.10)\n", save / load);
    fs::remove_all(folder);
    return 0;
}
