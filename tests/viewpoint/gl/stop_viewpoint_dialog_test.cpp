// The stop-viewpoint dialog on the fixture exhibition: the problem it writes from the zone and the items
// included, what it restores when opened again, the state of its buttons, and what it frees.

#include "CaseNames.h"
#include "ScriptedEngine.h"
#include "ViewpointScene.h"

#include "DialogVOI.h"
#include "PanelComputation.h"

#include "Exhibition.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include "EngineOwnership.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <gmock/gmock.h>

#include <gtk/gtk.h>

#include <cmath>
#include <functional>

namespace {

using qem::test::click;
using qem::test::doubleClick;
using qem::test::entries;
using qem::test::labels;
using qem::test::listEvent;
using qem::test::select;
using qem::test::ViewpointSceneTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A constraint as the tests compare it: its id, kind, weight, values and the item its target shows.
struct ConstraintRow
{
    std::string id;
    std::string kind;
    float weight;
    float desired;
    float minimum;
    float maximum;
    std::string item;
};

class StopViewpointDialog : public ViewpointSceneTest
{
protected:
    /// The problem's constraints in id order.
    std::vector<ConstraintRow> rows(ZOVProblem& problem) const
    {
        std::vector<ConstraintRow> result;
        for (const auto& [id, constraint] : problem.constraints) {
            std::string shown = "?";
            const std::vector<ZOVTarget*> targets = constraint->getTargets();
            for (const char* name : {"A", "B", "C", "D"})
                if (!targets.empty() && !item(name).getEntities().empty() &&
                    targets.front()->entity == item(name).getEntities().front())
                    shown = name;
            result.push_back({id, constraint->getStringConstraintType(), constraint->weight,
                              constraint->desiredValue, constraint->minValue, constraint->maxValue, shown});
        }
        return result;
    }

    static void expectRows(const std::vector<ConstraintRow>& actual,
                           const std::vector<ConstraintRow>& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].id);
            EXPECT_EQ(actual[i].id, expected[i].id);
            EXPECT_EQ(actual[i].kind, expected[i].kind);
            EXPECT_FLOAT_EQ(actual[i].weight, expected[i].weight);
            EXPECT_FLOAT_EQ(actual[i].desired, expected[i].desired);
            EXPECT_FLOAT_EQ(actual[i].minimum, expected[i].minimum);
            EXPECT_FLOAT_EQ(actual[i].maximum, expected[i].maximum);
            EXPECT_EQ(actual[i].item, expected[i].item);
        }
    }

    /// The four constraints the dialog makes for `item` (a model of one entity) at `place` with weight n, in
    /// id order among themselves. The distance that frames the items together is the problem's own (see
    /// IncludingAllGivesEachItemFourConstraintsWeightedByItsPlace).
    static std::vector<ConstraintRow> itemRows(const std::string& item, int place, float n,
                                               const ZOVProblem& problem)
    {
        const std::string k = std::to_string(place);
        const ZOVConstraint& distance = *problem.constraints.at("Distance " + k);
        return {{"Distance " + k, "DistanceToCamera", n, distance.desiredValue, distance.minValue,
                 distance.maxValue, item},
                {"InView " + k, "InViewVolume", 2 * n, 1, 0, 1, item},
                {"Occlusion " + k, "Occlusion", 3 * n, 0, 0, 0.1f, item},
                {"Orientation " + k, "Orientation", n / 5, 0, 0, float(M_PI / 2), item}};
    }

    /// Rows of several items merged in id order.
    static std::vector<ConstraintRow> sorted(std::vector<ConstraintRow> all)
    {
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        return all;
    }

    static std::vector<ConstraintRow> join(std::initializer_list<std::vector<ConstraintRow>> parts)
    {
        std::vector<ConstraintRow> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return sorted(all);
    }

    /// Chooses a zone as the author does, by its thumbnail.
    static void chooseZone(DialogVOI& dialog, int zone)
    {
        listEvent(dialog.m_listCtrlZones, wxEVT_LIST_ITEM_SELECTED, zone);
    }

    Ogre::AxisAlignedBox itemBox(const std::string& name) const
    {
        return getNodeBoundingBox(item(name).getNode());
    }
};

