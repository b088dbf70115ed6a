// The editor's Items page and item context menu on a copy of the sample exhibition, under the virtual X
// server: adding, refusing, cloning, renaming, hiding and removing items, the manipulation modes with their
// buttons and cursors, the context menu through its stand-in popup, the pointer at a drag's start and undo.

#include "CaseNames.h"
#include "Cursors.h"
#include "EditorTest.h"
#include "Exhibition.h"
#include "LoaderTestSupport.h"
#include "Manipulation.h"
#include "MgrIntersectionTest.h"
#include "Picking.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "StopInstance.h"
#include "Stops.h"

#include "Action.h"
#include "Behavior.h"
#include "Condition.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::EditorTest;
using qem::test::ScriptedDialogs;
using qem::test::tick;

const std::string kUnique =
    "The name of the item has to be unique into the virtual exhibition. Please insert an unique name.";

class ItemsPage : public EditorTest
{
protected:
    /// The editor on a copy of the sample, the Items page shown.
    void SetUp() override
    {
        EditorTest::SetUp();
        document = openCopyOfSample();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->exhibition, nullptr);
        dialogs = std::make_unique<ScriptedDialogs>();
    }

    Exhibition& show() { return *frame->exhibition; }

    /// Selects the item in the page's list as the author does.
    void select(const std::string& name)
    {
        const int index = frame->m_listItems->FindString(name, true);
        ASSERT_NE(index, wxNOT_FOUND) << name;
        frame->m_listItems->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, frame->m_listItems->GetId());
        event.SetInt(index);
        frame->m_listItems->ProcessWindowEvent(event);
    }

    void click(wxWindow* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }

    /// Answers the next dialogs.
    void answer(std::initializer_list<DialogAnswer> answers)
    {
        for (const DialogAnswer& a : answers)
            dialogs->answer(DialogAnswer(a));
    }

    /// A transition from one stop of the tour to another whose action is `action`.
    void addTourAction(const std::string& tour, const std::string& from, const std::string& to,
                       const std::string& action)
    {
        Tour* found = show().findTour(tour);
        found->findInstance(from)->addTransition(Condition::fromString("1#3.0"), Action::fromString(action),
                                                 found->findInstance(to));
    }

    /// A behaviour of the stop's own.
    void addStopBehaviour(const std::string& stop, const std::string& condition, const std::string& action)
    {
        show().findStop(stop)->getBehaviors().add(
            std::make_unique<Behavior>(Condition::fromString(condition), Action::fromString(action)));
    }

    /// Lets the item come to rest on its bottom, on the floor below it.
    Item* restOnFloor(const std::string& name)
    {
        Item* item = show().findItem(name);
        setItemRestSide(item, qem::RestBottom);
        updateFallingAnimation(4000);
        EXPECT_EQ(item->restSide, qem::RestBottom) << name;
        return item;
    }

    fs::path document;
};

