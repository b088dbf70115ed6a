// Items in a small hall (tests/fixtures/editor/hall: a floor, a ceiling 3 m above it, one grey light),
// imported through the Items page from a lamp modelled as modelling programs write one (centimetres, its
// origin at its base, a white light of its own): the hall's light does not depend on how many items it
// holds, a rest side lets an item fall onto the floor below it while the view stays where it is, and the
// static scene of the hall's COLLADA environment is written in the open form the author picks.

#include "CaseNames.h"
#include "EditorTest.h"
#include "Exhibition.h"
#include "Manipulation.h"
#include "RenderWx.h"
#include "SceneReader.h"
#include "VectorExpect.h"

#include "Cameras.h"
#include "RuntimeState.h"

#include <OgreEntity.h>
#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>

#include <numeric>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::EditorTest;
using qem::test::ScriptedDialogs;

constexpr float kCeiling = 3.0f;
/// Where the view stands: in the middle of the hall at eye height.
const Ogre::Vector3 kEye(0, 1.7f, 0);

class HallEditor : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        fs::copy(qem::test::fixturesDir() / "editor" / "hall", temp / "Hall", fs::copy_options::recursive);
        lamp = qem::test::fixturesDir() / "editor" / "lamp" / "lamp.dae";
        ASSERT_NE(startEmpty(), nullptr);
        frame->loadExhibition((temp / "Hall" / "Hall.qem").string());
        ASSERT_NE(frame->exhibition, nullptr);
    }

    /// The view turned down toward the floor, northward (-Z) or southward.
    static void look(bool north)
    {
        const Ogre::Quaternion heading(Ogre::Degree(north ? 0.0f : 180.0f), Ogre::Vector3::UNIT_Y);
        jumpToPose(kEye, heading * Ogre::Quaternion(Ogre::Degree(-40), Ogre::Vector3::UNIT_X));
    }

    /// Imports the lamp as `name` through the Items page's Add, while the view looks north: it stands in
    /// front of the view.
    Item* addLamp(const std::string& name)
    {
        look(true);
        dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
            DialogAnswer::file(lamp).titled("Select the Item file"), DialogAnswer::text(name)});
        wxCommandEvent add(wxEVT_BUTTON, frame->m_buttonAddItem->GetId());
        frame->m_buttonAddItem->ProcessWindowEvent(add);
        Item* item = frame->exhibition->findItem(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    /// The mean of red, green and blue over the 3-D view, 0 to 255, rendered now.
    double meanBrightness()
    {
        frame->renderView->renderFrame();
        Ogre::RenderWindow* window = frame->renderView->getRenderWindow();
        Ogre::Image image(Ogre::PF_BYTE_RGB, window->getWidth(), window->getHeight());
        window->copyContentsToMemory(Ogre::Box(0, 0, window->getWidth(), window->getHeight()),
                                     image.getPixelBox());
        const Ogre::uchar* pixels = image.getData();
        const std::size_t bytes = image.getSize();
        return std::accumulate(pixels, pixels + bytes, 0.0) / double(bytes);
    }

    fs::path lamp;
};

// The hall looks the same with one lamp and with three: a model's own lights and ambient stay out of the
// scene, which only the environment lights.
TEST_F(HallEditor, TheHallsLightDoesNotDependOnItsItems)
{
    look(false);
    const double empty = meanBrightness();
    EXPECT_GT(empty, 20.0) << "the hall's own light shows the floor";
    EXPECT_LT(empty, 200.0);

    addLamp("Lamp 1");
    look(false);
    const double one = meanBrightness();
    addLamp("Lamp 2");
    addLamp("Lamp 3");
    look(false);
    const double three = meanBrightness();
    EXPECT_NEAR(one, empty, 1.0);
    EXPECT_NEAR(three, one, 1.0);
    takeScreenshot("hall-three-lamps", frame);
}

/// A rest side chosen for the lamp floating at a height.
struct FallCase
{
    std::string name;
    int side;
    float height; ///< of the lamp's node above the floor
};

std::ostream& operator<<(std::ostream& out, const FallCase& c)
{
    return out << c.name;
}

class HallFall : public HallEditor, public ::testing::WithParamInterface<FallCase>
{
};

/// Where the item's meshes reach in the world.
Ogre::AxisAlignedBox worldBounds(Item& item)
{
    item.getNode()->getCreator()->getRootSceneNode()->_update(true, false);
    Ogre::AxisAlignedBox box;
    for (Ogre::Entity* entity : item.getEntities())
        box.merge(entity->getWorldBoundingBox(true));
    return box;
}