TEST_F(StopViewpointDialog, IncludingAllGivesEachItemFourConstraintsWeightedByItsPlace)
{
    auto dialog = openDialog();
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), ElementsAre("A", "B", "C")) << "D has no model";
    select(dialog->m_listBoxAvailable, 0);
    click(dialog->m_buttonInclude);
    const float alone = hallProblem()->constraints.at("Distance 0")->desiredValue;
    click(dialog->m_buttonIncludeAll);
    EXPECT_THAT(entries(dialog->m_listBoxIncluded), ElementsAre("A", "B", "C"));
    EXPECT_THAT(labels(dialog->m_listCtrlIncluded), ElementsAre("A", "B", "C"));
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), IsEmpty());
    EXPECT_EQ(dialog->m_listCtrlAvailable->GetItemCount(), 0);
    expectRows(rows(*hallProblem()),
               join({itemRows("A", 0, 3, *hallProblem()), itemRows("B", 1, 2, *hallProblem()),
                     itemRows("C", 2, 1, *hallProblem())}));

    // One target per item, shared by its four constraints; the orientation is measured horizontally.
    ZOVProblem& problem = *hallProblem();
    for (const char* k : {"0", "1", "2"}) {
        const std::string n(k);
        ZOVTarget* target = problem.constraints.at("Occlusion " + n)->getTargets().at(0);
        for (const char* kind : {"InView ", "Distance ", "Orientation "})
            EXPECT_EQ(problem.constraints.at(kind + n)->getTargets(), std::vector<ZOVTarget*>{target});
        EXPECT_TRUE(
            static_cast<OrientationConstraint*>(problem.constraints.at("Orientation " + n))->horizontal);
    }
    EXPECT_NE(problem.constraints.at("Distance 0")->getTargets()[0],
              problem.constraints.at("Distance 1")->getTargets()[0]);
    // The camera stands back to frame the three where it framed A alone nearer; too near, where they would
    // fill the whole frame, and too far are out of range.
    for (const char* k : {"0", "1", "2"}) {
        const ZOVConstraint& distance = *problem.constraints.at(std::string("Distance ") + k);
        EXPECT_GT(distance.desiredValue, alone) << k;
        EXPECT_LT(distance.minValue, distance.desiredValue) << k;
        EXPECT_GT(distance.maxValue, distance.desiredValue) << k;
    }

    // C moved up takes the second place: its suffix and weights; B drops to the last.
    select(dialog->m_listBoxIncluded, 2);
    click(dialog->m_buttonMoveUp);
    EXPECT_THAT(entries(dialog->m_listBoxIncluded), ElementsAre("A", "C", "B"));
    EXPECT_THAT(labels(dialog->m_listCtrlIncluded), ElementsAre("A", "C", "B"));
    EXPECT_EQ(dialog->m_listBoxIncluded->GetSelection(), 1);
    EXPECT_EQ(dialog->m_listCtrlIncluded->GetItemText(1), "C");
    expectRows(rows(*hallProblem()),
               join({itemRows("A", 0, 3, *hallProblem()), itemRows("C", 1, 2, *hallProblem()),
                     itemRows("B", 2, 1, *hallProblem())}));
}

// A stop made before its exhibition had an environment keeps a problem that no zone ever bounded (its boxes
// empty). After the environment changes to one that lies elsewhere (here a box 40 m away, whose one cell
// holds none of the items), the dialog opens on the entire environment and offers every item, as it does on
// the document loaded again.
TEST_F(StopViewpointDialog, AfterAChangeOfEnvironmentAProblemNoZoneBoundedOffersEveryItem)
{
    const std::filesystem::path models = dir.path() / "models";
    std::filesystem::create_directories(models / "far");
    std::filesystem::copy_file(qem::test::fixturesDir() / "editor" / "far-box.dae",
                               models / "far" / "far.dae");
    ASSERT_TRUE(exhibition->changeEnvironment((models / "far" / "far.dae").string()));
    hallProblem()->positionBox->setNull();

    auto dialog = openDialog();
    EXPECT_EQ(dialog->m_choiceZone->GetCount(), 2u) << "the entire environment and its one cell";
    EXPECT_EQ(dialog->m_choiceZone->GetSelection(), 0);
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), ElementsAre("A", "B", "C"));
    EXPECT_THAT(labels(dialog->m_listCtrlAvailable), ElementsAre("A", "B", "C"));
}

