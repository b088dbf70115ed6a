// Loading and saving a whole exhibition beside loading its models straight through the loaders.
//
// A generated exhibition (a COLLADA environment with its walkable structure's images in place, 50 COLLADA
// items of about 5 000 triangles with one texture each, 30 stops with their thumbnails, 5 tours) is loaded
// and saved several times; in the same run its environment and item files are loaded straight through the
// COLLADA loader. Targets: a load takes at most 1.15 times the direct model loads, a save at most 0.1 times a
// load. Printed beside them: how many times a load of the document and the direct loads read each model file
// (target: once).
//
// Beside them, for a view of where the rest of a load goes, the same models' collision objects and the
// environment's walkable structure read from its images, each on its own.
//
// And the editor's look at the document for the title's change mark (Exhibition::hasChanges, taken at every
// change), beside the exact comparison of the close and save questions (Exhibition::isModified, which writes
// the whole document), in alternation: on the sample exhibition, on a document 20 times the sample made here
// from it, and on that document once each stop's problem holds 24 constraints. Target: the change mark's
// look below 0.1 ms on each, whatever the document's size.
//
// It renders (item and stop thumbnails, textures): run it under xvfb-run with LP_NUM_THREADS=0, as the tests
// run. The loads count the time this thread runs, so that other programs on a busy machine weigh on
// neither. Usage: exhibition [runs]   (default 5; each figure is the best of the runs)

#include "BenchExhibition.h"
#include "BenchScene.h"
#include "BenchTiming.h"
#include "Connectivity.h"
#include "FileReads.h"

#include "ConstraintFactory.h"
#include "EngineOwnership.h"
#include "ModelLoaders.h"
#include "RuntimeState.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// The sample exhibition as the build lays it out beside the program.
fs::path sampleFolder()
{
    return fs::canonical("/proc/self/exe").parent_path() / "Samples" / "Sample Exhibition";
}

/// Appends to `list` `times` - 1 copies of its children named `child`, each copy renamed with " " and its
/// number; the stops of a tour copied are renamed alike.
void appendCopies(TiXmlElement* list, const char* child, int times)
{
    std::vector<const TiXmlElement*> originals;
    for (const TiXmlElement* e = list->FirstChildElement(child); e; e = e->NextSiblingElement(child))
        originals.push_back(e);
    for (int i = 1; i < times; ++i) {
        const std::string suffix = " " + std::to_string(i);
        for (const TiXmlElement* original : originals) {
            auto* copy = static_cast<TiXmlElement*>(original->Clone());
            copy->SetAttribute("name", std::string(original->Attribute("name")) + suffix);
            for (TiXmlElement* stop = copy->FirstChildElement("stop"); stop;
                 stop = stop->NextSiblingElement("stop"))
                stop->SetAttribute("name", std::string(stop->Attribute("name")) + suffix);
            list->LinkEndChild(copy);
        }
    }
}

/// A copy of the sample in `folder` whose document holds its items, stops and tours `times` times (the copies
/// share the models and the stops' folders); the document's path.
std::string multipliedSample(const fs::path& folder, int times)
{
    fs::copy(sampleFolder(), folder, fs::copy_options::recursive);
    const fs::path document = folder / "Sample Exhibition.qem";
    TiXmlDocument xml;
    xml.LoadFile(document.string().c_str());
    TiXmlElement* scene = xml.RootElement();
    for (const auto& [list, child] : {std::pair{"items", "item"}, {"stops", "stop"}, {"tours", "tour"}})
        appendCopies(scene->FirstChildElement(list), child, times);
    xml.SaveFile(document.string().c_str());
    return document.string();
}

/// Gives each stop's problem 24 constraints on the items' entities, in turn, as the stop-viewpoint dialog
/// makes them, and saves.
void addConstraints(Exhibition& exhibition)
{
    std::vector<Ogre::Entity*> entities;
    for (const auto& item : exhibition.getItems().getItems())
        if (!item->getEntities().empty())
            entities.push_back(item->getEntities().front());
    const ZOVConstraintType kinds[] = {ZOV_OCCLUSION, ZOV_ORIENTATION, ZOV_SIZE, ZOV_IN_VIEW_VOLUME};
    for (std::size_t s = 0; s < exhibition.getStops().size(); ++s) {
        ZOVProblem& problem = *exhibition.getStops().getStop(int(s))->getViewpoint().getProblem();
        for (int i = 0; i < 24; ++i) {
            scopelet::ConstraintValues values;
            values.id = "Constraint " + std::to_string(i);
            values.type = kinds[i % 4];
            values.first = new ZOVTarget(entities[std::size_t(i / 4) % entities.size()]);
            values.desired = 0.5f;
            values.max = 1.0f;
            values.weight = float(24 - i);
            scopelet::addConstraint(problem, scopelet::makeConstraint(values));
        }
    }
    exhibition.save();
}