// "Poster" from a picture is added and selected; a second "Poster" is refused with the message, and "Poster
// 2" then accepted. The file's name is offered first.
TEST_F(ItemsPage, AddRefusesANameInUseAndAsksAgain)
{
    const fs::path picture = temp / "pictures" / "Poster.png";
    qem::test::writePicture(picture, 64, 48, [](unsigned x, unsigned) {
        return x < 32 ? Ogre::ColourValue(0.8f, 0.2f, 0.2f) : Ogre::ColourValue(0.2f, 0.2f, 0.8f);
    });
    answer({DialogAnswer::file(picture).titled("Select the Item file"), DialogAnswer::text("Poster")});
    click(frame->m_buttonAddItem);
    ASSERT_NE(show().findItem("Poster"), nullptr);
    EXPECT_EQ(frame->m_listItems->GetStringSelection(), "Poster");
    EXPECT_TRUE(frame->m_buttonRemoveItem->IsEnabled());
    EXPECT_TRUE(frame->m_sizerItemProperties->GetStaticBox()->IsShown());
    EXPECT_TRUE(frame->m_bitmapItem->GetBitmap().IsOk());

    dialogs = std::make_unique<ScriptedDialogs>();
    answer({DialogAnswer::file(picture), DialogAnswer::text("Poster"), DialogAnswer::ok().titled("Item name"),
            DialogAnswer::text("Poster 2")});
    click(frame->m_buttonAddItem);
    EXPECT_EQ(shownDialogs(), (std::vector<std::string>{"file", "text", "Item name: " + kUnique, "text"}));
    EXPECT_NE(show().findItem("Poster 2"), nullptr);
    EXPECT_EQ(show().getItems().getItems().size(), 8u);
    EXPECT_EQ(frame->m_listItems->GetStringSelection(), "Poster 2");
    takeScreenshot("added", frame);

    // The name offered is one no item has: taken as it stands, it is not refused.
    dialogs = std::make_unique<ScriptedDialogs>();
    answer({DialogAnswer::file(picture), DialogAnswer::ok().titled("Item")});
    click(frame->m_buttonAddItem);
    EXPECT_EQ(shownDialogs(), (std::vector<std::string>{"file", "text"}));
    EXPECT_NE(show().findItem("Poster 3"), nullptr);
    EXPECT_EQ(frame->m_listItems->GetStringSelection(), "Poster 3");
}