TEST_F(StopViewpointDialog, IconViewsShowEachItemsOwnThumbnailFromOneImageList)
{
    auto dialog = openDialog();
    wxImageList* images = dialog->m_listCtrlAvailable->GetImageList(wxIMAGE_LIST_NORMAL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(dialog->m_listCtrlIncluded->GetImageList(wxIMAGE_LIST_NORMAL), images);
    EXPECT_EQ(images->GetImageCount(), 4) << "one image a item, D's too, so that places match the item list";
    click(dialog->m_buttonIncludeAll);
    select(dialog->m_listBoxIncluded, 0);
    click(dialog->m_buttonMoveDown);
    // B at the top shows B's picture, the second of the exhibition's items.
    wxListItem entry;
    entry.SetId(0);
    entry.SetMask(wxLIST_MASK_IMAGE | wxLIST_MASK_TEXT);
    ASSERT_TRUE(dialog->m_listCtrlIncluded->GetItem(entry));
    EXPECT_EQ(entry.GetText(), "B");
    EXPECT_EQ(entry.GetImage(), 1);
    EXPECT_EQ(dialog->itemIndex(&item("B")), 1);
    EXPECT_EQ(dialog->itemIndex(nullptr), -1);
}

// ---------------------------------------------------------------------------------------------------------
// The bounds of each zone, with no item and with all of them included.

struct BoundsCase
{
    const char* name;
    int zone;
    bool itemsOffered;
};

std::ostream& operator<<(std::ostream& out, const BoundsCase& c)
{
    return out << c.name;
}

class ZoneBounds : public StopViewpointDialog, public ::testing::WithParamInterface<BoundsCase>
{
};

TEST_P(ZoneBounds, PositionFromTheZoneAndLookAtFromTheItems)
{
    const BoundsCase& c = GetParam();
    ZOVProblem& problem = *hallProblem();
    problem.minFOVy = 0.5f;
    problem.maxFOVy = 1.25f;
    problem.minRoll = -0.3f;
    problem.maxRoll = 0.3f;
    auto dialog = openDialog();
    ASSERT_EQ(dialog->m_choiceZone->GetCount(), 3u);
    EXPECT_THAT(labels(dialog->m_listCtrlZones), ElementsAre("Entire Environment", "Room A", "Room B"));
    chooseZone(*dialog, c.zone);
    EXPECT_EQ(dialog->m_choiceZone->GetSelection(), c.zone);

    // The zone alone changes nothing, nor does a selection; the next change of the lists writes its bounds.
    if (c.itemsOffered) {
        EXPECT_THAT(entries(dialog->m_listBoxAvailable), ElementsAre("A", "B", "C"));
        const Ogre::AxisAlignedBox stored = *problem.positionBox;
        select(dialog->m_listBoxAvailable, 0);
        EXPECT_EQ(*problem.positionBox, stored);
        click(dialog->m_buttonInclude);
        click(dialog->m_buttonRemove);
    } else {
        EXPECT_THAT(entries(dialog->m_listBoxAvailable), IsEmpty());
        dialog->rebuildProblem();
    }

    Ogre::Vector3 minimum = dialog->getZoneBoxes()[std::size_t(c.zone)].getMinimum();
    Ogre::Vector3 maximum = dialog->getZoneBoxes()[std::size_t(c.zone)].getMaximum();
    if (c.zone == 0) {
        const Ogre::AxisAlignedBox environment = getNodeBoundingBox(exhibition->getEnvironment()->getNode());
        EXPECT_EQ(minimum, environment.getMinimum());
        EXPECT_EQ(maximum, environment.getMaximum());
    } else {
        // A slab at eye height over the cell's floor, 0.01 m thick.
        EXPECT_FLOAT_EQ(minimum.y, 0.0f);
        minimum.y = 1.7f;
        maximum.y = 1.7f + 0.01f;
    }
    const auto expectBox = [](const Ogre::AxisAlignedBox* box, const Ogre::Vector3& lo,
                              const Ogre::Vector3& hi) {
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(box->getMinimum()[i], lo[i]) << "axis " << i;
            EXPECT_FLOAT_EQ(box->getMaximum()[i], hi[i]) << "axis " << i;
        }
    };
    expectBox(problem.positionBox, minimum, maximum);
    if (c.zone == 1) {
        EXPECT_FLOAT_EQ(problem.positionBox->getMinimum().x, 0.0f);
        EXPECT_FLOAT_EQ(problem.positionBox->getMaximum().x, 6.0f);
        EXPECT_FLOAT_EQ(problem.positionBox->getMinimum().y, 1.7f);
        EXPECT_FLOAT_EQ(problem.positionBox->getMaximum().y, 1.71f);
        EXPECT_FLOAT_EQ(problem.positionBox->getMaximum().z, 4.0f);
    }
    EXPECT_NE(problem.lookAtBox, problem.positionBox) << "a box of its own";
    expectBox(problem.lookAtBox, minimum, maximum);
    EXPECT_EQ(problem.minRoll, 0.0f);
    EXPECT_EQ(problem.maxRoll, 0.0f);
    EXPECT_EQ(problem.minFOVy, 0.5f);
    EXPECT_EQ(problem.maxFOVy, 1.25f);

    if (c.itemsOffered) {
        click(dialog->m_buttonIncludeAll);
        Ogre::AxisAlignedBox items = itemBox("A");
        items.merge(itemBox("B"));
        items.merge(itemBox("C"));
        // The middle of the items, a quarter of their size.
        const Ogre::Vector3 quarter = items.getHalfSize() / 4.0f;
        expectBox(problem.lookAtBox, items.getCenter() - quarter, items.getCenter() + quarter);
        expectBox(problem.positionBox, minimum, maximum);
    }
}

