// The player against a bare renderer on the sample exhibition, 1024 x 768, vertical sync off:
// - start: the player's time from its construction to its first frame shown, beside a bare renderer's time
//   from its root to the first frame of the sample's models (the environment and the items loaded straight
//   through the model loaders, one camera at the entry stop's view). Target: at most 1.3 times.
// - frame: the player's frame with the tour "Sculptures" running (the visit, walking, the guidance text and
//   the description panel), beside a bare frame of the same models seen from the same poses, replayed from
//   the player's run. Target: at most 1.1 times.
// Each run starts a process of its own (a process has one renderer); player and bare runs alternate, the
// best start and the median frame of each kind count.
//
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" bin/player [rounds]   (default 3)

#include "BenchTiming.h"

#include "RenderOgre.h"

#include "Cameras.h"
#include "ModelLoaders.h"
#include "RendererConfig.h"
#include "RuntimeState.h"

#include "Configuration.h"
#include "Listener.h"
#include "Process.h"
#include "SceneHelpers.h"

#include <OgreCamera.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>
#include <tinyxml.h>

#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qem::bench::Clock;
using qem::bench::msSince;
using qem::bench::Samples;

constexpr unsigned kWidth = 1024;
constexpr unsigned kHeight = 768;
constexpr unsigned kWarmUp = 30;
constexpr unsigned kTimed = 300;

std::string samplePath()
{
    return qem::applicationDir() + "Samples/Sample Exhibition/Sample Exhibition.qem";
}

const Ogre::NameValuePairList kOptions{{"Full Screen", "No"}, {"VSync", "No"}, {"Video Mode", "1024 x 768"}};

struct Pose
{
    Ogre::Vector3 position;
    Ogre::Quaternion orientation;
};

class Owner : public ListenerClose
{
public:
    void closeApplication() override {}
};

/// One player run: prints "start <ms>" and "frame <ms>" per timed frame; writes the poses to `poses`.
int playerRun(const std::string& poses)
{
    qem::setRendererConfigProvider(
        std::make_unique<qem::AutoAcceptConfig>("OpenGL Rendering Subsystem", kOptions));
    qem::openConfiguration();
    viewerMode = true;
    auto input = std::make_shared<qem::ScriptedInput>();
    input->hold(qem::Key::Escape, kWarmUp + kTimed + 1, kWarmUp + kTimed + 2);
    std::ofstream poseFile(poses);
    Clock::time_point last;
    const Clock::time_point start = Clock::now();
    qem::PlayerOptions options;
    options.input = input;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    options.afterFrame = [&](RenderOgre& player) {
        const unsigned frame = player.framesRendered();
        if (frame == 1) {
            std::printf("start %.3f\n", msSince(start));
            player.runAction("8#Sculptures");
        } else if (frame > kWarmUp) {
            std::printf("frame %.4f\n", msSince(last));
        }
        const Ogre::Vector3 p = getAvatarPosition();
        const Ogre::Quaternion q = getViewOrientation();
        poseFile << p.x << ' ' << p.y << ' ' << p.z << ' ' << q.w << ' ' << q.x << ' ' << q.y << ' ' << q.z
                 << '\n';
        last = Clock::now();
    };
    Owner owner;
    RenderOgre player(owner, qem::applicationDir(), samplePath(), options);
    return 0;
}

