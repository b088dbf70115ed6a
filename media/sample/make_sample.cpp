// Makes the sample exhibition "Sample Exhibition" through the document's own operations, as an author would
// in the editor: three rooms under one ceiling, joined by two doors with their walkable structure, six items
// (four models and two pictures, all made here), six stops with their pages (each with its rich-text twin, as
// the description editor saves them), the entry stop's list of tours, and two tours whose conditions and
// actions, with the links of the pages, use every type there is. The Sculpture Gallery holds four items,
// three of which the stop "Sculptures" looks at.
//
//     make_sample <application folder> <samples folder> <work folder>
//
// Renders (stop and item thumbnails, the structure's images), so it needs a display: the build runs it under
// a virtual X server. The exhibition is made in the work folder, loaded again to check that it loads without
// a single error, and only then moved into "<samples folder>/Sample Exhibition", replacing the old one.

#include "SampleModels.h"

#include "Exhibition.h"

#include "Cameras.h"
#include "ErrorReport.h"
#include "RenderPanel.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "Walking.h"

#include "Action.h"
#include "AtomicFile.h"
#include "Condition.h"
#include "DescriptionFiles.h"
#include "NaviLink.h"
#include "Process.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/richtext/richtextctrl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using Ogre::Vector3;
using qem::sample::Model;

const char* const kName = "Sample Exhibition";

/// The renderer as the program starts it, on a hidden window: nothing shows while the sample is made.
class SamplePanel : public RenderPanel
{
public:
    explicit SamplePanel(const std::string& appFolder) : RenderPanel(appFolder) {}

    bool createRenderWindow() override
    {
        if (!qem::obtainRendererConfiguration(*getRoot(), qem::rendererConfigProvider()))
            return false;
        getRoot()->initialise(false);
        Ogre::NameValuePairList parameters{{"hidden", "true"}, {"vsync", "false"}};
        setRenderWindow(getRoot()->createRenderWindow("QEM sample", 800, 600, false, &parameters));
        return true;
    }
};

/// Every error the document reports, in order.
std::vector<std::string> reported;

Ogre::ColourValue rgb(float r, float g, float b)
{
    return Ogre::ColourValue(r, g, b);
}

void fail(const std::string& why)
{
    throw std::runtime_error(why);
}

// ---- The models ----------------------------------------------------------------------------------------

// The rooms, west to east, all 6 m deep (z from 0 to 6) between walls 3 m high and 0.2 m thick, under a
// ceiling on the walls; the doors between them are 1.2 m wide (z from 2.4 to 3.6) and 2.2 m high.
constexpr float kDepth = 6.0f;
constexpr float kHeight = 3.0f;
constexpr float kWall = 0.2f;
constexpr float kDoorLow = 2.4f, kDoorHigh = 3.6f, kDoorTop = 2.2f;
struct Room
{
    const char* name;
    float west, east;
    const char* floor;
};
const Room kRooms[] = {
    {"Entrance Hall", 0.0f, 6.0f, "Hall floor"},
    {"Sculpture Gallery", 6.2f, 14.2f, "Gallery floor"},
    {"Picture Room", 14.4f, 20.4f, "Picture floor"},
};