const BoundsCase boundsCases[] = {
    {"EntireEnvironment", 0, true},
    {"RoomA", 1, true},
    {"RoomBHoldsNoItem", 2, false},
};

INSTANTIATE_TEST_SUITE_P(Table, ZoneBounds, ::testing::ValuesIn(boundsCases), qem::test::CaseName());

// ---------------------------------------------------------------------------------------------------------
// What opening the dialog again restores.

TEST_F(StopViewpointDialog, ReopeningRestoresTheZoneAndTheOrderAndRebuildsTheSameConstraints)
{
    std::vector<ConstraintRow> before;
    Ogre::AxisAlignedBox position, lookAt;
    {
        auto dialog = openDialog();
        chooseZone(*dialog, 1);
        for (const char* name : {"C", "A", "B"}) {
            select(dialog->m_listBoxAvailable, dialog->m_listBoxAvailable->FindString(name));
            click(dialog->m_buttonInclude);
        }
        before = rows(*hallProblem());
        position = *hallProblem()->positionBox;
        lookAt = *hallProblem()->lookAtBox;
    }
    auto dialog = openDialog();
    EXPECT_EQ(dialog->m_choiceZone->GetSelection(), 1) << "Room A holds the stored position box";
    EXPECT_THAT(entries(dialog->m_listBoxIncluded), ElementsAre("C", "A", "B"));
    EXPECT_THAT(labels(dialog->m_listCtrlIncluded), ElementsAre("C", "A", "B"));
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), IsEmpty());
    EXPECT_EQ(dialog->m_listBoxIncluded->GetSelection(), wxNOT_FOUND);
    expectRows(rows(*hallProblem()), before);
    EXPECT_EQ(*hallProblem()->positionBox, position);
    EXPECT_EQ(*hallProblem()->lookAtBox, lookAt);
    EXPECT_TRUE(dialog->getPanel()->m_buttonFindBestCamera->IsEnabled());
}

TEST_F(StopViewpointDialog, ReopeningRestoresIndicesUpToTheFirstIncompleteOneAndDropsOtherConstraints)
{
    {
        auto dialog = openDialog();
        click(dialog->m_buttonIncludeAll);
    }
    ZOVProblem& problem = *hallProblem();
    scopelet::releaseConstraint(problem, "Distance 1");
    // A constraint the expert panels would make: the next opening takes it out and frees it.
    static int alive = 0;
    struct Counting : DistanceToCameraConstraint
    {
        explicit Counting(ZOVTarget* target)
            : DistanceToCameraConstraint("Distance", target, 1, 0, 2, 1, 0, 0)
        {
            ++alive;
        }
        ~Counting() override { --alive; }
    };
    problem.addConstraint(new Counting(new ZOVTarget(item("B").getEntities().front())));
    ASSERT_EQ(alive, 1);

    const std::vector<ConstraintRow> stored = rows(problem);
    auto dialog = openDialog();
    EXPECT_THAT(entries(dialog->m_listBoxIncluded), ElementsAre("A"))
        << "index 1 lacks a constraint: 2 is not read";
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), ElementsAre("B", "C"));
    expectRows(rows(problem), stored);
    EXPECT_EQ(alive, 1) << "opening the dialog only reads the problem";

    // The search writes the problem from the lists first.
    qem::test::ScriptedEngine engine;
    click(dialog->getPanel()->m_buttonFindBestCamera);
    expectRows(rows(problem), itemRows("A", 0, 1, *hallProblem()));
    EXPECT_EQ(alive, 0) << "the rebuild freed the constraint it removed";
}

