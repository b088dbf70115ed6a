#include "EditorArt.h"
#include "FormProbe.h"
#include "GuiHarness.h"
#include "WxQEMCMS.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

using qem::test::pumpEvents;

// The editor frame with every handler recording its own name, then letting the event go on as the base does.
class CountingFrame : public WxQEMCMS
{
public:
    CountingFrame() : WxQEMCMS("QEM Editor", wxSize(1024, 700)) {}

    std::vector<std::string> calls;

#define QEM_RECORD(Handler, Event)                                                                           \
    void Handler(Event& event) override                                                                      \
    {                                                                                                        \
        calls.push_back(#Handler);                                                                           \
        event.Skip();                                                                                        \
    }
    QEM_RECORD(OnExitSelected, wxCommandEvent)
    QEM_RECORD(OnClose, wxCloseEvent)
    QEM_RECORD(OnNewExhibitionSelected, wxCommandEvent)
    QEM_RECORD(OnLoadExhibitionSelected, wxCommandEvent)
    QEM_RECORD(OnSaveExhibitionSelected, wxCommandEvent)
    QEM_RECORD(OnExportStaticSceneSelected, wxCommandEvent)
    QEM_RECORD(OnExportVrmlX3dSelected, wxCommandEvent)
    QEM_RECORD(OnChangeEnvironmentSelected, wxCommandEvent)
    QEM_RECORD(OnWalkSelected, wxCommandEvent)
    QEM_RECORD(OnFlySelected, wxCommandEvent)
    QEM_RECORD(OnSlowSelected, wxCommandEvent)
    QEM_RECORD(OnNormalSelected, wxCommandEvent)
    QEM_RECORD(OnFastSelected, wxCommandEvent)
    QEM_RECORD(OnHeadlightSelected, wxCommandEvent)
    QEM_RECORD(OnFirstPersonSelected, wxCommandEvent)
    QEM_RECORD(OnMapSelected, wxCommandEvent)
    QEM_RECORD(OnFirstPersonMapSelected, wxCommandEvent)
    QEM_RECORD(OnMapFirstPersonSelected, wxCommandEvent)
    QEM_RECORD(OnChooseCameraSelected, wxCommandEvent)
    QEM_RECORD(OnForwardUpMapSelected, wxCommandEvent)
    QEM_RECORD(OnNorthUpMapSelected, wxCommandEvent)
    QEM_RECORD(OnScreenshotSelected, wxCommandEvent)
    QEM_RECORD(OnHelpSelected, wxCommandEvent)
    QEM_RECORD(OnLicenseSelected, wxCommandEvent)
    QEM_RECORD(OnAboutSelected, wxCommandEvent)
    QEM_RECORD(OnShowStructureSelected, wxCommandEvent)
    QEM_RECORD(OnZovParametersSelected, wxCommandEvent)
    QEM_RECORD(OnShowLogSelected, wxCommandEvent)
    QEM_RECORD(OnNotebookPageChanged, wxBookCtrlEvent)
    QEM_RECORD(OnNotebookPageChanging, wxBookCtrlEvent)
    QEM_RECORD(OnSelectClick, wxCommandEvent)
    QEM_RECORD(OnMoveClick, wxCommandEvent)
    QEM_RECORD(OnRotateClick, wxCommandEvent)
    QEM_RECORD(OnResizeClick, wxCommandEvent)
    QEM_RECORD(OnUndoClick, wxCommandEvent)
    QEM_RECORD(OnRedoClick, wxCommandEvent)
    QEM_RECORD(OnItemListSelected, wxCommandEvent)
    QEM_RECORD(OnItemListDoubleClicked, wxCommandEvent)
    QEM_RECORD(OnAddItemClick, wxCommandEvent)
    QEM_RECORD(OnRemoveItemClick, wxCommandEvent)
    QEM_RECORD(OnCloneItemClick, wxCommandEvent)
    QEM_RECORD(OnRenameItemClick, wxCommandEvent)
    QEM_RECORD(OnRestSideChoice, wxCommandEvent)
    QEM_RECORD(OnHideItemCheck, wxCommandEvent)
    QEM_RECORD(OnStopListSelected, wxCommandEvent)
    QEM_RECORD(OnGoToStop, wxCommandEvent)
    QEM_RECORD(OnCreateStopClick, wxCommandEvent)
    QEM_RECORD(OnDeleteStopClick, wxCommandEvent)
    QEM_RECORD(OnRenameStopClick, wxCommandEvent)
    QEM_RECORD(OnSetClick, wxCommandEvent)
    QEM_RECORD(OnComputeClick, wxCommandEvent)
    QEM_RECORD(OnShowCamerasCheck, wxCommandEvent)
    QEM_RECORD(OnSourceChoice, wxCommandEvent)
    QEM_RECORD(OnEditDescriptionClick, wxCommandEvent)
    QEM_RECORD(OnShowDisplayCheck, wxCommandEvent)
    QEM_RECORD(OnSettingsClick, wxCommandEvent)
    QEM_RECORD(OnCreateBehaviorClick, wxCommandEvent)
    QEM_RECORD(OnDeleteBehaviorClick, wxCommandEvent)
    QEM_RECORD(OnTourListSelected, wxCommandEvent)
    QEM_RECORD(OnCreateTourClick, wxCommandEvent)
    QEM_RECORD(OnDeleteTourClick, wxCommandEvent)
    QEM_RECORD(OnRenameTourClick, wxCommandEvent)
    QEM_RECORD(OnTourStopListSelected, wxCommandEvent)
    QEM_RECORD(OnAddTourStopClick, wxCommandEvent)
    QEM_RECORD(OnRemoveTourStopClick, wxCommandEvent)
    QEM_RECORD(OnPreviewClick, wxCommandEvent)
    QEM_RECORD(OnEditEntryClick, wxCommandEvent)
    QEM_RECORD(OnEditExitClick, wxCommandEvent)
    QEM_RECORD(OnStartPreviewClick, wxCommandEvent)
#undef QEM_RECORD
};

class EditorFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qem::test::startGuiTests();
        frame = new CountingFrame;
        alive = frame;
    }

    void TearDown() override
    {
        if (alive)
            frame->Destroy();
        pumpEvents(50);
    }

    void showAndSettle()
    {
        frame->Show();
        pumpEvents(300);
    }

    /// The "?" menu's item at `position` (its id is the toolkit's).
    wxMenuItem* helpItem(size_t position) const { return frame->m_menuHelp->FindItemByPosition(position); }

    CountingFrame* frame = nullptr;
    wxWeakRef<CountingFrame> alive;
};