Model rooms()
{
    Model model;
    // The walls show much of their light unlit and take the rest from the lights: the headlight, which adds
    // its full white to what faces it, then brightens them without washing them out to white. The ceiling
    // takes no direct light (the lights shine down): it shows its colour as a room's ceiling lit by its
    // walls would.
    model.materials = {{"Wall", rgb(0.43f, 0.415f, 0.38f), 1.0f, 0.45f},
                       {"Ceiling", rgb(0.9f, 0.89f, 0.85f), 0.7f, 0.25f},
                       {"Hall floor", rgb(0.55f, 0.42f, 0.32f), 0.3f},
                       {"Gallery floor", rgb(0.45f, 0.47f, 0.5f), 0.3f},
                       {"Picture floor", rgb(0.36f, 0.45f, 0.36f), 0.3f}};
    for (const Room& room : kRooms)
        model.part(std::string(room.name) + " floor", room.floor)
            .box({room.west - kWall, -kWall, -kWall}, {room.east + kWall, 0, kDepth + kWall});
    qem::sample::Part& wall = model.part("Walls", "Wall");
    const float west = kRooms[0].west, east = kRooms[2].east;
    wall.box({west - kWall, 0, -kWall}, {east + kWall, kHeight, 0});              // south
    wall.box({west - kWall, 0, kDepth}, {east + kWall, kHeight, kDepth + kWall}); // north
    wall.box({west - kWall, 0, 0}, {west, kHeight, kDepth});                      // west
    wall.box({east, 0, 0}, {east + kWall, kHeight, kDepth});                      // east
    for (int i = 0; i < 2; ++i) {
        const float x = kRooms[i].east; // the wall between room i and room i + 1, with its door
        wall.box({x, 0, 0}, {x + kWall, kHeight, kDoorLow});
        wall.box({x, 0, kDoorHigh}, {x + kWall, kHeight, kDepth});
        wall.box({x, kDoorTop, kDoorLow}, {x + kWall, kHeight, kDoorHigh});
    }
    // One ceiling over the rooms and the walls' tops, seen from inside only: the map, looking down from
    // above, sees the rooms through it.
    model.part("Ceiling", "Ceiling")
        .ceiling({west - kWall, kHeight, -kWall}, {east + kWall, kHeight, kDepth + kWall});
    // Low lights, so that the walls and the pictures on them are lit too: a warm one from the south-east and
    // a cool one from the west.
    model.lights = {{"Sun", {-0.5f, -0.5f, -0.35f}, rgb(0.7f, 0.67f, 0.6f)},
                    {"Sky", {0.6f, -0.35f, 0.45f}, rgb(0.55f, 0.58f, 0.65f)}};
    return model;
}

/// The structure the author gives the rooms: one cell a room, one connection a door.
std::string structure()
{
    return R"(<structure>
    <avatar x="0.3" y="1.7" z="0.4" />
    <cells>
        <cell name="Entrance Hall" accuracy="0.25">
            <min x="0" y="0" z="0" />
            <max x="6" y="3" z="6" />
        </cell>
        <cell name="Sculpture Gallery" accuracy="0.25">
            <min x="6.2" y="0" z="0" />
            <max x="14.2" y="3" z="6" />
        </cell>
        <cell name="Picture Room" accuracy="0.25">
            <min x="14.4" y="0" z="0" />
            <max x="20.4" y="3" z="6" />
        </cell>
    </cells>
    <connections>
        <connection>
            <from x="5.5" y="1" z="3" />
            <to x="6.7" y="1" z="3" />
        </connection>
        <connection>
            <from x="13.7" y="1" z="3" />
            <to x="14.9" y="1" z="3" />
        </connection>
    </connections>
</structure>
)";
}

// Items stand centred on their node, so that an item placed at half its height stands on the floor.
Model vase()
{
    Model model;
    model.materials = {{"Terracotta", rgb(0.72f, 0.36f, 0.2f), 0.45f, 0.55f}};
    model.part("Vase", "Terracotta")
        .lathe({{0.0f, -0.45f},
                {0.16f, -0.45f},
                {0.24f, -0.3f},
                {0.28f, -0.1f},
                {0.24f, 0.1f},
                {0.13f, 0.25f},
                {0.1f, 0.35f},
                {0.15f, 0.45f},
                {0.0f, 0.45f}},
               Vector3::ZERO, 32);
    return model;
}

Model column()
{
    Model model;
    model.materials = {{"Marble", rgb(0.9f, 0.9f, 0.87f), 0.62f, 0.25f}};
    qem::sample::Part& part = model.part("Column", "Marble");
    part.box({-0.3f, -0.9f, -0.3f}, {0.3f, -0.75f, 0.3f});
    part.lathe({{0.0f, -0.75f}, {0.2f, -0.75f}, {0.18f, 0.75f}, {0.0f, 0.75f}}, Vector3::ZERO, 24);
    part.box({-0.3f, 0.75f, -0.3f}, {0.3f, 0.9f, 0.3f});
    return model;
}