/// One bare run: the sample's models in a scene of their own, one camera, no runtime; prints "start <ms>"
/// and "frame <ms>" for the poses the player's run went through.
int bareRun(const std::string& poses)
{
    const Clock::time_point start = Clock::now();
    const std::string user = qem::userDataDir();
    auto* root = new Ogre::Root(qem::applicationDir() + "plugins.cfg", user + "bare.cfg", user + "bare.log");
    Ogre::RenderSystem* system = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    for (const auto& [name, value] : kOptions)
        if (system->getConfigOptions().count(name))
            system->setConfigOption(name, value);
    root->setRenderSystem(system);
    Ogre::RenderWindow* window = root->initialise(true, "bare");
    Ogre::SceneManager* sm =
        root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "bare scene");
    Ogre::Camera* camera = sm->createCamera("bare camera");
    camera->setNearClipDistance(0.1f);
    camera->setAspectRatio(float(kWidth) / float(kHeight));
    Ogre::SceneNode* eye = sm->getRootSceneNode()->createChildSceneNode();
    eye->attachObject(camera);
    window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue::Black);

    TiXmlDocument document;
    document.LoadFile(samplePath());
    const std::string folder = fs::path(samplePath()).parent_path().string() + "/";
    const TiXmlElement* scene = document.RootElement();
    std::vector<const TiXmlElement*> elements = {scene->FirstChildElement("environment")};
    for (const TiXmlElement* item = scene->FirstChildElement("items")->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item"))
        elements.push_back(item);
    for (const TiXmlElement* element : elements) {
        const std::string file = folder + element->Attribute("file");
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(element->Attribute("name"));
        qem::loadModelByType(static_cast<qem::ModelType>(modelTypeOf(file)), file, root, node, window);
        node->setPosition(vectorFromXml(element->FirstChildElement("position")));
        node->setScale(vectorFromXml(element->FirstChildElement("scale")));
        node->setOrientation(quaternionFromXml(element->FirstChildElement("orientation")));
    }
    const TiXmlElement* entry =
        scene->FirstChildElement("stops")->FirstChildElement("stop")->FirstChildElement("viewpoint");
    eye->setPosition(vectorFromXml(entry->FirstChildElement("position")));
    eye->setOrientation(quaternionFromXml(entry->FirstChildElement("orientation")));
    root->renderOneFrame();
    std::printf("start %.3f\n", msSince(start));

    std::ifstream poseFile(poses);
    std::vector<Pose> path;
    for (Pose pose; poseFile >> pose.position.x >> pose.position.y >> pose.position.z >> pose.orientation.w >>
                    pose.orientation.x >> pose.orientation.y >> pose.orientation.z;)
        path.push_back(pose);
    Clock::time_point last = Clock::now();
    for (std::size_t frame = 1; frame <= path.size(); ++frame) {
        eye->setPosition(path[frame - 1].position);
        eye->setOrientation(path[frame - 1].orientation);
        root->renderOneFrame();
        if (frame > kWarmUp)
            std::printf("frame %.4f\n", msSince(last));
        last = Clock::now();
    }
    std::fflush(stdout);
    // The process ends here: the root and its window go with it.
    std::_Exit(0);
}

struct Figures
{
    double start = 0;
    Samples frames;
};

/// Runs this program in `mode` and reads what it printed.
Figures runChild(const std::string& self, const std::string& mode, const std::string& poses)
{
    const std::string command = "\"" + self + "\" " + mode + " \"" + poses + "\"";
    Figures figures;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return figures;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        double value = 0;
        if (std::sscanf(line, "start %lf", &value) == 1)
            figures.start = value;
        else if (std::sscanf(line, "frame %lf", &value) == 1)
            figures.frames.add(value);
    }
    if (pclose(pipe) != 0 || figures.start == 0 || figures.frames.values.empty()) {
        std::fprintf(stderr, "the %s run failed\n", mode.c_str());
        std::exit(1);
    }
    return figures;
}

class BenchApplication : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3) {
        // A run: the toolkit's application, as in the program (the description panel draws with it).
        wxApp::SetInstance(new BenchApplication);
        int toolkitArgc = 1;
        if (!wxEntryStart(toolkitArgc, argv) || !wxTheApp->CallOnInit())
            return 1;
        return std::string(argv[1]) == "player" ? playerRun(argv[2]) : bareRun(argv[2]);
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path work = fs::temp_directory_path() / ("qem-player-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    setenv("QEM_USER_DATA_DIR", (work / "user").c_str(), 1);
    const std::string poses = (work / "poses.txt").string();
    const std::string self = fs::canonical("/proc/self/exe").string();

    double playerStart = 1e30, bareStart = 1e30;
    Samples playerFrames, bareFrames;
    for (int round = 0; round < rounds; ++round) {
        const Figures player = runChild(self, "player", poses);
        const Figures bare = runChild(self, "bare", poses);
        playerStart = std::min(playerStart, player.start);
        bareStart = std::min(bareStart, bare.start);
        playerFrames.add(player.frames.median());
        bareFrames.add(bare.frames.median());
    }
    fs::remove_all(work);

    const double startRatio = playerStart / bareStart;
    const double frameRatio = playerFrames.median() / bareFrames.median();
    std::printf("player on the sample exhibition, %u x %u, vsync off, %d rounds\n", kWidth, kHeight, rounds);
    std::printf("start to first frame: player %.1f ms, bare renderer %.1f ms, ratio %.2f (target <= 1.3)\n",
                playerStart, bareStart, startRatio);
    std::printf(
        "frame with the visit running: player %.3f ms, bare renderer %.3f ms, ratio %.2f (target <= 1.1)\n",
        playerFrames.median(), bareFrames.median(), frameRatio);
    return 0;
}