/// A menu's items in order: labels, "---" for separators, a submenu's label followed by ">".
std::vector<std::string> layoutOf(const wxMenu* menu)
{
    std::vector<std::string> layout;
    for (const wxMenuItem* item : menu->GetMenuItems())
        layout.push_back(item->IsSeparator() ? std::string("---")
                         : item->IsSubMenu() ? item->GetItemLabelText().utf8_string() + ">"
                                             : item->GetItemLabelText().utf8_string());
    return layout;
}

// The menu bar holds its five menus in order, each laid out as the editor's commands are grouped; the
// separators matter, for they end the radio groups.
TEST_F(EditorFrameTest, MenuBarHoldsItsMenusInOrder)
{
    const wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar, frame->m_menubar);
    const std::vector<std::pair<std::string, wxMenu*>> menus = {{"File", frame->m_menuFile},
                                                                {"Edit", frame->m_menuEdit},
                                                                {"View", frame->m_menuView},
                                                                {"?", frame->m_menuHelp},
                                                                {"Advanced", frame->m_menuAdvanced}};
    ASSERT_EQ(bar->GetMenuCount(), menus.size());
    for (size_t i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(bar->GetMenuLabelText(i), menus[i].first);
        EXPECT_EQ(bar->GetMenu(i), menus[i].second);
    }
    using Layout = std::vector<std::string>;
    EXPECT_EQ(layoutOf(frame->m_menuFile),
              (Layout{"New Exhibition", "Load Exhibition", "Save Exhibition", "Export>", "---", "Exit"}));
    EXPECT_EQ(layoutOf(frame->m_menuExport), (Layout{"Static Scene", "Exhibition in VRML/X3D format"}));
    EXPECT_EQ(layoutOf(frame->m_menuEdit), (Layout{"Change Exhibition Environment", "Navigation>"}));
    EXPECT_EQ(layoutOf(frame->m_menuNavigation),
              (Layout{"Walk", "Fly", "---", "Slow", "Normal", "Fast", "---", "Headlight"}));
    EXPECT_EQ(layoutOf(frame->m_menuView),
              (Layout{"First Person (FP)", "Map", "FP + Map overlayed", "Map + FP overlayed", "---",
                      "Choose Camera", "---", "Forward-Up Map", "North-Up Map", "---", "Take a screenshot"}));
    EXPECT_EQ(layoutOf(frame->m_menuHelp), (Layout{"Help", "License", "About"}));
    EXPECT_EQ(layoutOf(frame->m_menuAdvanced), (Layout{"Show Structure", "ZOV Parameters", "Show Log"}));
    EXPECT_EQ(frame->m_menuFile->FindItemByPosition(3)->GetSubMenu(), frame->m_menuExport);
    EXPECT_EQ(frame->m_menuEdit->FindItemByPosition(1)->GetSubMenu(), frame->m_menuNavigation);

    // The base builds nothing but the menu bar around its splitter.
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetToolBar(), nullptr);
    EXPECT_FALSE(frame->IsShown());
}

struct MenuItemCase
{
    int id;
    const char* label;
    wxItemKind kind;
    const char* help;
    bool enabled;
    bool checked;
};