TEST_F(StopViewpointDialog, ReopeningPassesOverAnItemTheZoneNoLongerOffers)
{
    {
        auto dialog = openDialog();
        chooseZone(*dialog, 1);
        click(dialog->m_buttonIncludeAll);
    }
    item("B").getNode()->setPosition(9, 0.5f, 1); // into Room B
    auto dialog = openDialog();
    EXPECT_EQ(dialog->m_choiceZone->GetSelection(), 1);
    EXPECT_THAT(entries(dialog->m_listBoxIncluded), ElementsAre("A", "C"));
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), IsEmpty());
    EXPECT_EQ(rows(*hallProblem()).size(), 12u) << "the problem stays as stored until it is written";

    // The author's first change of the lists writes it: here C moved up, before A.
    select(dialog->m_listBoxIncluded, 1);
    EXPECT_EQ(rows(*hallProblem()).size(), 12u) << "a selection moves no item";
    click(dialog->m_buttonMoveUp);
    expectRows(rows(*hallProblem()),
               join({itemRows("C", 0, 2, *hallProblem()), itemRows("A", 1, 1, *hallProblem())}));
}

TEST_F(StopViewpointDialog, AZoneChangeEmptiesTheListsAndLeavesTheProblemAlone)
{
    auto dialog = openDialog();
    click(dialog->m_buttonIncludeAll);
    ZOVProblem& problem = *hallProblem();
    const auto constraints = problem.constraints;
    const Ogre::AxisAlignedBox* position = problem.positionBox;
    const Ogre::AxisAlignedBox* lookAt = problem.lookAtBox;
    ASSERT_TRUE(dialog->getPanel()->m_buttonFindBestCamera->IsEnabled());

    chooseZone(*dialog, 1);
    EXPECT_THAT(entries(dialog->m_listBoxIncluded), IsEmpty());
    EXPECT_EQ(dialog->m_listCtrlIncluded->GetItemCount(), 0);
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), ElementsAre("A", "B", "C"));
    EXPECT_THAT(labels(dialog->m_listCtrlAvailable), ElementsAre("A", "B", "C"));
    EXPECT_FALSE(dialog->getPanel()->m_buttonFindBestCamera->IsEnabled());
    EXPECT_TRUE(dialog->m_buttonIncludeAll->IsEnabled());
    EXPECT_EQ(problem.constraints, constraints);
    EXPECT_EQ(problem.positionBox, position);
    EXPECT_EQ(problem.lookAtBox, lookAt);

    chooseZone(*dialog, 2);
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), IsEmpty());
    EXPECT_FALSE(dialog->m_buttonIncludeAll->IsEnabled());
    EXPECT_EQ(problem.constraints, constraints);
}

TEST_F(StopViewpointDialog, AnExhibitionWithoutItemsLeavesTheProblemUnconstrained)
{
    ZOVProblem& problem = *hallProblem();
    for (const char* name : {"A", "B", "C", "D"})
        exhibition->removeItem(name);
    auto dialog = openDialog();
    EXPECT_EQ(dialog->m_listCtrlAvailable->GetImageList(wxIMAGE_LIST_NORMAL), nullptr);
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), IsEmpty());
    EXPECT_FALSE(dialog->m_buttonIncludeAll->IsEnabled());
    EXPECT_FALSE(dialog->getPanel()->m_buttonFindBestCamera->IsEnabled());
    EXPECT_TRUE(problem.constraints.empty());
    EXPECT_EQ(*problem.lookAtBox, *problem.positionBox);
}

// ---------------------------------------------------------------------------------------------------------
// The buttons after each kind of selection.

struct ButtonsCase
{
    const char* name;
    std::function<void(DialogVOI&)> act;
    // ">", "<", ">>>", "<<<", move down, move up, "Compute Viewpoint"
    std::array<bool, 7> enabled;
};

std::ostream& operator<<(std::ostream& out, const ButtonsCase& c)
{
    return out << c.name;
}

class DialogButtons : public StopViewpointDialog, public ::testing::WithParamInterface<ButtonsCase>
{
};