Model bust()
{
    Model model;
    model.materials = {{"Bronze", rgb(0.55f, 0.4f, 0.2f), 0.45f, 0.6f},
                       {"Stone", rgb(0.5f, 0.5f, 0.52f), 0.6f, 0.4f}};
    model.part("Pedestal", "Stone").box({-0.25f, -0.8f, -0.25f}, {0.25f, 0.3f, 0.25f});
    qem::sample::Part& head = model.part("Head", "Bronze");
    head.lathe({{0.0f, 0.3f}, {0.22f, 0.3f}, {0.2f, 0.42f}, {0.08f, 0.48f}, {0.0f, 0.48f}}, Vector3::ZERO,
               24);
    head.sphere({0, 0.64f, 0}, 0.16f, 12, 24);
    return model;
}

Model lamp()
{
    Model model;
    model.materials = {{"Brass", rgb(0.8f, 0.65f, 0.3f), 0.45f, 0.55f},
                       {"Shade", rgb(0.95f, 0.88f, 0.6f), 0.78f, 0.15f}};
    qem::sample::Part& stand = model.part("Stand", "Brass");
    stand.lathe({{0.0f, -0.8f}, {0.2f, -0.8f}, {0.2f, -0.75f}, {0.03f, -0.7f}, {0.03f, 0.45f}, {0.0f, 0.45f}},
                Vector3::ZERO, 20);
    model.part("Shade", "Shade")
        .lathe({{0.0f, 0.35f}, {0.3f, 0.35f}, {0.15f, 0.8f}, {0.0f, 0.8f}}, Vector3::ZERO, 24);
    return model;
}

std::vector<unsigned char> sunPicture(unsigned width, unsigned height)
{
    return qem::sample::drawPicture(width, height, [width, height](float x, float y) {
        const float aspect = float(width) / float(height);
        const float sea = 0.62f;
        if (y > sea) { // the sea, with the sun's reflection
            const float wave = 0.5f + 0.5f * std::sin(y * 140.0f);
            const float glitter = std::abs(x - 0.5f) < 0.08f * (1.0f - (y - sea)) ? 0.35f * wave : 0.0f;
            return Ogre::ColourValue(0.1f + glitter, 0.25f + 0.1f * wave + glitter, 0.45f + 0.1f * wave);
        }
        const float dx = (x - 0.5f) * aspect, dy = y - 0.48f;
        if (dx * dx + dy * dy < 0.12f * 0.12f)
            return Ogre::ColourValue(1.0f, 0.8f, 0.3f);
        return Ogre::ColourValue(0.95f, 0.45f + 0.4f * y, 0.35f + 0.5f * y); // evening sky
    });
}

std::vector<unsigned char> wavesPicture(unsigned width, unsigned height)
{
    return qem::sample::drawPicture(width, height, [](float x, float y) {
        const float band = std::sin((y + 0.08f * std::sin(x * 9.0f)) * 30.0f);
        const float depth = 0.3f + 0.5f * y;
        return band > 0.3f ? Ogre::ColourValue(0.85f, 0.92f, 0.95f)
                           : Ogre::ColourValue(0.05f, 0.2f + 0.2f * depth, 0.35f + 0.4f * depth);
    });
}

/// Writes every model into its own folder below `folder`; returns each model file by its item's name.
struct ModelFiles
{
    std::string environment, vase, column, bust, lamp, sun, waves;
};

ModelFiles writeModels(const fs::path& folder)
{
    fs::remove_all(folder);
    ModelFiles files;
    const auto collada = [&folder](const std::string& name, const Model& model) {
        fs::create_directories(folder / name);
        const fs::path file = folder / name / (name + ".dae");
        model.writeCollada(file.string());
        return file.string();
    };
    files.environment = collada("rooms", rooms());
    qem::writeFileAtomically((folder / "rooms" / "structure.xml").string(), structure());
    files.vase = collada("vase", vase());
    files.column = collada("column", column());
    files.bust = collada("bust", bust());
    files.lamp = collada("lamp", lamp());
    fs::create_directories(folder / "pictures");
    files.sun = (folder / "pictures" / "sunset.png").string();
    qem::sample::writePng(files.sun, 512, 384, sunPicture(512, 384));
    files.waves = (folder / "pictures" / "waves.png").string();
    qem::sample::writePng(files.waves, 384, 512, wavesPicture(384, 512));
    return files;
}