// A COLLADA model whose node places it away from its origin, as exported models often are, gets a thumbnail
// that shows it: on the Items page and in its file.
TEST_F(ItemsPage, AModelPlacedAwayFromItsOriginGetsAThumbnailThatShowsIt)
{
    // Alone in its folder: an import copies the model's whole folder.
    const fs::path model = temp / "models" / "far-box.dae";
    fs::create_directories(model.parent_path());
    fs::copy_file(qem::test::fixturesDir() / "editor" / "far-box.dae", model);
    answer({DialogAnswer::file(model), DialogAnswer::text("Far box")});
    click(frame->m_buttonAddItem);
    Item* added = show().findItem("Far box");
    ASSERT_NE(added, nullptr);

    const wxBitmap shown = frame->m_bitmapItem->GetBitmap();
    ASSERT_TRUE(shown.IsOk());
    EXPECT_FALSE(qem::test::isOneColour(shown.ConvertToImage()));
    wxImage written;
    ASSERT_TRUE(written.LoadFile(added->getFolderPath(show().getFolder()) + "screen.png", wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(qem::test::isOneColour(written));
    takeScreenshot("far-box", frame);
}

/// Names that cannot be an item's and what each is refused with, before it is asked again: an empty name as
/// empty, one the model's name check refuses with why, one another item has as taken.
std::string invalidName(const std::string& name)
{
    return "\"" + name +
           "\" cannot be a name: a name must not be empty, \".\" or \"..\", and must not hold \"/\", "
           "\"\\\" or \"#\".";
}

const std::pair<std::string, std::string> kRefusedItemNames[] = {
    {"", "A name cannot be empty: please insert one."},
    {".", invalidName(".")},
    {"..", invalidName("..")},
    {"a/b", invalidName("a/b")},
    {"a\\b", invalidName("a\\b")},
    {"a#b", invalidName("a#b")},
    {"Vase", kUnique}};

struct NameCommand
{
    std::string name;
    int id;
    bool choosesFile;
};

std::ostream& operator<<(std::ostream& out, const NameCommand& c)
{
    return out << c.name;
}

class RefusedItemNames : public ItemsPage, public ::testing::WithParamInterface<NameCommand>
{
};

// Add, Clone and Rename refuse every such name, saying why, and ask again; cancelling changes nothing.
TEST_P(RefusedItemNames, AreAskedForAgain)
{
    const NameCommand& c = GetParam();
    select("Column");
    const fs::path picture = temp / "Poster.png";
    qem::test::writePicture(picture, 16, 16, [](unsigned, unsigned) { return Ogre::ColourValue::White; });
    if (c.choosesFile)
        answer({DialogAnswer::file(picture)});
    std::vector<std::string> expected =
        c.choosesFile ? std::vector<std::string>{"file"} : std::vector<std::string>{};
    for (const auto& [name, refusal] : kRefusedItemNames) {
        answer({DialogAnswer::text(name), DialogAnswer::ok().titled("Item name")});
        expected.insert(expected.end(), {"text", "Item name: " + refusal});
    }
    answer({DialogAnswer::cancel()});
    expected.push_back("text");
    wxCommandEvent command(wxEVT_BUTTON, c.id);
    frame->FindWindow(c.id)->ProcessWindowEvent(command);
    EXPECT_EQ(shownDialogs(), expected);
    EXPECT_EQ(show().getItems().getNames(),
              (std::vector<std::string>{"Vase", "Column", "Bust", "Lamp", "Sunset", "Waves"}));
    EXPECT_EQ(show().getItems().getItems().size(), 6u);
}

const NameCommand nameCommands[] = {
    {"Add", WxQEMCMS::IdAddItem, true},
    {"Clone", WxQEMCMS::IdCloneItem, false},
    {"Rename", WxQEMCMS::IdRenameItem, false},
};
INSTANTIATE_TEST_SUITE_P(Table, RefusedItemNames, ::testing::ValuesIn(nameCommands), qem::test::CaseName());

// A clone, offered its source's name numbered as no item is named, comes to rest on the side its source rests
// on.
TEST_F(ItemsPage, CloneKeepsTheRestSide)
{
    Item* source = restOnFloor("Vase");
    select("Vase");
    answer({DialogAnswer::text("Vase").titled("Item"), DialogAnswer::ok().titled("Item name"),
            DialogAnswer::ok().titled("Item")});
    click(frame->m_buttonCloneItem);
    Item* clone = show().findItem("Vase 2");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(frame->m_listItems->GetStringSelection(), "Vase 2");
    EXPECT_EQ(frame->m_choiceRestSide->GetSelection(), source->restSide);
    updateFallingAnimation(4000);
    EXPECT_EQ(clone->restSide, source->restSide);
    EXPECT_TRUE(fs::is_directory(document.parent_path() / "Vase 2"));
}

// Renaming rewrites every condition and action that names the item, in the tours and in the stops'
// behaviours, and the document keeps the new names through a save and a load; the item's folder keeps its
// name.
TEST_F(ItemsPage, RenameCarriesTheNameIntoToursAndBehavioursThroughASave)
{
    addTourAction("Sculptures", "Hall", "Sculptures", "1#Lamp");
    addStopBehaviour("Lamp Corner", "2#Lamp", "4#Lamp");
    addStopBehaviour("Lamp Corner", "3#Lamp#1.0", "3#Lamp");
    select("Lamp");
    answer({DialogAnswer::text("Brass Lamp").titled("Item")});
    click(frame->m_buttonRenameItem);
    EXPECT_EQ(frame->m_listItems->GetStringSelection(), "Brass Lamp");
    ASSERT_NE(show().findItem("Brass Lamp"), nullptr);
    // A transition's own action on an item (the document keeps transitions that lead to a stop only).
    EXPECT_EQ(show().findTour("Sculptures")->findInstance("Hall")->getTransitions().at(1).action->encode(),
              "1#Brass Lamp");

    wxCommandEvent save(wxEVT_MENU, WxQEMCMS::IdSaveExhibition);
    frame->ProcessWindowEvent(save);
    frame->loadExhibition(document.string());
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_NE(show().findItem("Brass Lamp"), nullptr);
    EXPECT_TRUE(fs::is_directory(document.parent_path() / "Lamp"));

    const Tour* tour = show().findTour("Sculptures");
    EXPECT_EQ(tour->findInstance("Lamp Corner")->getEntry()->encode(), "3#Brass Lamp#2.0");
    std::vector<std::string> behaviours;
    const BehaviorList& list = show().findStop("Lamp Corner")->getBehaviors();
    for (std::size_t i = 0; i < list.size(); ++i)
        behaviours.push_back(list.at(i).condition->encode() + " -> " + list.at(i).action->encode());
    EXPECT_EQ(behaviours,
              (std::vector<std::string>{"2#Brass Lamp -> 4#Brass Lamp", "3#Brass Lamp#1.0 -> 3#Brass Lamp"}));
}

// A hidden item leaves the collision world: a ray through it passes; shown again, the ray meets it.
TEST_F(ItemsPage, HiddenItemsLetRaysThrough)
{
    Item* column = show().findItem("Column");
    ASSERT_NE(column, nullptr);
    const Ogre::Vector3 centre = column->getNode()->_getDerivedPosition() + Ogre::Vector3(0, 0.5f, 0);
    const Ogre::Vector3 from = centre + Ogre::Vector3(0, 0, -1.2f);
    const auto meetsColumn = [&] {
        const ClosestRayCastHit hit =
            MgrIntersectionTest::RayCheck(from, centre + Ogre::Vector3(0, 0, 0.05f));
        const auto& entities = column->getEntities();
        return hit.hit && std::find(entities.begin(), entities.end(), hit.entity) != entities.end();
    };
    ASSERT_TRUE(meetsColumn());
    select("Column");
    tick(frame->m_checkHideItem, true);
    EXPECT_TRUE(column->isHidden());
    EXPECT_FALSE(meetsColumn());
    tick(frame->m_checkHideItem, false);
    EXPECT_FALSE(column->isHidden());
    EXPECT_TRUE(meetsColumn());
}

struct RemoveCase
{
    std::string name;
    std::string item;
    std::string message; ///< the refusal; empty when the item goes
};

std::ostream& operator<<(std::ostream& out, const RemoveCase& c)
{
    return out << c.name;
}

class RemoveItem : public ItemsPage, public ::testing::WithParamInterface<RemoveCase>
{
};

// An item a tour condition or a tour action names stays, with the refusal, and the document is not saved; one
// named only in a stop's own behaviours goes with its folder, and the document is saved at once.
TEST_P(RemoveItem, IsRefusedOnlyForTourReferences)
{
    const RemoveCase& c = GetParam();
    addTourAction("Pictures", "Doorway", "Pictures", "3#Column");
    addStopBehaviour("Sculptures", "2#Vase", "1#Vase");
    fs::remove(document);
    select(c.item);
    answer({DialogAnswer::yes().titled("Item")});
    if (!c.message.empty())
        answer({DialogAnswer::ok().titled("Remove Item")});
    click(frame->m_buttonRemoveItem);
    ASSERT_GE(dialogs->shown().size(), 1u);
    EXPECT_EQ(dialogs->shown()[0].text, "Do you really want to remove the item '" + c.item + "'?");
    if (c.message.empty()) {
        EXPECT_EQ(show().findItem(c.item), nullptr);
        EXPECT_FALSE(fs::exists(document.parent_path() / c.item));
        EXPECT_TRUE(fs::exists(document));
        EXPECT_EQ(frame->m_listItems->FindString(c.item, true), wxNOT_FOUND);
    } else {
        ASSERT_EQ(dialogs->shown().size(), 2u);
        EXPECT_EQ(dialogs->shown()[1].text, c.message);
        EXPECT_NE(show().findItem(c.item), nullptr);
        EXPECT_FALSE(fs::exists(document));
    }
}

const RemoveCase removeCases[] = {
    {"named in a tour condition", "Bust",
     "It is not possible to remove the item 'Bust' since it is used in one or more tour conditions."},
    {"named in a tour action", "Column",
     "It is not possible to remove the item 'Column' since it is used in one or more tour actions."},
    {"named in a stop's behaviours", "Vase", ""},
};
INSTANTIATE_TEST_SUITE_P(Table, RemoveItem, ::testing::ValuesIn(removeCases), qem::test::CaseName());

// Each mode button makes its mode, gets the highlight colour while the others lose it, and gives the 3-D view
// the mode's cursor.
TEST_F(ItemsPage, ModeButtonsShowTheModeAndItsCursor)
{
    struct Mode
    {
        wxBitmapButton* button;
        int mode;
        const wxCursor& cursor;
    };
    const Mode modes[] = {{frame->m_buttonMove, 1, qem::moveCursor()},
                          {frame->m_buttonRotate, 3, qem::rotateCursor()},
                          {frame->m_buttonResize, 2, qem::scaleCursor()},
                          {frame->m_buttonSelect, 0, qem::standardCursor()}};
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.mode);
        click(mode.button);
        EXPECT_EQ(qem::runtime().editing.manipulationMode, mode.mode);
        EXPECT_TRUE(frame->renderView->GetCursor().IsSameAs(mode.cursor));
        for (const Mode& other : modes)
            EXPECT_EQ(other.button->GetBackgroundColour() == highlight, &other == &mode) << other.mode;
    }
    for (const wxCursor* cursor : {&qem::moveCursor(), &qem::rotateCursor(), &qem::scaleCursor()})
        EXPECT_TRUE(cursor->IsOk());
}