TEST_P(DialogButtons, FollowTheListsAndTheirSelections)
{
    auto dialog = openDialog();
    GetParam().act(*dialog);
    const std::array<bool, 7> enabled = {dialog->m_buttonInclude->IsEnabled(),
                                         dialog->m_buttonRemove->IsEnabled(),
                                         dialog->m_buttonIncludeAll->IsEnabled(),
                                         dialog->m_buttonRemoveAll->IsEnabled(),
                                         dialog->m_buttonMoveDown->IsEnabled(),
                                         dialog->m_buttonMoveUp->IsEnabled(),
                                         dialog->getPanel()->m_buttonFindBestCamera->IsEnabled()};
    EXPECT_EQ(enabled, GetParam().enabled);
    // At most one list has a selection.
    EXPECT_FALSE(dialog->m_listBoxAvailable->GetSelection() != wxNOT_FOUND &&
                 dialog->m_listBoxIncluded->GetSelection() != wxNOT_FOUND);
}

void includeAll(DialogVOI& d)
{
    click(d.m_buttonIncludeAll);
}

const ButtonsCase buttonsCases[] = {
    {"Opened", [](DialogVOI&) {}, {false, false, true, false, false, false, false}},
    {"AvailableSelected",
     [](DialogVOI& d) { select(d.m_listBoxAvailable, 1); },
     {true, false, true, false, false, false, false}},
    {"OneIncludedAndSelected",
     [](DialogVOI& d) {
         select(d.m_listBoxAvailable, 1);
         click(d.m_buttonInclude);
     },
     {false, true, true, true, false, false, true}},
    {"AllIncludedNoneSelected", includeAll, {false, false, false, true, false, false, true}},
    {"FirstIncludedSelected",
     [](DialogVOI& d) {
         includeAll(d);
         select(d.m_listBoxIncluded, 0);
     },
     {false, true, false, true, true, false, true}},
    {"MiddleIncludedSelected",
     [](DialogVOI& d) {
         includeAll(d);
         select(d.m_listBoxIncluded, 1);
     },
     {false, true, false, true, true, true, true}},
    {"LastIncludedSelected",
     [](DialogVOI& d) {
         includeAll(d);
         select(d.m_listBoxIncluded, 2);
     },
     {false, true, false, true, false, true, true}},
    {"IncludedThenAvailableSelected",
     [](DialogVOI& d) {
         select(d.m_listBoxAvailable, 0);
         click(d.m_buttonInclude);
         select(d.m_listBoxAvailable, 0);
     },
     {true, false, true, true, false, false, true}},
    {"AllRemovedAgain",
     [](DialogVOI& d) {
         includeAll(d);
         click(d.m_buttonRemoveAll);
     },
     {false, false, true, false, false, false, false}},
};

INSTANTIATE_TEST_SUITE_P(Table, DialogButtons, ::testing::ValuesIn(buttonsCases), qem::test::CaseName());

// ---------------------------------------------------------------------------------------------------------
// The lists after each move, as the author sees them and as the buttons follow them: the available items in
// the exhibition's order wherever an item comes back from, the included ones in the order given, the moved
// item selected where it went and nothing else (nothing after a move of all).

/// The row the list shows selected, asked of the toolkit's own widget; -1 for none.
int shownSelection(wxListBox* list)
{
    GtkTreeModel* model = nullptr;
    GtkTreeIter row;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(list->m_treeview), &model, &row))
        return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &row);
    const int index = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return index;
}

/// A click on a row as the toolkit's widget takes it: the keyboard cursor goes to the row, which is selected,
/// and the list reports the selection as it reports the author's.
void clickRow(wxListBox* list, int index)
{
    GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
    gtk_tree_view_set_cursor(list->m_treeview, path, nullptr, FALSE);
    gtk_tree_path_free(path);
    qem::test::pumpEvents(20);
}

struct ListStep
{
    const char* button; ///< ">", "<", ">>>" or "<<<"
    int select;         ///< the entry selected first in the list the button moves from; -1: as it stands
    std::vector<std::string> available;
    std::vector<std::string> included;
    int availableSelected; ///< -1 for none
    int includedSelected;
};

struct ListCase
{
    const char* name;
    std::vector<ListStep> steps;
};

std::ostream& operator<<(std::ostream& out, const ListCase& c)
{
    return out << c.name;
}