// ---- The exhibition ------------------------------------------------------------------------------------

/// The pose looking from `eye` (at the avatar's height) at `target`, upright: turned towards it and tilted
/// up or down to it.
struct Look
{
    Vector3 eye;
    Vector3 target;
};

void standAt(const Look& look)
{
    const Vector3 towards = look.target - look.eye;
    Vector3 ahead = towards;
    ahead.y = 0.0f;
    const Ogre::Quaternion turn =
        Vector3::NEGATIVE_UNIT_Z.getRotationTo(ahead.normalisedCopy(), Vector3::UNIT_Y);
    const Ogre::Quaternion tilt(Ogre::Radian(std::atan2(towards.y, ahead.length())), Vector3::UNIT_X);
    jumpToPose(look.eye, turn * tilt);
}

Item& addItem(Exhibition& exhibition, const std::string& name, const std::string& file,
              const Vector3& floorPoint, float scale = 1.0f, Ogre::Degree turn = Ogre::Degree(0))
{
    Item* item = exhibition.addItem(name, file);
    if (!item)
        fail("the item " + name + " was refused");
    Ogre::SceneNode* node = item->getNode();
    node->setScale(Vector3(scale));
    node->setOrientation(Ogre::Quaternion(turn, Vector3::UNIT_Y));
    item->computeHalfSize();
    node->setPosition(floorPoint + Vector3(0, item->getHalfSize().y, 0));
    item->updateCollision();
    return *item;
}

/// A picture hanging on a wall: its face towards -X (the east wall seen from the room), its middle 1.6 m up.
Item& hangPicture(Exhibition& exhibition, const std::string& name, const std::string& file, float z,
                  float scale)
{
    Item* item = exhibition.addItem(name, file);
    if (!item)
        fail("the picture " + name + " was refused");
    Ogre::SceneNode* node = item->getNode();
    node->setScale(Vector3(scale));
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(-90), Vector3::UNIT_Y));
    node->setPosition(kRooms[2].east - 0.05f, 1.6f, z);
    item->computeHalfSize();
    item->updateCollision();
    return *item;
}

/// A page of a stop: a title, a text and links, each given as (text, name, action). A link the tour waits for
/// (action "0") is named by its text: the guidance tells the visitor to click on it by that name.
struct Page
{
    std::string title;
    std::string text;
    std::vector<std::tuple<std::string, std::string, std::string>> links;
};

Page page(const std::string& title, const std::string& text,
          const std::vector<std::tuple<std::string, std::string, std::string>>& links)
{
    return {title, text, links};
}

/// Writes the page as the description editor saves what an author wrote in it: from the rich-text document,
/// which is kept beside the page (so that the stop's text opens in the editor), with the stop's link
/// behaviours taken from the page.
void writePage(Exhibition& exhibition, Stop& stop, const Page& page)
{
    wxFrame host(nullptr, wxID_ANY, "sample page");
    auto* text = new wxRichTextCtrl(&host);
    text->SetFont(qem::descriptionFont());
    text->BeginFontSize(22);
    text->BeginBold();
    text->WriteText(wxString::FromUTF8(page.title));
    text->EndBold();
    text->EndFontSize();
    text->Newline();
    text->WriteText(wxString::FromUTF8(page.text));
    for (const auto& [label, name, action] : page.links) {
        text->Newline();
        qem::writeLink(*text, wxString::FromUTF8(label),
                       qem::scriptCallAddress(qem::ScriptCall{"Client", "linkSelected", {name, action}}));
    }
    const std::string& pageFile = stop.getDescription().url;
    const std::string editorDocument =
        std::filesystem::path(pageFile).replace_extension(".xml").generic_string();
    const qem::SavedDescription saved =
        qem::saveDescription(text->GetBuffer(), exhibition, editorDocument, pageFile, stop.getBehaviors());
    if (!saved.problems.empty())
        fail("the page of the stop " + stop.getName() + " was not written: " + saved.problems.front());
}