// Chosen on the Items page, a side turns the lamp and lets it fall onto the floor below it: it ends lower
// than it started, that side on the floor and below the ceiling, and the view stays where it was all along.
TEST_P(HallFall, ARestSideLandsTheItemOnTheFloorBelow)
{
    const FallCase& c = GetParam();
    Item* item = addLamp("Lamp");
    ASSERT_NE(item, nullptr);
    const Ogre::Vector3 start(0.5f, c.height, -2.0f);
    item->getNode()->setPosition(start);
    item->getNode()->setOrientation(Ogre::Quaternion::IDENTITY);
    item->updateCollision();
    const Ogre::Vector3 eye = getAvatarPosition();
    const Ogre::Quaternion view = getViewOrientation();

    frame->m_listItems->SetStringSelection("Lamp");
    frame->m_choiceRestSide->SetSelection(c.side);
    wxCommandEvent choice(wxEVT_CHOICE, WxQEMCMS::IdRestSide);
    frame->m_choiceRestSide->ProcessWindowEvent(choice);
    ASSERT_NE(qem::runtime().editing.fallingAnimation, nullptr) << "the floor is below the lamp";
    // Frames as the view draws them (which is when the view would follow anything it tracks), a quarter
    // of a second each.
    for (int step = 0; step < 13; ++step) {
        updateFallingAnimation(250);
        frame->renderView->renderFrame();
        qem::test::expectVectorNear(getAvatarPosition(), eye, 1e-5f);
        EXPECT_TRUE(getViewOrientation().equals(view, Ogre::Radian(1e-5f))) << "step " << step;
    }
    ASSERT_EQ(qem::runtime().editing.fallingAnimation, nullptr);

    EXPECT_EQ(item->restSide, c.side);
    const Ogre::AxisAlignedBox bounds = worldBounds(*item);
    EXPECT_NEAR(bounds.getMinimum().y, 0.0f, 0.002f) << "the side stands on the floor";
    EXPECT_LT(bounds.getMaximum().y, kCeiling);
    EXPECT_LE(item->getNode()->getPosition().y, start.y);
    qem::test::expectVectorNear(item->getNode()->getOrientation() * qem::restAxis(c.side),
                                Ogre::Vector3::UNIT_Y, 1e-4f);
    qem::test::expectVectorNear(item->surfaceNormal, Ogre::Vector3::UNIT_Y, 1e-4f);
    EXPECT_NEAR(item->contactPoint.y, 0.0f, 1e-4f);
    EXPECT_TRUE(frame->m_buttonUndo->IsEnabled());
    takeScreenshot("hall-fall-" + c.name, frame);
}

const FallCase fallCases[] = {
    {"Bottom", qem::RestBottom, 0.25f}, {"Top", qem::RestTop, 1.0f},     {"Left", qem::RestLeft, 1.0f},
    {"Right", qem::RestRight, 1.0f},    {"Front", qem::RestFront, 1.0f}, {"Back", qem::RestBack, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Table, HallFall, ::testing::ValuesIn(fallCases), qem::test::CaseName());

/// The static scene in an open form, as the author picks it for the hall's COLLADA environment.
struct StaticSceneCase
{
    std::string name;
    std::string choice;
    std::vector<std::string> files;
};

std::ostream& operator<<(std::ostream& out, const StaticSceneCase& c)
{
    return out << c.name;
}

class HallStaticScene : public HallEditor, public ::testing::WithParamInterface<StaticSceneCase>
{
};

// The export asks for the form, naming the environment's own, writes the scene with the lamp in it, says
// so, and an independent reader reads what it wrote cleanly.
TEST_P(HallStaticScene, IsWrittenInTheFormChosen)
{
    const StaticSceneCase& c = GetParam();
    ASSERT_NE(addLamp("Lamp"), nullptr);
    const fs::path destination = temp / "out";
    fs::create_directories(destination);
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::folder(destination), DialogAnswer::choice(c.choice).titled("Export"),
        DialogAnswer::ok().titled("Export")});
    wxCommandEvent command(wxEVT_MENU, WxQEMCMS::IdExportStaticScene);
    frame->ProcessWindowEvent(command);
    ASSERT_EQ(dialogs->shown().size(), 3u);
    const qem::test::ShownDialog& choice = dialogs->shown()[1];
    EXPECT_EQ(choice.kind, "choice");
    EXPECT_NE(choice.text.find("(DAE)"), std::string::npos) << choice.text;
    EXPECT_EQ(choice.choices, (std::vector<std::string>{"VRML 97", "X3D"}));
    EXPECT_EQ(dialogs->shown()[2].kind, "message");
    EXPECT_NE(dialogs->shown()[2].text.find("exported"), std::string::npos) << dialogs->shown()[2].text;
    for (const std::string& file : c.files)
        EXPECT_TRUE(fs::is_regular_file(destination / file)) << file;
    if (!qem::test::haveReader())
        GTEST_FAIL() << "tovrmlx3d is not installed: run scripts/setup.sh (package view3dscene)";
    qem::test::expectReaderAccepts(destination);
}

const StaticSceneCase staticSceneCases[] = {
    {"VRML97", "VRML 97", {"Hall.wrl", "Environment.wrl", "Lamp.wrl"}},
    {"X3D", "X3D", {"Hall.x3d"}},
};
INSTANTIATE_TEST_SUITE_P(Table, HallStaticScene, ::testing::ValuesIn(staticSceneCases),
                         qem::test::CaseName());

} // namespace