class ListMoves : public StopViewpointDialog, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(ListMoves, KeepASelectionThatWorksAndTheItemsInOrder)
{
    auto dialog = openDialog();
    qem::test::pumpEvents(20);
    int step = 0;
    for (const ListStep& s : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++step) + " " + s.button);
        const std::string button = s.button;
        if (s.select >= 0)
            clickRow(button == ">" ? dialog->m_listBoxAvailable : dialog->m_listBoxIncluded, s.select);
        wxButton* pressed = button == ">"     ? dialog->m_buttonInclude
                            : button == "<"   ? dialog->m_buttonRemove
                            : button == ">>>" ? dialog->m_buttonIncludeAll
                                              : dialog->m_buttonRemoveAll;
        click(pressed);
        qem::test::pumpEvents(20);

        EXPECT_EQ(entries(dialog->m_listBoxAvailable), s.available);
        EXPECT_EQ(labels(dialog->m_listCtrlAvailable), s.available);
        EXPECT_EQ(entries(dialog->m_listBoxIncluded), s.included);
        EXPECT_EQ(labels(dialog->m_listCtrlIncluded), s.included);
        EXPECT_EQ(dialog->m_listBoxAvailable->GetSelection(),
                  s.availableSelected == -1 ? wxNOT_FOUND : s.availableSelected);
        EXPECT_EQ(dialog->m_listBoxIncluded->GetSelection(),
                  s.includedSelected == -1 ? wxNOT_FOUND : s.includedSelected);
        EXPECT_EQ(shownSelection(dialog->m_listBoxAvailable), s.availableSelected);
        EXPECT_EQ(shownSelection(dialog->m_listBoxIncluded), s.includedSelected);
        EXPECT_EQ(dialog->m_buttonInclude->IsEnabled(), s.availableSelected >= 0);
        EXPECT_EQ(dialog->m_buttonRemove->IsEnabled(), s.includedSelected >= 0);
    }
}

const ListCase listCases[] = {
    {"OneByOne",
     {{">", 1, {"A", "C"}, {"B"}, -1, 0},
      {">", 0, {"C"}, {"B", "A"}, -1, 1},
      {"<", 0, {"B", "C"}, {"A"}, 0, -1},
      {">", 1, {"B"}, {"A", "C"}, -1, 1}}},
    {"BackAndForthWithoutSelectingAgain",
     {{">", 0, {"B", "C"}, {"A"}, -1, 0},
      {"<", -1, {"A", "B", "C"}, {}, 0, -1},
      {">", -1, {"B", "C"}, {"A"}, -1, 0}}},
    {"AllBackInTheExhibitionsOrder",
     {{">", 2, {"A", "B"}, {"C"}, -1, 0},
      {">", 0, {"B"}, {"C", "A"}, -1, 1},
      {"<<<", -1, {"A", "B", "C"}, {}, -1, -1}}},
    {"AllIncludedAfterTheFirst",
     {{">", 1, {"A", "C"}, {"B"}, -1, 0},
      {">>>", -1, {}, {"B", "A", "C"}, -1, -1},
      {"<", 1, {"A"}, {"B", "C"}, 0, -1},
      {"<<<", -1, {"A", "B", "C"}, {}, -1, -1}}},
};

INSTANTIATE_TEST_SUITE_P(Table, ListMoves, ::testing::ValuesIn(listCases), qem::test::CaseName());

// ---------------------------------------------------------------------------------------------------------
// The other ways of moving items.