/// A stop where the view stands, with its own page in a panel of `width` and `height` per cent of the window.
Stop& addStop(Exhibition& exhibition, const std::string& name, const Look& look, const Page& page,
              int alignment, int width = 40, int height = 40)
{
    standAt(look);
    Stop* stop = exhibition.addStop(name);
    if (!stop)
        fail("the stop " + name + " was refused");
    StopDescription& description = stop->getDescription();
    if (!description.setOwnFile(exhibition, stop->getFolder()))
        fail("the stop " + name + " has no page");
    // By default as high as the longest page needs to show its links whole in a window of 1024 x 768.
    description.setLayout(true, true, width, height, alignment, 0.92f, false);
    writePage(exhibition, *stop, page);
    return *stop;
}

void setEntry(Tour& tour, const std::string& stop, const std::string& condition)
{
    tour.findInstance(stop)->setEntry(Condition::fromString(condition));
}

void setExit(Tour& tour, const std::string& stop, const std::string& condition)
{
    tour.findInstance(stop)->setExit(Condition::fromString(condition));
}

void addTransition(Tour& tour, const std::string& from, const std::string& condition,
                   const std::string& action)
{
    std::unique_ptr<Action> parsed = Action::fromString(action);
    const auto* toStop = dynamic_cast<const qem::NamedAction*>(parsed.get());
    StopInstance* target = toStop ? tour.findInstance(toStop->getName()) : nullptr;
    if (!target)
        fail("the transition to " + action + " leads to no stop of " + tour.getName());
    tour.findInstance(from)->addTransition(Condition::fromString(condition), std::move(parsed), target);
}

/// A stop of a tour and the top-left corner of its picture in the tour graph.
struct GraphStop
{
    std::string name;
    int x, y;
};

Tour& addTour(Exhibition& exhibition, const std::string& name, const std::vector<GraphStop>& stops)
{
    if (!exhibition.addTour(name))
        fail("the tour " + name + " was refused");
    for (const GraphStop& stop : stops) {
        if (!exhibition.addTourStop(name, stop.name))
            fail("the stop " + stop.name + " was refused in the tour " + name);
        StopInstance* instance = exhibition.findTour(name)->findInstance(stop.name);
        instance->x = stop.x;
        instance->y = stop.y;
    }
    return *exhibition.findTour(name);
}