// Until an exhibition is open only New, Load, Exit and the "?" items are enabled; the radio groups start at
// Walk, Normal, First Person and Forward-Up; every item carries its id, kind and help string.
TEST_F(EditorFrameTest, MenuItemsStartWithTheirIdsKindsHelpAndStates)
{
    const MenuItemCase cases[] = {
        {1000, "New Exhibition", wxITEM_NORMAL, "Create a new virtual exhibition", true, false},
        {1001, "Load Exhibition", wxITEM_NORMAL, "Load a virtual exhibition", true, false},
        {1002, "Save Exhibition", wxITEM_NORMAL, "Save the current virtual exhibition", false, false},
        {1003, "Static Scene", wxITEM_NORMAL, "Export the static scene", false, false},
        {1004, "Exhibition in VRML/X3D format", wxITEM_NORMAL,
         "Export the current virtual exhibition in VRML/X3D format", false, false},
        {1005, "Exit", wxITEM_NORMAL, "Close the application", true, false},
        {1006, "Change Exhibition Environment", wxITEM_NORMAL, "Load a new environment from file", false,
         false},
        {1007, "Walk", wxITEM_RADIO, "", false, true},
        {1008, "Fly", wxITEM_RADIO, "", false, false},
        {1009, "Slow", wxITEM_RADIO, "", false, false},
        {1010, "Normal", wxITEM_RADIO, "", false, true},
        {1011, "Fast", wxITEM_RADIO, "", false, false},
        {1012, "Headlight", wxITEM_CHECK, "", false, false},
        {1013, "First Person (FP)", wxITEM_RADIO, "", false, true},
        {1014, "Map", wxITEM_RADIO, "", false, false},
        {1015, "FP + Map overlayed", wxITEM_RADIO, "", false, false},
        {1016, "Map + FP overlayed", wxITEM_RADIO, "", false, false},
        {1017, "Choose Camera", wxITEM_NORMAL, "", false, false},
        {1018, "Forward-Up Map", wxITEM_RADIO, "", false, true},
        {1019, "North-Up Map", wxITEM_RADIO, "", false, false},
        {1020, "Take a screenshot", wxITEM_NORMAL, "", false, false},
        {1021, "Show Structure", wxITEM_CHECK, "Show the structure of the VE", false, false},
        {1022, "ZOV Parameters", wxITEM_NORMAL, "Scopelet camera-composition engine settings", false, false},
        {1023, "Show Log", wxITEM_NORMAL, "Show Ogre.log", false, false},
    };
    for (const MenuItemCase& c : cases) {
        SCOPED_TRACE(c.label);
        const wxMenuItem* item = frame->m_menubar->FindItem(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabelText(), c.label);
        EXPECT_EQ(item->GetKind(), c.kind);
        EXPECT_EQ(item->GetHelp(), c.help);
        EXPECT_EQ(item->IsEnabled(), c.enabled);
        if (item->IsCheckable()) {
            EXPECT_EQ(item->IsChecked(), c.checked);
        }
    }

    // The "?" items and the two submenu entries take fresh ids from the toolkit, none of the editor's own.
    std::set<int> freshIds;
    for (const wxMenuItem* item :
         {helpItem(0), helpItem(1), helpItem(2), frame->m_menuFile->FindItemByPosition(3),
          frame->m_menuEdit->FindItemByPosition(1)}) {
        SCOPED_TRACE(item->GetItemLabelText().utf8_string());
        EXPECT_TRUE(item->IsEnabled());
        EXPECT_EQ(item->GetHelp(), "");
        EXPECT_TRUE(item->GetId() < 1000 || item->GetId() > 1033);
        freshIds.insert(item->GetId());
    }
    EXPECT_EQ(freshIds.size(), 5u);
}

// Checking one radio item unchecks only the others of its own group: Walk and Fly; Slow, Normal and Fast;
// the four view modes; the two map orientations.
TEST_F(EditorFrameTest, RadioItemsFormFourSeparateGroups)
{
    wxMenuBar* bar = frame->m_menubar;
    for (int id = WxQEMCMS::IdWalk; id <= WxQEMCMS::IdScreenshot; ++id)
        bar->Enable(id, true);
    const int radios[] = {1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1018, 1019};
    const auto checkedRadios = [&] {
        std::set<int> checked;
        for (const int id : radios)
            if (bar->IsChecked(id))
                checked.insert(id);
        return checked;
    };
    const std::pair<int, std::set<int>> steps[] = {
        {WxQEMCMS::IdFly, {1008, 1010, 1013, 1018}},
        {WxQEMCMS::IdFast, {1008, 1011, 1013, 1018}},
        {WxQEMCMS::IdSlow, {1008, 1009, 1013, 1018}},
        {WxQEMCMS::IdMapFirstPerson, {1008, 1009, 1016, 1018}},
        {WxQEMCMS::IdNorthUpMap, {1008, 1009, 1016, 1019}},
        {WxQEMCMS::IdWalk, {1007, 1009, 1016, 1019}},
    };
    for (const auto& [id, expected] : steps) {
        SCOPED_TRACE(bar->GetLabel(id).utf8_string());
        bar->Check(id, true);
        EXPECT_EQ(checkedRadios(), expected);
    }
    // The check item after the speeds belongs to no group.
    bar->Check(WxQEMCMS::IdHeadlight, true);
    EXPECT_TRUE(bar->IsChecked(WxQEMCMS::IdHeadlight));
    EXPECT_EQ(checkedRadios(), (std::set<int>{1007, 1009, 1016, 1019}));
}

struct ControlCase
{
    const char* name;
    std::function<wxWindow*(WxQEMCMS&)> control;
    int id;              // wxID_ANY: any id the toolkit gives
    const char* label;   // of a button or check box; empty for bitmap buttons and lists
    const char* tooltip; // empty: none
    bool enabled;
};