TEST_F(StopViewpointDialog, DoubleClicksAndIconViewsMoveItemsLikeTheButtons)
{
    auto dialog = openDialog();
    doubleClick(dialog->m_listBoxAvailable, 1);
    EXPECT_THAT(entries(dialog->m_listBoxIncluded), ElementsAre("B"));
    EXPECT_EQ(dialog->m_listBoxIncluded->GetSelection(), 0) << "the moved item is selected where it went";
    EXPECT_EQ(hallProblem()->constraints.size(), 4u);

    // An icon activated is found in the text list by its label.
    listEvent(dialog->m_listCtrlAvailable, wxEVT_LIST_ITEM_ACTIVATED, 1);
    EXPECT_THAT(entries(dialog->m_listBoxIncluded), ElementsAre("B", "C"));
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), ElementsAre("A"));

    // A label no text entry has moves nothing, but the problem is rebuilt all the same.
    dialog->m_listCtrlAvailable->SetItemText(0, "Nobody");
    select(dialog->m_listBoxAvailable, 0);
    listEvent(dialog->m_listCtrlAvailable, wxEVT_LIST_ITEM_ACTIVATED, 0);
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), ElementsAre("A"));
    EXPECT_EQ(dialog->m_listBoxAvailable->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(dialog->m_buttonInclude->IsEnabled());

    // An included entry double-clicked goes back to its place in the available list, selected there.
    doubleClick(dialog->m_listBoxIncluded, 0);
    EXPECT_THAT(entries(dialog->m_listBoxAvailable), ElementsAre("A", "B"));
    EXPECT_THAT(labels(dialog->m_listCtrlAvailable), ElementsAre("Nobody", "B"));
    EXPECT_EQ(dialog->m_listBoxAvailable->GetSelection(), 1);
    expectRows(rows(*hallProblem()), itemRows("C", 0, 1, *hallProblem()));

    // Icon selections select the same entry of the text list.
    listEvent(dialog->m_listCtrlIncluded, wxEVT_LIST_ITEM_SELECTED, 0);
    EXPECT_EQ(dialog->m_listBoxIncluded->GetSelection(), 0);
    EXPECT_EQ(dialog->m_listBoxAvailable->GetSelection(), wxNOT_FOUND);
    listEvent(dialog->m_listCtrlAvailable, wxEVT_LIST_ITEM_SELECTED, 1);
    EXPECT_EQ(dialog->m_listBoxAvailable->GetSelection(), 1);
    EXPECT_EQ(dialog->m_listBoxIncluded->GetSelection(), wxNOT_FOUND);
    listEvent(dialog->m_listCtrlIncluded, wxEVT_LIST_ITEM_ACTIVATED, 0);
    EXPECT_THAT(entries(dialog->m_listBoxIncluded), IsEmpty());
    EXPECT_TRUE(hallProblem()->constraints.empty());
}

TEST_F(StopViewpointDialog, TheComputationPanelIsInSimpleMode)
{
    auto dialog = openDialog();
    PanelComputation& panel = *dialog->getPanel();
    EXPECT_EQ(panel.GetParent(), dialog->m_panelComputation);
    EXPECT_EQ(panel.m_buttonFindBestCamera->GetLabel(), "Compute Viewpoint");
    EXPECT_TRUE(panel.m_buttonFindBestCamera->IsShown());
    EXPECT_TRUE(panel.m_textQuality->IsShown());
    EXPECT_TRUE(panel.m_gaugeQuality->IsShown());
    EXPECT_TRUE(panel.m_textQualityValue->IsShown());
    EXPECT_TRUE(panel.m_bitmapPreview->IsShown());
    EXPECT_FALSE(panel.m_buttonEvaluateCamera->IsShown());
    EXPECT_FALSE(panel.m_scrolledResults->IsShown());
    EXPECT_FALSE(panel.m_staticline->IsShown());
    // The longer label is not cut off.
    EXPECT_GE(panel.m_buttonFindBestCamera->GetSize().x, panel.m_buttonFindBestCamera->GetBestSize().x);
}

// ---------------------------------------------------------------------------------------------------------
// What a rebuild frees.

TEST_F(StopViewpointDialog, RebuildsRunCleanOnTheDefaultProblemAndFreeWhatTheyReplace)
{
    ZOVProblem& problem = *hallProblem();
    ASSERT_NE(problem.positionBox, problem.lookAtBox) << "the default problem has two boxes";
    // The counting measure shows that the constraint went with what the evaluator attached to it.
    static int measures = 0;
    struct CountingMeasure : ZOVSoftConstraintEvaluator
    {
        CountingMeasure() { ++measures; }
        ~CountingMeasure() override { --measures; }
        float evaluate(ZOVCamera*, std::vector<ZOVTarget*>*) override { return 0; }
    };
    {
        auto dialog = openDialog();
        click(dialog->m_buttonIncludeAll);
        for (auto& entry : problem.constraints)
            entry.second->softEvaluator = new CountingMeasure();
        ASSERT_EQ(measures, 12);
        click(dialog->m_buttonRemoveAll);
        EXPECT_EQ(measures, 0);
        click(dialog->m_buttonIncludeAll);
        select(dialog->m_listBoxIncluded, 1);
        click(dialog->m_buttonMoveDown);
    }
    {
        auto dialog = openDialog();
        EXPECT_THAT(entries(dialog->m_listBoxIncluded), ElementsAre("A", "C", "B"));
        click(dialog->m_buttonRemoveAll);
    }
    EXPECT_TRUE(problem.constraints.empty());
    EXPECT_TRUE(problem.targets.empty());
}

} // namespace