void makeExhibition(Ogre::Root* root, Ogre::SceneManager* sm, Ogre::RenderWindow* window,
                    const std::string& appFolder, const fs::path& parent, const ModelFiles& models)
{
    // The entry stop's view: the hall, from by its west wall.
    const Look entry{{1.2f, 1.7f, 3.0f}, {6.0f, 1.7f, 3.0f}};
    standAt(entry);
    std::unique_ptr<Exhibition> exhibition =
        Exhibition::create(sm, root, window, kName, appFolder, parent.string(), nullptr);
    if (!exhibition)
        fail("the exhibition was not made");
    if (!exhibition->changeEnvironment(models.environment))
        fail("the rooms were refused");

    // The Sculpture Gallery holds four items: the vase, the column and the bust in a row along its east
    // half, which the stop "Sculptures" looks at, and the lamp in its north-east corner.
    addItem(*exhibition, "Vase", models.vase, {11.0f, 0, 1.6f});
    addItem(*exhibition, "Column", models.column, {12.0f, 0, 3.0f});
    addItem(*exhibition, "Bust", models.bust, {11.0f, 0, 4.4f}, 1.0f, Ogre::Degree(-90));
    addItem(*exhibition, "Lamp", models.lamp, {13.6f, 0, 5.5f});
    hangPicture(*exhibition, "Sunset", models.sun, 1.8f, 1.4f);
    hangPicture(*exhibition, "Waves", models.waves, 4.2f, 1.4f);

    // The first page a visitor meets: its link shows whole in the smallest window too, of 640 x 480.
    addStop(*exhibition, "Hall", {{3.5f, 1.7f, 3.0f}, {6.0f, 1.7f, 3.0f}},
            page("The Entrance Hall", "Welcome! In a moment you are taken to the sculptures.",
                 {{"Rather see the pictures", "Pictures", "8#Pictures"}}),
            1, 45, 45);
    // Each stop stands far enough from what it shows that all of it is in view, also in a window wider than
    // high. This one is tilted down, so that the way to the lamp shows on the floor ahead when its link is
    // chosen.
    addStop(*exhibition, "Sculptures", {{7.2f, 1.7f, 3.0f}, {11.5f, 0.9f, 3.0f}},
            page("Three sculptures",
                 "A terracotta vase, a marble column and a bronze bust. The lamp in the corner beyond them "
                 "ends this tour.",
                 {{"Put a box around the vase", "Vase", "1#Vase"},
                  {"Take the box away", "Vase", "2#Vase"},
                  {"On to the lamp", "On to the lamp", "0"}}),
            5);
    addStop(
        *exhibition, "Lamp Corner", {{12.8f, 1.7f, 3.3f}, {13.6f, 0.8f, 5.5f}},
        page("A brass lamp",
             "The tour of the sculptures ends here, at the lamp. The tour of the pictures goes on into the "
             "next room.",
             {{"Let me walk through the lamp", "Lamp", "4#Lamp"},
              {"Make the lamp solid again", "Lamp", "3#Lamp"},
              {"Take the tour of the pictures", "Pictures", "8#Pictures"}}),
        3);
    // Looking a little down, so that both pictures show whole above the page at the bottom of the window.
    addStop(
        *exhibition, "Pictures", {{16.4f, 1.7f, 3.0f}, {20.4f, 1.1f, 3.0f}},
        page("Two pictures",
             "A sunset and waves. The tour of the pictures ends here; the sculptures wait in the gallery.",
             {{"Take the tour of the sculptures", "Sculptures", "8#Sculptures"}}),
        6);
    addStop(*exhibition, "Doorway", {{14.9f, 1.7f, 3.0f}, {20.4f, 1.6f, 3.0f}},
            page("The doorway",
                 "The gallery lies behind you, the pictures ahead: step into the room to stand before them.",
                 {}),
            7);
    // Where the tour of the sculptures begins for a visitor who comes from the pictures: by the door of the
    // picture room, looking through it at the sculptures, the bust on the left, the vase on the right; the
    // page stands at the top right, over the wall above the vase.
    addStop(*exhibition, "Gallery Door", {{15.4f, 1.7f, 3.0f}, {11.0f, 1.0f, 3.0f}},
            page("The tour of the sculptures",
                 "The sculptures stand in the gallery through this door. The link takes you to them.",
                 {{"Show me the sculptures", "Show me the sculptures", "0"}}),
            3);

    // The entry stop looks at the hall too, now that it stands.
    standAt(entry);
    exhibition->getEntryStop()->getViewpoint().setFromCamera(*exhibition);

    // Between them the two tours test every kind of condition: 0 at once, 1 a time spent, 2 a click on an
    // item, 3 near an item, 4 away from an item, 5 near a stop, 6 away from a stop, 7 a link. Their
    // transitions show the path (5) and carry the visitor (6); the pages' links highlight (1), unhighlight
    // (2), show (3) and hide (4) items and change the tour (8). (A teleport would leave a visitor who is
    // still walking to walk on from the stop's viewpoint: a carry takes the visitor there whatever the keys
    // do meanwhile.) Each tour runs from the list of tours to a last stop that says it is over and offers
    // the other tour, a visitor who does what the guidance says going all the way; chosen there, the other
    // tour takes the visitor to a page of its own at once. Every condition names a stop of its own tour, and
    // every link the guidance names stays until the visitor leaves its stop or has had time to read its page.
    // In the tour graph each tour stands within the editor's view at 1024 x 768, no stop's circle, name or
    // label over another's, and clear of the graph's top and left edges (an exit label hangs 190 pixels left
    // of its stop's picture): the three stops of "Sculptures" in a zigzag down the graph with the door it
    // takes a visitor from the pictures in at bottom right, the two of
    // "Pictures" aslant.
    Tour& sculptures = addTour(
        *exhibition, "Sculptures",
        {{"Hall", 40, 40}, {"Sculptures", 250, 260}, {"Lamp Corner", 40, 480}, {"Gallery Door", 470, 480}});
    // The list of tours stands by the hall's stop: the tour starts there at once. The hall waits long enough
    // for its page to be read and its link to be chosen.
    setEntry(sculptures, "Hall", "5#Hall#2.5");
    addTransition(sculptures, "Hall", "1#12.0", "6#Sculptures");
    setEntry(sculptures, "Sculptures", "2#Bust");
    setExit(sculptures, "Sculptures", "4#Bust#5.0");
    addTransition(sculptures, "Sculptures", "7#On to the lamp", "5#Lamp Corner");
    setEntry(sculptures, "Lamp Corner", "3#Lamp#2.0");
    // A visitor who chose this tour at the end of the other stands in the picture room, more than 11 m from
    // the hall, which nowhere else is: the tour takes up its visitor there with a page of its own.
    setEntry(sculptures, "Gallery Door", "6#Hall#11.0");
    addTransition(sculptures, "Gallery Door", "7#Show me the sculptures", "6#Sculptures");

    Tour& pictures = addTour(*exhibition, "Pictures", {{"Doorway", 60, 40}, {"Pictures", 250, 300}});
    setEntry(pictures, "Doorway", "0");
    addTransition(pictures, "Doorway", "6#Doorway#1.5", "6#Pictures");
    setEntry(pictures, "Pictures", "3#Waves#2.0");

    if (!exhibition->save())
        fail("the exhibition was not saved");
    exhibition.reset();
    resetScene();
}