// "Rotate" chosen from the context menu makes mode 3 and brings the pointer back to where the menu opened;
// a menu closed without a choice leaves no pending position, so the rest-side choice then speaks for itself.
TEST_F(ItemsPage, ContextMenuCommandsPutThePointerBack)
{
    select("Vase");
    ASSERT_EQ(qem::runtime().editing.editMode, 1);
    wxPoint menuAt;
    int choose = WxQEMCMS::IdRotateMode;
    frame->popupItemMenu = [&](wxMenu& menu) {
        menuAt = frame->ClientToScreen(wxPoint(frame->menuX, frame->menuY));
        EXPECT_TRUE(menu.IsChecked(WxQEMCMS::IdSelectMode));
        // The user moves to the menu and chooses, as the toolkit's popup would report it.
        frame->WarpPointer(frame->menuX + 60, frame->menuY + 80);
        if (choose < 0)
            return;
        wxMenuItem* item = menu.FindItem(choose);
        item->Check(true);
        wxCommandEvent event(wxEVT_MENU, choose);
        event.SetInt(1);
        frame->ProcessWindowEvent(event);
    };
    frame->renderView->WarpPointer(100, 120);
    qem::test::pumpEvents(50);
    frame->showItemMenu(100, 120);
    qem::test::pumpEvents(50);
    EXPECT_EQ(qem::runtime().editing.manipulationMode, 3);
    EXPECT_EQ(frame->m_buttonRotate->GetBackgroundColour(),
              wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    EXPECT_TRUE(frame->renderView->GetCursor().IsSameAs(qem::rotateCursor()));
    EXPECT_EQ(menuAt, frame->renderView->ClientToScreen(wxPoint(100, 120)));
    EXPECT_EQ(wxGetMousePosition(), menuAt);
    EXPECT_EQ(frame->menuX, -1);

    choose = -1;
    frame->showItemMenu(100, 120);
    EXPECT_EQ(frame->menuX, -1);
    EXPECT_EQ(frame->menuY, -1);
    Item* vase = show().findItem("Vase");
    const int side = vase->restSide;
    frame->m_choiceRestSide->SetSelection(side);
    wxCommandEvent choice(wxEVT_CHOICE, WxQEMCMS::IdRestSide);
    frame->m_choiceRestSide->ProcessWindowEvent(choice);
    EXPECT_EQ(vase->restSide, side);

    // Off the Items page no menu opens.
    choose = WxQEMCMS::IdMoveMode;
    frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
    frame->showItemMenu(100, 120);
    EXPECT_EQ(qem::runtime().editing.manipulationMode, 3);
}

// At a drag's start the pointer goes to the item's grip: to its contact point when it rests on a side, to its
// node in move mode when it rests on none, and nowhere in the other modes.
TEST_F(ItemsPage, DragStartsMoveThePointerToTheGrip)
{
    Item* vase = restOnFloor("Vase");
    select("Vase");
    Ogre::Camera* camera = getViewCamera(false);
    const auto pointerAfterWarp = [&]() {
        frame->renderView->WarpPointer(5, 5);
        qem::test::pumpEvents(30);
        frame->warpPointerToItem(camera);
        qem::test::pumpEvents(30);
        return frame->renderView->ScreenToClient(wxGetMousePosition());
    };
    const auto expected = [&](const Ogre::Vector3& grip) {
        const Ogre::Vector2 at = projectToViewport(grip, camera);
        const wxSize size = frame->renderView->GetClientSize();
        return wxPoint(int(float(size.x) * at.x), int(float(size.y) * at.y));
    };
    ASSERT_TRUE(qem::hasRestSide(vase->restSide));
    qem::runtime().editing.manipulationMode = 3;
    EXPECT_EQ(pointerAfterWarp(), expected(vase->contactPoint));

    vase->restSide = qem::RestNone;
    EXPECT_EQ(pointerAfterWarp(), wxPoint(5, 5));
    qem::runtime().editing.manipulationMode = 2;
    EXPECT_EQ(pointerAfterWarp(), wxPoint(5, 5));
    qem::runtime().editing.manipulationMode = 1;
    EXPECT_EQ(pointerAfterWarp(), expected(vase->getNode()->_getDerivedPosition()));
}

// A drag in move mode through the runtime, then Undo: the item stands where it stood and is selected again.
TEST_F(ItemsPage, UndoAfterADragRestoresAndSelectsTheItem)
{
    Item* vase = show().findItem("Vase");
    click(frame->m_buttonMove);
    Ogre::Camera* camera = getViewCamera(false);
    const Ogre::Vector2 at = projectToViewport(vase->getNode()->_getDerivedPosition(), camera);
    const Ogre::Vector3 before = vase->getNode()->_getDerivedPosition();
    reportHover(at.x, at.y);
    ASSERT_EQ(qem::runtime().editing.highlightedItem, vase);
    ASSERT_TRUE(leftPress(at.x, at.y));
    dragStep(at.x + 0.05, at.y);
    dragStep(at.x + 0.1, at.y + 0.02);
    leftRelease(at.x + 0.1, at.y + 0.02);
    ASSERT_GT(vase->getNode()->_getDerivedPosition().distance(before), 0.05f);
    EXPECT_TRUE(frame->m_buttonUndo->IsEnabled());

    frame->m_listItems->SetSelection(wxNOT_FOUND);
    click(frame->m_buttonUndo);
    EXPECT_LT(vase->getNode()->_getDerivedPosition().distance(before), 0.001f);
    EXPECT_EQ(frame->m_listItems->GetStringSelection(), "Vase");
    EXPECT_EQ(qem::runtime().editing.highlightedItem, vase);
    EXPECT_TRUE(frame->m_buttonRedo->IsEnabled());
}

// Without items the commands that need one are off and the properties are hidden.
TEST_F(ItemsPage, NoSelectionLeavesTheItemCommandsOff)
{
    frame->m_listItems->SetSelection(wxNOT_FOUND);
    wxCommandEvent event(wxEVT_LISTBOX, frame->m_listItems->GetId());
    frame->m_listItems->ProcessWindowEvent(event);
    EXPECT_FALSE(frame->m_buttonRemoveItem->IsEnabled());
    EXPECT_FALSE(frame->m_buttonCloneItem->IsEnabled());
    EXPECT_FALSE(frame->m_buttonRenameItem->IsEnabled());
    EXPECT_FALSE(frame->m_sizerItemProperties->GetStaticBox()->IsShown());
    EXPECT_EQ(qem::runtime().editing.highlightedItem, nullptr);
}

} // namespace