/// The change mark's look and the exact comparison on the document, in alternation; milliseconds each.
std::pair<double, double> changeChecks(const Exhibition& exhibition, int runs)
{
    constexpr int kLooks = 10000; // the mark's look is timed over many, the comparison one at a time
    bool seen = false;
    const std::vector<double> best = qem::bench::alternatingBest(
        1, runs,
        {
            [&](int) {
                return qem::bench::secondsOf([&] {
                           for (int i = 0; i < kLooks; ++i)
                               seen |= exhibition.hasChanges();
                       }) /
                       kLooks;
            },
            [&](int) { return qem::bench::secondsOf([&] { seen |= exhibition.isModified(); }); },
        });
    if (seen)
        std::fprintf(stderr, "The saved document reads as changed.\n");
    return {best[0] * 1000, best[1] * 1000};
}

} // namespace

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
    double adding = std::numeric_limits<double>::infinity();
    double reading = std::numeric_limits<double>::infinity();
    const std::vector<double> loads = qem::bench::alternatingBest(
        1, runs,
        {
            [&](int) {
                const double start = qem::bench::threadSeconds();
                auto exhibition =
                    Exhibition::load(sm, Ogre::Root::getSingletonPtr(), nullptr, document, nullptr);
                const double seconds = qem::bench::threadSeconds() - start;
                save = std::min(save, qem::bench::secondsOf([&] { exhibition->save(); }));
                return seconds;
            },
            [&](int) {
                std::vector<Ogre::SceneNode*> nodes;
                double seconds = 0;
                for (std::size_t i = 0; i < files.size(); ++i) {
                    nodes.push_back(
                        sm->getRootSceneNode()->createChildSceneNode("Direct " + std::to_string(i)));
                    const double start = qem::bench::threadSeconds();
                    loadColladaScene(Ogre::Root::getSingletonPtr(), sm, nodes.back(), files[i]);
                    seconds += qem::bench::threadSeconds() - start;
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
    std::printf("  of a load, on their own:\n");
    std::printf("    the models' collision objects        %8.1f ms\n", adding * 1000);
    std::printf("    the walkable structure from images   %8.1f ms\n", reading * 1000);
    std::printf("  load / direct loads        %8.3f   (target at most 1.15)\n", load / direct);
    {
        // The reads of each model file: one load of the document, then one direct load of each.
        qem::bench::countReadsOf(".dae");
        auto exhibition = Exhibition::load(sm, Ogre::Root::getSingletonPtr(), nullptr, document, nullptr);
        const std::map<std::string, int> documentReads = qem::bench::fileReads();
        exhibition.reset();
        qem::bench::countReadsOf(".dae");
        std::vector<Ogre::SceneNode*> nodes;
        for (std::size_t i = 0; i < files.size(); ++i) {
            nodes.push_back(sm->getRootSceneNode()->createChildSceneNode("Counted " + std::to_string(i)));
            loadColladaScene(Ogre::Root::getSingletonPtr(), sm, nodes.back(), files[i]);
        }
        const std::map<std::string, int> directReads = qem::bench::fileReads();
        for (Ogre::SceneNode* node : nodes)
            qem::unloadModel(node);
        const auto most = [&files](const std::map<std::string, int>& reads) {
            int highest = 0;
            for (const std::string& file : files) {
                const auto found = reads.find(file);
                highest = std::max(highest, found == reads.end() ? 0 : found->second);
            }
            return highest;
        };
        std::printf("  reads of each model file: the document's load %d, a direct load %d   (target 1)\n",
                    most(documentReads), most(directReads));
    }
    std::printf("  save / load                %8.3f   (target at most 0.10)\n", save / load);

    // The change mark on the sample, on 20 times the sample, and on that with 24 constraints a stop.
    std::printf(
        "the title's change mark (hasChanges) beside the exact comparison (isModified), in alternation:\n");
    const auto report = [runs](const char* what, const Exhibition& exhibition) {
        const auto [mark, exact] = changeChecks(exhibition, runs);
        std::printf("  %-44s mark %9.6f ms (target below 0.1)   exact %6.2f ms\n", what, mark, exact);
    };
    {
        auto sample = Exhibition::load(sm, Ogre::Root::getSingletonPtr(), nullptr,
                                       (sampleFolder() / "Sample Exhibition.qem").string(), nullptr);
        report("the sample", *sample);
    }
    {
        auto twenty = Exhibition::load(sm, Ogre::Root::getSingletonPtr(), nullptr,
                                       multipliedSample(folder / "twenty", 20), nullptr);
        std::printf("  (20 times the sample: %zu items, %zu stops, %zu tours)\n",
                    twenty->getItems().getItems().size(), twenty->getStops().size(),
                    twenty->getTours().getNames().size());
        report("20 times the sample", *twenty);
        addConstraints(*twenty);
        report("20 times the sample, 24 constraints a stop", *twenty);
    }
    fs::remove_all(folder);
    return 0;
}