/// Loads the exhibition as the player does; every error it reports fails the sample.
void checkLoads(Ogre::Root* root, Ogre::SceneManager* sm, Ogre::RenderWindow* window,
                const fs::path& document)
{
    reported.clear();
    viewerMode = true;
    std::unique_ptr<Exhibition> exhibition =
        Exhibition::load(sm, root, window, document.string(), nullptr, Exhibition::Opening::ToShow);
    viewerMode = false;
    if (!exhibition || !reported.empty())
        fail("the sample does not load cleanly");
    if (exhibition->getItems().getItems().size() != 6 || exhibition->getStops().size() != 7 ||
        exhibition->getTours().size() != 2)
        fail("the sample lost items, stops or tours on the way");
    exhibition.reset();
    resetScene();
}

class SampleApplication : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_sample <application folder> <samples folder> <work folder>\n";
        return 2;
    }
    const std::string appFolder = fs::absolute(argv[1]).string() + "/";
    const fs::path samples = fs::absolute(argv[2]);
    const fs::path work = fs::absolute(argv[3]);
    // The renderer's configuration and log stay in the work folder.
    setenv("QEM_USER_DATA_DIR", (work / "user").c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);

    wxApp::SetInstance(new SampleApplication);
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(toolkitArgc, toolkitArgv) || !wxTheApp->CallOnInit()) {
        std::cerr << "make_sample: the toolkit cannot start (is there a display?)\n";
        return 1;
    }
    qem::setErrorReporter([](const std::string& title, const std::string& text) {
        reported.push_back(title + ": " + text);
        std::cerr << "make_sample: " << title << ": " << text << "\n";
    });
    qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>());
    try {
        SamplePanel panel(appFolder);
        if (!panel.createRenderWindow())
            fail("no renderer configuration");
        panel.createSceneManager();
        panel.setupScene();
        updateAspectRatio();

        const ModelFiles models = writeModels(work / "models");
        const fs::path made = work / "made";
        fs::remove_all(made);
        fs::create_directories(made);
        makeExhibition(panel.getRoot(), panel.getSceneManager(), panel.getRenderWindow(), appFolder, made,
                       models);
        checkLoads(panel.getRoot(), panel.getSceneManager(), panel.getRenderWindow(),
                   made / kName / (std::string(kName) + ".qem"));

        fs::create_directories(samples);
        fs::remove_all(samples / kName);
        fs::rename(made / kName, samples / kName);
    } catch (const std::exception& e) {
        std::cerr << "make_sample: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