wxArrayString strings(std::initializer_list<const char*> texts)
{
    wxArrayString array;
    for (const char* text : texts)
        array.Add(text);
    return array;
}

#define QEM_CONTROL(member) #member, [](WxQEMCMS & f) -> wxWindow* { return f.member; }

// The pages' controls start as the editor expects before it opens an exhibition: the buttons that need a
// selection disabled, Undo and Redo disabled, every other control enabled; labels, tooltips and the Items
// page's ids, which its context menu shares.
TEST_F(EditorFrameTest, PageControlsStartWithTheirIdsLabelsTooltipsAndStates)
{
    const ControlCase cases[] = {
        {QEM_CONTROL(m_buttonSelect), 1024, "", "Select Item", true},
        {QEM_CONTROL(m_buttonMove), 1025, "", "Move Item", true},
        {QEM_CONTROL(m_buttonRotate), 1026, "", "Rotate Item", true},
        {QEM_CONTROL(m_buttonResize), 1027, "", "Resize Item", true},
        {QEM_CONTROL(m_buttonUndo), wxID_ANY, "", "Undo manipulation", false},
        {QEM_CONTROL(m_buttonRedo), wxID_ANY, "", "Redo manipulation", false},
        {QEM_CONTROL(m_listItems), wxID_ANY, "", "", true},
        {QEM_CONTROL(m_buttonAddItem), 1028, "Add", "Add a new item from file", true},
        {QEM_CONTROL(m_buttonRemoveItem), 1029, "Remove", "Remove the item", false},
        {QEM_CONTROL(m_buttonCloneItem), 1030, "Clone", "Clone the item", false},
        {QEM_CONTROL(m_buttonRenameItem), 1031, "Rename", "Rename the item", false},
        {QEM_CONTROL(m_choiceRestSide), 1032, "", "", true},
        {QEM_CONTROL(m_checkHideItem), 1033, "Hide item", "", true},
        {QEM_CONTROL(m_listStops), wxID_ANY, "", "", true},
        {QEM_CONTROL(m_buttonCreateStop), wxID_ANY, "Create", "Create a new stop", true},
        {QEM_CONTROL(m_buttonDeleteStop), wxID_ANY, "Delete", "Delete the stop", false},
        {QEM_CONTROL(m_buttonRenameStop), wxID_ANY, "Rename", "Rename the stop", false},
        {QEM_CONTROL(m_buttonSet), wxID_ANY, "Set", "", true},
        {QEM_CONTROL(m_buttonCompute), wxID_ANY, "Compute", "", true},
        {QEM_CONTROL(m_buttonGoTo), wxID_ANY, "Go to", "", true},
        {QEM_CONTROL(m_checkShowCameras), wxID_ANY, "Show", "Show/Hide cameras", true},
        {QEM_CONTROL(m_choiceSource), wxID_ANY, "", "", true},
        {QEM_CONTROL(m_buttonEditDescription), wxID_ANY, "Edit description", "", true},
        {QEM_CONTROL(m_checkShowDisplay), wxID_ANY, "Show", "Show/Hide the display", true},
        {QEM_CONTROL(m_buttonSettings), wxID_ANY, "Settings", "", true},
        {QEM_CONTROL(m_listBehaviors), wxID_ANY, "", "", true},
        {QEM_CONTROL(m_buttonCreateBehavior), wxID_ANY, "Create", "Create a new condition-action", true},
        {QEM_CONTROL(m_buttonDeleteBehavior), wxID_ANY, "Delete", "Delete the selected behavior", true},
        {QEM_CONTROL(m_listTours), wxID_ANY, "", "", true},
        {QEM_CONTROL(m_buttonCreateTour), wxID_ANY, "Create", "Create a new tour", true},
        {QEM_CONTROL(m_buttonDeleteTour), wxID_ANY, "Delete", "Delete the tour", false},
        {QEM_CONTROL(m_buttonRenameTour), wxID_ANY, "Rename", "Rename the tour", false},
        {QEM_CONTROL(m_listTourStops), wxID_ANY, "", "", true},
        {QEM_CONTROL(m_buttonAddTourStop), wxID_ANY, "Add", "Add a stop to the tour", false},
        {QEM_CONTROL(m_buttonRemoveTourStop), wxID_ANY, "Remove", "Remove the stop from the tour", false},
        {QEM_CONTROL(m_buttonPreview), wxID_ANY, "Preview",
         "Start the preview from the currently selected stop", false},
        {QEM_CONTROL(m_buttonEditEntry), wxID_ANY, "Edit", "Edit the entry condition", true},
        {QEM_CONTROL(m_buttonEditExit), wxID_ANY, "Edit", "Edit the exit condition", true},
        {QEM_CONTROL(m_buttonStartPreview), wxID_ANY, "Start Preview", "", true},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* control = c.control(*frame);
        ASSERT_NE(control, nullptr);
        if (c.id == wxID_ANY) {
            EXPECT_TRUE(control->GetId() < 1000 || control->GetId() > 1033) << control->GetId();
        } else {
            EXPECT_EQ(control->GetId(), c.id);
        }
        if (dynamic_cast<wxButton*>(control) || dynamic_cast<wxCheckBox*>(control)) {
            EXPECT_EQ(control->GetLabel(), c.label);
        }
        EXPECT_EQ(control->GetToolTipText(), c.tooltip);
        EXPECT_EQ(control->IsEnabled(), c.enabled);
    }

    for (const wxListBox* list : {frame->m_listItems, frame->m_listStops, frame->m_listBehaviors,
                                  frame->m_listTours, frame->m_listTourStops}) {
        EXPECT_TRUE(list->IsEmpty());
        EXPECT_FALSE(list->HasMultipleSelection());
    }
    EXPECT_EQ(frame->m_choiceRestSide->GetStrings(),
              strings({"None", "Top", "Bottom", "Left", "Right", "Front", "Back"}));
    EXPECT_EQ(frame->m_choiceRestSide->GetSelection(), 0);
    EXPECT_EQ(frame->m_choiceSource->GetStrings(), strings({"Editor", "Url", "File", "None"}));
    EXPECT_EQ(frame->m_choiceSource->GetStringSelection(), "None");
    EXPECT_TRUE(frame->m_checkShowDisplay->GetValue());
    EXPECT_FALSE(frame->m_checkShowCameras->GetValue());
    EXPECT_FALSE(frame->m_checkHideItem->GetValue());
    for (const wxStaticText* label :
         {frame->m_textDescriptionSource, frame->m_textEntryCondition, frame->m_textExitCondition})
        EXPECT_EQ(label->GetLabel(), "");
    EXPECT_EQ(frame->m_textDescriptionSource->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_FALSE(frame->m_bitmapItem->GetBitmap().IsOk());
    EXPECT_FALSE(frame->m_bitmapViewpoint->GetBitmap().IsOk());

    // Items is the page shown; the Tours page's buttons grid and the two Stop position buttons at the head of
    // the class are the ones on the pages.
    ASSERT_EQ(frame->m_notebook->GetPageCount(), 3u);
    EXPECT_EQ(frame->m_notebook->GetSelection(), WxQEMCMS::PageItems);
    const std::pair<wxPanel*, const char*> pages[] = {
        {frame->m_pageItems, "Items"}, {frame->m_pageStops, "Stops"}, {frame->m_pageTours, "Tours"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frame->m_notebook->GetPage(i), pages[i].first);
        EXPECT_EQ(frame->m_notebook->GetPageText(i), pages[i].second);
    }
    EXPECT_EQ(frame->m_gridTourStopButtons->GetItemCount(), 3u);
    EXPECT_NE(frame->m_gridTourStopButtons->GetItem(frame->m_buttonPreview), nullptr);
}

// Of the manipulation buttons only Select, the mode the editor starts in, has the highlight colour; each
// button shows its own 16 x 16 picture, and Redo's is Undo's mirror image.
TEST_F(EditorFrameTest, ManipulationButtonsShowTheirPicturesAndSelectIsHighlighted)
{
    EXPECT_TRUE(frame->m_buttonSelect->UseBackgroundColour());
    EXPECT_EQ(frame->m_buttonSelect->GetBackgroundColour(),
              wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    const wxBitmapButton* buttons[] = {frame->m_buttonSelect, frame->m_buttonMove, frame->m_buttonRotate,
                                       frame->m_buttonResize, frame->m_buttonUndo, frame->m_buttonRedo};
    std::vector<wxImage> pictures;
    for (const wxBitmapButton* button : buttons) {
        SCOPED_TRACE(button->GetToolTipText().utf8_string());
        if (button != frame->m_buttonSelect) {
            EXPECT_FALSE(button->UseBackgroundColour());
        }
        const wxBitmap picture = button->GetBitmapLabel();
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(picture.GetSize(), wxSize(16, 16));
        pictures.push_back(picture.ConvertToImage());
        EXPECT_TRUE(pictures.back().HasMask() || pictures.back().HasAlpha()) << "no transparent ground";
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_FALSE(
                std::equal(pictures[i].GetData(), pictures[i].GetData() + 16 * 16 * 3, pictures[j].GetData()))
                << i << " and " << j << " are the same picture";
    const wxImage mirroredUndo = pictures[4].Mirror(true);
    EXPECT_TRUE(
        std::equal(mirroredUndo.GetData(), mirroredUndo.GetData() + 16 * 16 * 3, pictures[5].GetData()));

    const wxIcon icon = qem::forms::editorIcon();
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetSize(), wxSize(16, 16));
}

/// Sends `type` from `control` as the toolkit does when the user acts on it.
void fire(wxWindow* control, wxEventType type)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    if (type == wxEVT_CHECKBOX)
        event.SetInt(1);
    control->GetEventHandler()->ProcessEvent(event);
}

void turnPage(wxNotebook* notebook, wxEventType type)
{
    wxBookCtrlEvent event(type, notebook->GetId(), 1, 0);
    event.SetEventObject(notebook);
    notebook->GetEventHandler()->ProcessEvent(event);
}

/// One connection the frame makes: the handler it reaches, the object it is bound on, and how to send it.
struct Connection
{
    const char* handler;
    std::function<wxEvtHandler*(WxQEMCMS&)> source;
    std::function<void(WxQEMCMS&)> send;
};

Connection menu(const char* handler, int id)
{
    return {handler, [](WxQEMCMS& f) { return &f; },
            [id](WxQEMCMS& f) { f.m_menubar->FindItem(id)->GetMenu()->SendEvent(id); }};
}

/// A "?" item, by its place: its id is the toolkit's.
Connection help(const char* handler, size_t position)
{
    return {handler, [](WxQEMCMS& f) { return &f; },
            [position](WxQEMCMS& f) {
                f.m_menuHelp->SendEvent(f.m_menuHelp->FindItemByPosition(position)->GetId());
            }};
}

#define QEM_CONTROL_EVENT(handler, member, type)                                                             \
    Connection                                                                                               \
    {                                                                                                        \
        handler, [](WxQEMCMS& f) -> wxEvtHandler* { return f.member; },                                      \
            [](WxQEMCMS& f) { fire(f.member, type); }                                                        \
    }

/// Every connection but the close request's.
std::vector<Connection> connections()
{
    return {
        menu("OnNewExhibitionSelected", 1000),
        menu("OnLoadExhibitionSelected", 1001),
        menu("OnSaveExhibitionSelected", 1002),
        menu("OnExportStaticSceneSelected", 1003),
        menu("OnExportVrmlX3dSelected", 1004),
        menu("OnExitSelected", 1005),
        menu("OnChangeEnvironmentSelected", 1006),
        menu("OnWalkSelected", 1007),
        menu("OnFlySelected", 1008),
        menu("OnSlowSelected", 1009),
        menu("OnNormalSelected", 1010),
        menu("OnFastSelected", 1011),
        menu("OnHeadlightSelected", 1012),
        menu("OnFirstPersonSelected", 1013),
        menu("OnMapSelected", 1014),
        menu("OnFirstPersonMapSelected", 1015),
        menu("OnMapFirstPersonSelected", 1016),
        menu("OnChooseCameraSelected", 1017),
        menu("OnForwardUpMapSelected", 1018),
        menu("OnNorthUpMapSelected", 1019),
        menu("OnScreenshotSelected", 1020),
        help("OnHelpSelected", 0),
        help("OnLicenseSelected", 1),
        help("OnAboutSelected", 2),
        menu("OnShowStructureSelected", 1021),
        menu("OnZovParametersSelected", 1022),
        menu("OnShowLogSelected", 1023),
        {"OnNotebookPageChanged", [](WxQEMCMS& f) -> wxEvtHandler* { return f.m_notebook; },
         [](WxQEMCMS& f) { turnPage(f.m_notebook, wxEVT_NOTEBOOK_PAGE_CHANGED); }},
        {"OnNotebookPageChanging", [](WxQEMCMS& f) -> wxEvtHandler* { return f.m_notebook; },
         [](WxQEMCMS& f) { turnPage(f.m_notebook, wxEVT_NOTEBOOK_PAGE_CHANGING); }},
        QEM_CONTROL_EVENT("OnSelectClick", m_buttonSelect, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnMoveClick", m_buttonMove, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnRotateClick", m_buttonRotate, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnResizeClick", m_buttonResize, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnUndoClick", m_buttonUndo, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnRedoClick", m_buttonRedo, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnItemListSelected", m_listItems, wxEVT_LISTBOX),
        QEM_CONTROL_EVENT("OnItemListDoubleClicked", m_listItems, wxEVT_LISTBOX_DCLICK),
        QEM_CONTROL_EVENT("OnAddItemClick", m_buttonAddItem, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnRemoveItemClick", m_buttonRemoveItem, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnCloneItemClick", m_buttonCloneItem, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnRenameItemClick", m_buttonRenameItem, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnRestSideChoice", m_choiceRestSide, wxEVT_CHOICE),
        QEM_CONTROL_EVENT("OnHideItemCheck", m_checkHideItem, wxEVT_CHECKBOX),
        QEM_CONTROL_EVENT("OnStopListSelected", m_listStops, wxEVT_LISTBOX),
        QEM_CONTROL_EVENT("OnGoToStop", m_listStops, wxEVT_LISTBOX_DCLICK),
        QEM_CONTROL_EVENT("OnCreateStopClick", m_buttonCreateStop, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnDeleteStopClick", m_buttonDeleteStop, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnRenameStopClick", m_buttonRenameStop, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnSetClick", m_buttonSet, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnComputeClick", m_buttonCompute, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnGoToStop", m_buttonGoTo, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnShowCamerasCheck", m_checkShowCameras, wxEVT_CHECKBOX),
        QEM_CONTROL_EVENT("OnSourceChoice", m_choiceSource, wxEVT_CHOICE),
        QEM_CONTROL_EVENT("OnEditDescriptionClick", m_buttonEditDescription, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnShowDisplayCheck", m_checkShowDisplay, wxEVT_CHECKBOX),
        QEM_CONTROL_EVENT("OnSettingsClick", m_buttonSettings, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnCreateBehaviorClick", m_buttonCreateBehavior, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnDeleteBehaviorClick", m_buttonDeleteBehavior, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnTourListSelected", m_listTours, wxEVT_LISTBOX),
        QEM_CONTROL_EVENT("OnCreateTourClick", m_buttonCreateTour, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnDeleteTourClick", m_buttonDeleteTour, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnRenameTourClick", m_buttonRenameTour, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnTourStopListSelected", m_listTourStops, wxEVT_LISTBOX),
        QEM_CONTROL_EVENT("OnAddTourStopClick", m_buttonAddTourStop, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnRemoveTourStopClick", m_buttonRemoveTourStop, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnPreviewClick", m_buttonPreview, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnEditEntryClick", m_buttonEditEntry, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnEditExitClick", m_buttonEditExit, wxEVT_BUTTON),
        QEM_CONTROL_EVENT("OnStartPreviewClick", m_buttonStartPreview, wxEVT_BUTTON),
    };
}

// Each menu command and each control event reaches its own handler and no other, the "?" items under the ids
// the toolkit gave them; a double click on a stop and a click on "Go to" both reach the Go to handler.
TEST_F(EditorFrameTest, EveryMenuCommandAndControlEventReachesItsOwnHandler)
{
    std::set<std::string> reached;
    for (const Connection& c : connections()) {
        SCOPED_TRACE(c.handler);
        frame->calls.clear();
        c.send(*frame);
        EXPECT_EQ(frame->calls, std::vector<std::string>{c.handler});
        reached.insert(c.handler);
    }
    // With the close request, every one of the 69 handlers.
    EXPECT_EQ(reached.size(), 68u);

    // The user turning a page asks first, then tells.
    frame->calls.clear();
    frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
    EXPECT_EQ(frame->calls, (std::vector<std::string>{"OnNotebookPageChanging", "OnNotebookPageChanged"}));
}

// With the handlers letting every event go on, a close request destroys the frame; the frame takes every
// connection it made away before its controls go, so none of them can reach a handler of a half-destroyed
// frame while the toolkit tears the windows down.
TEST_F(EditorFrameTest, CloseRequestDestroysTheFrameAndItsConnectionsGoFirst)
{
    std::set<wxEvtHandler*> sources = {frame};
    for (const Connection& c : connections())
        sources.insert(c.source(*frame));
    const wxEvtHandler* receiver = frame;
    int connected = 0;
    for (wxEvtHandler* source : sources)
        connected += qem::test::connectionsTo(source, receiver);
    // The close request, 27 menu commands, two notebook events, 40 control events.
    EXPECT_EQ(connected, 70);

    // Each window, as it goes, tells how many of the frame's handlers it still holds.
    int left = 0;
    size_t destroyed = 0;
    for (wxEvtHandler* source : sources)
        source->Bind(wxEVT_DESTROY, [&, source, receiver](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() == source) {
                left += qem::test::connectionsTo(source, receiver);
                ++destroyed;
            }
        });

    // A frame in use: shown, on its last page, with entries selected in its lists.
    showAndSettle();
    frame->m_listStops->Append("Entrance");
    frame->m_listStops->SetSelection(0);
    frame->m_listTours->Append("Tour");
    frame->m_listTours->SetSelection(0);
    frame->m_notebook->SetSelection(WxQEMCMS::PageTours);
    pumpEvents(100);

    frame->calls.clear();
    EXPECT_TRUE(frame->Close());
    EXPECT_EQ(frame->calls, std::vector<std::string>{"OnClose"});
    pumpEvents(200);
    EXPECT_FALSE(alive);
    EXPECT_EQ(destroyed, sources.size());
    EXPECT_EQ(left, 0);
}

// After the frame's first idle event the sash stands at the pages' width, whatever the frame's size did
// meanwhile: 250 pixels, or as wide as the pages' controls need (this toolkit's buttons are wider than the
// design's); a place the user gives it later stays through later idle events.
TEST_F(EditorFrameTest, SashStandsAtThePagesWidthAfterTheFirstIdleEventAndKeepsALaterMove)
{
    wxSplitterWindow* splitter = frame->m_splitter;
    EXPECT_EQ(splitter->GetName(), "splitter");
    EXPECT_EQ(splitter->GetWindowStyleFlag() & (wxSP_3D | wxSP_NO_XP_THEME), wxSP_3D | wxSP_NO_XP_THEME);
    EXPECT_EQ(splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(splitter->GetWindow1(), frame->m_panelLeft);
    EXPECT_EQ(splitter->GetWindow2(), frame->m_panelRight);
    EXPECT_EQ(splitter->GetMinimumPaneSize(), 250);

    EXPECT_EQ(frame->m_pagesWidth, std::max(250, frame->m_panelLeft->GetBestSize().x));
    frame->SetSize(1200, 800);
    showAndSettle();
    EXPECT_EQ(splitter->GetSashPosition(), frame->m_pagesWidth);
    EXPECT_GE(frame->m_panelLeft->GetSize().x, frame->m_panelLeft->GetBestSize().x);
    splitter->SetSashPosition(420);
    pumpEvents(200);
    frame->SetSize(1100, 760);
    pumpEvents(200);
    EXPECT_EQ(splitter->GetSashPosition(), 420);
}

// The frame never gets smaller than 640 x 460, the left pane never narrower than 250 pixels, and the right
// pane, empty for the 3-D view, never smaller than 300 x 300.
TEST_F(EditorFrameTest, FrameAndPanesKeepTheirMinimumSizes)
{
    EXPECT_EQ(frame->GetMinSize(), wxSize(640, 460));
    EXPECT_EQ(frame->GetMaxSize(), wxDefaultSize);
    EXPECT_EQ(frame->m_panelRight->GetMinSize(), wxSize(300, 300));
    EXPECT_TRUE(frame->m_sizerRight->IsEmpty());
    EXPECT_EQ(frame->m_panelRight->GetSizer(), frame->m_sizerRight);
    showAndSettle();

    frame->SetSize(200, 150);
    pumpEvents(200);
    EXPECT_GE(frame->GetSize().x, 640);
    EXPECT_GE(frame->GetSize().y, 460);

    wxSplitterWindow* splitter = frame->m_splitter;
    splitter->SetSashPosition(40);
    pumpEvents(100);
    EXPECT_GE(frame->m_panelLeft->GetSize().x, 250);
    splitter->SetSashPosition(splitter->GetClientSize().x - 40);
    pumpEvents(100);
    EXPECT_GE(frame->m_panelRight->GetSize().x, 300);
    EXPECT_GE(frame->m_panelRight->GetSize().y, 300);
}

// When the frame grows, the lists take the extra height; the stop's thumbnail keeps exactly 128 x 96 and the
// Stops page's lower part its natural height, and the item's thumbnail asks for 96 x 96.
TEST_F(EditorFrameTest, ListsTakeTheExtraHeightAndTheThumbnailKeepsItsSize)
{
    frame->SetSize(1024, 700);
    showAndSettle();
    struct Grown
    {
        int page;
        std::vector<wxWindow*> lists;
    };
    const Grown pages[] = {{WxQEMCMS::PageItems, {frame->m_listItems}},
                           {WxQEMCMS::PageStops, {frame->m_listStops}},
                           {WxQEMCMS::PageTours, {frame->m_listTours, frame->m_listTourStops}}};
    for (const Grown& page : pages) {
        SCOPED_TRACE(page.page);
        frame->SetSize(1024, 700);
        frame->m_notebook->SetSelection(page.page);
        pumpEvents(200);
        std::vector<int> before;
        for (wxWindow* list : page.lists)
            before.push_back(list->GetSize().y);
        const wxSize lowerPart = frame->m_sizerStopDetails->GetSize();

        frame->SetSize(1200, 950);
        pumpEvents(300);
        for (size_t i = 0; i < page.lists.size(); ++i)
            EXPECT_GT(page.lists[i]->GetSize().y, before[i]) << page.lists[i]->GetName();
        EXPECT_EQ(frame->m_bitmapViewpoint->GetSize(), wxSize(128, 96));
        if (page.page == WxQEMCMS::PageStops) {
            EXPECT_EQ(frame->m_sizerStopDetails->GetSize().y, lowerPart.y);
        }
    }
    EXPECT_EQ(frame->m_bitmapItem->GetMinSize(), wxSize(96, 96));
}

// The description's address label never resizes itself to its text; it spans its column, so that an address
// set later has room to show.
TEST_F(EditorFrameTest, DescriptionSourceLabelHasRoomForAnAddress)
{
    frame->m_notebook->SetSelection(WxQEMCMS::PageStops);
    showAndSettle();
    frame->m_textDescriptionSource->SetLabel("...ple.org/rooms/hall/a.html");
    frame->m_pageStops->Layout();
    pumpEvents(100);
    // As wide as the line above it, which spans the column; made empty and aligned right it would stay one
    // pixel wide.
    EXPECT_GE(frame->m_textDescriptionSource->GetSize().x, frame->m_lineDescription->GetSize().x - 10);
    EXPECT_GT(frame->m_textDescriptionSource->GetSize().x, 100);
}

// One screenshot of each page, each showing more than one colour.
TEST_F(EditorFrameTest, ScreenshotOfEachPage)
{
    frame->SetSize(1024, 700);
    frame->SetIcon(qem::forms::editorIcon());
    showAndSettle();
    const std::pair<int, const char*> pages[] = {
        {WxQEMCMS::PageItems, "items"}, {WxQEMCMS::PageStops, "stops"}, {WxQEMCMS::PageTours, "tours"}};
    for (const auto& [page, name] : pages) {
        frame->m_notebook->SetSelection(page);
        const std::filesystem::path shot = qem::test::screenshot(name, frame);
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
        EXPECT_FALSE(qem::test::isOneColour(picture)) << shot;
    }
}

// Built after the user chose Italian, the frame shows every text of its menus and pages in Italian.
TEST(EditorFrameLanguage, EveryTextIsLookedUpWhenItIsSet)
{
    qem::test::startGuiTests();
    std::vector<wxString> english;
    {
        WxQEMCMS frame("QEM", wxSize(1024, 700));
        english = qem::test::textsOf(&frame);
    }
    const qem::test::ItalianCatalogue italian;
    ASSERT_TRUE(italian.loaded());
    WxQEMCMS frame("QEM", wxSize(1024, 700));
    EXPECT_GT(english.size(), 100u);
    qem::test::expectShownInItalian(english, qem::test::textsOf(&frame), italian);
}

} // namespace
