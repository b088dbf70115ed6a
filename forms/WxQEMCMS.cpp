/*
 * Builds the editor frame's whole interface in code: the constructor makes the menu bar, then a
 * splitter whose left pane gets a notebook filled by one builder per page and whose right pane
 * stays an empty panel, and last binds every handler. The file-local helpers create controls with
 * their initial state and build the layouts that recur (flexible grids, rows of equal buttons, a
 * list over its buttons and a line), so the page builders only arrange them. Each builder stores
 * the controls it makes in the frame's members, which connectHandlers then reads, so every builder
 * must run before it. The destructor unbinds the same list.
 */
#include "WxQEMCMS.h"

#include "EditorArt.h"
#include "FormKit.h"

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>

#include <algorithm>
#include <initializer_list>

namespace {

/// Appends an item to `menu` and gives it its initial state at once.
wxMenuItem* appendItem(wxMenu* menu, int id, const wxString& label, const wxString& help = wxEmptyString,
                       wxItemKind kind = wxITEM_NORMAL, bool enabled = true, bool checked = false)
{
    // The item is created with its parent menu and kind, appended, and only then given its enabled
    // and checked state, so that state applies to the item as it sits in the menu.
    auto* item = new wxMenuItem(menu, id, label, help, kind);
    menu->Append(item);
    if (!enabled)
        item->Enable(false);
    // For a radio item, checking it moves the group's check away from whichever item held it. The
    // first radio item of a new group starts checked, so checking a later one such as Normal takes
    // the mark from Slow.
    if (checked)
        item->Check(true);
    return item;
}

/// Gives a command its key, shown beside its label in the menu.
void setKey(wxMenuItem* item, wxAcceleratorEntry key)
{
    // The entry is taken by value, so callers can pass a temporary such as a stock accelerator or
    // a freshly built Ctrl+Q.
    item->SetAccel(&key);
}

/// A flexible grid of `columns` columns whose rows follow from its entries, flexible in both directions.
wxFlexGridSizer* flexGrid(int columns, std::initializer_list<int> growableColumns,
                          std::initializer_list<int> growableRows,
                          wxFlexSizerGrowMode mode = wxFLEX_GROWMODE_SPECIFIED)
{
    // Zero rows makes the grid add rows as entries arrive: with one column, every Add starts a new
    // row, so the row indices passed to growableRows count entries from 0.
    auto* grid = new wxFlexGridSizer(0, columns, 0, 0);
    for (const int column : growableColumns)
        grid->AddGrowableCol(column);
    for (const int row : growableRows)
        grid->AddGrowableRow(row);
    // Both directions are flexible, so each row takes the height of its tallest entry and each
    // column the width of its widest entry, instead of all cells sharing one size.
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(mode);
    return grid;
}

// A button with an optional tooltip, given only when not empty, and an optional disabled state.
// The id defaults to wxID_ANY because the handlers are bound on the button itself, not by id.
wxButton* makeButton(wxWindow* parent, const wxString& label, const wxString& tooltip = wxEmptyString,
                     bool enabled = true, int id = wxID_ANY)
{
    auto* button = new wxButton(parent, id, label);
    if (!tooltip.empty())
        button->SetToolTip(tooltip);
    if (!enabled)
        button->Enable(false);
    return button;
}

wxBitmapButton* makeBitmapButton(wxWindow* parent, int id, const wxBitmap& picture, const wxString& tooltip,
                                 bool enabled = true)
{
    // wxBU_AUTODRAW lets the toolkit draw the button's frame around the picture.
    auto* button = new wxBitmapButton(parent, id, picture, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    button->SetToolTip(tooltip);
    if (!enabled)
        button->Enable(false);
    return button;
}

// A list box whose minimum height is fixed and whose width is left to the sizer, with -1 standing
// for the default.
wxListBox* makeList(wxWindow* parent, int minimumHeight)
{
    auto* list = new wxListBox(parent, wxID_ANY);
    list->SetMinSize(wxSize(-1, minimumHeight));
    return list;
}

// A separator line, horizontal unless wxLI_VERTICAL is passed. The page sizers stretch it along
// its length with wxEXPAND.
wxStaticLine* makeLine(wxWindow* parent, long direction = wxLI_HORIZONTAL)
{
    return new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, direction);
}

wxStaticText* makeLabel(wxWindow* parent, const wxString& text, long style = 0)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style);
    // Wrap(-1) turns wrapping off, so the label keeps its text on one line.
    label->Wrap(-1);
    return label;
}

/// A button of a row, made into its member.
struct RowButton
{
    // The address of the frame member that receives the created button. buttonRow writes through
    // it, which is why each entry passes &m_button....
    wxButton** member;
    wxString label;
    wxString tooltip;
    bool enabled = true;
    int id = wxID_ANY;
};

/// The buttons side by side in a grid of one row, each [0, wxEXPAND | wxALL, 2].
wxGridSizer* buttonRow(wxWindow* parent, std::initializer_list<RowButton> buttons)
{
    // One column per button and rows made on demand gives a single row. A grid sizer makes every
    // cell the size of its largest entry, so, for example, the four item buttons come out equally
    // wide, each as wide as the widest label.
    auto* row = new wxGridSizer(0, int(buttons.size()), 0, 0);
    for (const RowButton& button : buttons) {
        *button.member = makeButton(parent, button.label, button.tooltip, button.enabled, button.id);
        row->Add(*button.member, 0, wxEXPAND | wxALL, 2);
    }
    return row;
}

/// The head of a page: its list, which takes the height, the row of the list's buttons and a line below.
wxFlexGridSizer* listColumn(wxWindow* page, wxListBox*& list, int minimumHeight,
                            std::initializer_list<RowButton> buttons, int buttonsProportion = 0,
                            wxFlexSizerGrowMode mode = wxFLEX_GROWMODE_SPECIFIED)
{
    // One column with row 0 growable, so the list, added first, takes any extra height while the
    // buttons and the line keep theirs.
    wxFlexGridSizer* column = flexGrid(1, {0}, {0}, mode);
    // `list` is a reference to the frame member, so the caller's member points at the new list
    // when this returns.
    list = makeList(page, minimumHeight);
    column->Add(list, 1, wxEXPAND | wxALL, 5);
    // The row of buttons sits right below the list, with its proportion left to the caller: the
    // Items page passes 1, the Stops and Tours pages 0.
    column->Add(buttonRow(page, buttons), buttonsProportion, wxEXPAND, 2);
    column->Add(makeLine(page), 0, wxEXPAND | wxALL, 5);
    return column;
}

/// Gives the page its sizer, lays it out and fits the sizer to it.
void finishPage(wxPanel* page, wxSizer* sizer)
{
    // The order matters: the sizer is attached, laid out, then Fit sizes the page to the sizer's
    // minimum. That size is what the notebook, and later the left pane's best size, are computed
    // from.
    page->SetSizer(sizer);
    page->Layout();
    sizer->Fit(page);
}

} // namespace

// The frame has no parent, so it is a top-level window. Its style adds tab traversal to the
// default frame decorations.
WxQEMCMS::WxQEMCMS(const wxString& title, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL,
              "frame")
{
    // Sets only a minimum, 640 by 460; wxDefaultSize leaves the maximum unlimited.
    SetSizeHints(wxSize(640, 460), wxDefaultSize);

    // The menu bar comes first: it assigns the ids of the "?" items that connectHandlers binds
    // later.
    buildMenuBar();

    auto* frameSizer = new wxBoxSizer(wxVERTICAL);

    // The splitter is the frame's only child in its sizer. The left and right panels are both its
    // children, as a splitter needs for SplitVertically.
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_3D | wxSP_NO_XP_THEME, "splitter");
    // Neither pane can be dragged narrower than 250 pixels, the same floor that m_pagesWidth
    // starts from.
    m_splitter->SetMinimumPaneSize(250);

    m_panelLeft =
        new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    // All three pages are children of this notebook, so it must exist before the page builders
    // run.
    m_notebook = new wxNotebook(m_panelLeft, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    buildItemsPage();
    buildStopsPage();
    buildToursPage();
    // The notebook fills the left panel entirely, with proportion 1, expansion and no border.
    leftSizer->Add(m_notebook, 1, wxEXPAND | wxALL, 0);
    m_panelLeft->SetSizer(leftSizer);
    m_panelLeft->Layout();
    leftSizer->Fit(m_panelLeft);

    // The right pane is created empty. Its sizer has no entries here, so it holds nothing until
    // something is added to m_sizerRight.
    m_panelRight = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    // With the 250-pixel left minimum, this keeps room for a view at least 300 pixels wide and
    // tall.
    m_panelRight->SetMinSize(wxSize(300, 300));
    m_sizerRight = new wxBoxSizer(wxVERTICAL);
    m_panelRight->SetSizer(m_sizerRight);
    m_panelRight->Layout();
    m_sizerRight->Fit(m_panelRight);

    // The pages come in 250 pixels wide, or as wide as their controls need in the language shown; every
    // group of every page counts, as all are shown now.
    m_pagesWidth = std::max(250, m_panelLeft->GetBestSize().x);
    // For example, if the pages' best width is 312 pixels, the sash starts at 312; if it is 230,
    // the sash starts at 250.
    m_splitter->SplitVertically(m_panelLeft, m_panelRight, m_pagesWidth);
    // The frame's final size is known only once it is laid out and shown.
    qem::forms::setSashOnFirstIdle(m_splitter, m_pagesWidth);

    // Proportion 1 with wxEXPAND makes the splitter fill the frame's whole client area.
    frameSizer->Add(m_splitter, 1, wxEXPAND, 0);
    SetSizer(frameSizer);
    Layout();

    // Binding comes last because connectHandlers dereferences every control and reads the "?" ids,
    // all set by the calls above.
    connectHandlers(true);
}

WxQEMCMS::~WxQEMCMS()
{
    // Unbinds with exactly the arguments used when binding, which Unbind needs in order to find
    // each handler. The child controls still exist here, since the frame's base destroys its
    // children only after this destructor has run.
    connectHandlers(false);
}

void WxQEMCMS::buildMenuBar()
{
    // The bar is built in full and attached with SetMenuBar only at the end.
    m_menubar = new wxMenuBar(0);

    m_menuFile = new wxMenu();
    // The File commands take the keys of every desktop editor: the toolkit's own for those it has a stock
    // command of (new, open, save), Ctrl+Q to quit.
    setKey(appendItem(m_menuFile, IdNewExhibition, _("New Exhibition"), _("Create a new virtual exhibition")),
           wxGetStockAccelerator(wxID_NEW));
    // Save starts disabled, as do every Export, Edit, View and Advanced command below. Only New,
    // Load, Exit and the "?" items start enabled.
    setKey(appendItem(m_menuFile, IdLoadExhibition, _("Load Exhibition"), _("Load a virtual exhibition")),
           wxGetStockAccelerator(wxID_OPEN));
    setKey(appendItem(m_menuFile, IdSaveExhibition, _("Save Exhibition"),
                      _("Save the current virtual exhibition"), wxITEM_NORMAL, false),
           wxGetStockAccelerator(wxID_SAVE));
    // The Export submenu is filled before it is appended to File, and its pointer is kept in
    // m_menuExport.
    m_menuExport = new wxMenu();
    appendItem(m_menuExport, IdExportStaticScene, _("Static Scene"), _("Export the static scene"),
               wxITEM_NORMAL, false);
    appendItem(m_menuExport, IdExportVrmlX3d, _("Exhibition in VRML/X3D format"),
               _("Export the current virtual exhibition in VRML/X3D format"), wxITEM_NORMAL, false);
    m_menuFile->AppendSubMenu(m_menuExport, _("Export"));
    m_menuFile->AppendSeparator();
    // Exit has no stock accelerator here, so its entry is built by hand: Ctrl plus the letter Q.
    setKey(appendItem(m_menuFile, IdExit, _("Exit"), _("Close the application")),
           wxAcceleratorEntry(wxACCEL_CTRL, 'Q'));
    m_menubar->Append(m_menuFile, _("File"));

    m_menuEdit = new wxMenu();
    appendItem(m_menuEdit, IdChangeEnvironment, _("Change Exhibition Environment"),
               _("Load a new environment from file"), wxITEM_NORMAL, false);
    m_menuNavigation = new wxMenu();
    // Walk and Fly form one radio group. The separator after Fly ends it, so Slow, Normal and Fast
    // start a second group, and Headlight is an independent check item.
    appendItem(m_menuNavigation, IdWalk, _("Walk"), wxEmptyString, wxITEM_RADIO, false, true);
    appendItem(m_menuNavigation, IdFly, _("Fly"), wxEmptyString, wxITEM_RADIO, false);
    m_menuNavigation->AppendSeparator();
    appendItem(m_menuNavigation, IdSlow, _("Slow"), wxEmptyString, wxITEM_RADIO, false);
    appendItem(m_menuNavigation, IdNormal, _("Normal"), wxEmptyString, wxITEM_RADIO, false, true);
    appendItem(m_menuNavigation, IdFast, _("Fast"), wxEmptyString, wxITEM_RADIO, false);
    m_menuNavigation->AppendSeparator();
    appendItem(m_menuNavigation, IdHeadlight, _("Headlight"), wxEmptyString, wxITEM_CHECK, false);
    m_menuEdit->AppendSubMenu(m_menuNavigation, _("Navigation"));
    m_menubar->Append(m_menuEdit, _("Edit"));

    m_menuView = new wxMenu();
    // The four view modes are one radio group, closed by the separator and by the normal Choose
    // Camera item. Forward-Up and North-Up make a separate group.
    appendItem(m_menuView, IdFirstPerson, _("First Person (FP)"), wxEmptyString, wxITEM_RADIO, false, true);
    appendItem(m_menuView, IdMap, _("Map"), wxEmptyString, wxITEM_RADIO, false);
    appendItem(m_menuView, IdFirstPersonMap, _("FP + Map overlayed"), wxEmptyString, wxITEM_RADIO, false);
    appendItem(m_menuView, IdMapFirstPerson, _("Map + FP overlayed"), wxEmptyString, wxITEM_RADIO, false);
    m_menuView->AppendSeparator();
    appendItem(m_menuView, IdChooseCamera, _("Choose Camera"), wxEmptyString, wxITEM_NORMAL, false);
    m_menuView->AppendSeparator();
    appendItem(m_menuView, IdForwardUpMap, _("Forward-Up Map"), wxEmptyString, wxITEM_RADIO, false, true);
    appendItem(m_menuView, IdNorthUpMap, _("North-Up Map"), wxEmptyString, wxITEM_RADIO, false);
    m_menuView->AppendSeparator();
    appendItem(m_menuView, IdScreenshot, _("Take a screenshot"), wxEmptyString, wxITEM_NORMAL, false);
    m_menubar->Append(m_menuView, _("View"));

    m_menuHelp = new wxMenu();
    // Appending with wxID_ANY makes the toolkit generate an id. It is read back right away,
    // because connectHandlers needs it to route the menu event.
    mHelpId = appendItem(m_menuHelp, wxID_ANY, _("Help"))->GetId();
    mLicenseId = appendItem(m_menuHelp, wxID_ANY, _("License"))->GetId();
    mAboutId = appendItem(m_menuHelp, wxID_ANY, _("About"))->GetId();
    // Appending a menu to the bar hands it to the bar, so none of these menus is deleted here.
    m_menubar->Append(m_menuHelp, _("?"));

    m_menuAdvanced = new wxMenu();
    appendItem(m_menuAdvanced, IdShowStructure, _("Show Structure"), _("Show the structure of the VE"),
               wxITEM_CHECK, false);
    appendItem(m_menuAdvanced, IdZovParameters, _("ZOV Parameters"),
               _("Scopelet camera-composition engine settings"), wxITEM_NORMAL, false);
    appendItem(m_menuAdvanced, IdShowLog, _("Show Log"), _("Show Ogre.log"), wxITEM_NORMAL, false);
    m_menubar->Append(m_menuAdvanced, _("Advanced"));

    SetMenuBar(m_menubar);
}

void WxQEMCMS::buildItemsPage()
{
    m_pageItems = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    // One column whose row 1 grows. The rows follow the order of the Add calls: 0 is the
    // Manipulation box, 1 the item list with its buttons, and 2 the properties box.
    wxFlexGridSizer* outer = flexGrid(1, {0}, {1});

    // The box's controls are created as children of the static box itself, taken from its sizer,
    // not of the page.
    auto* manipulation = new wxStaticBoxSizer(wxHORIZONTAL, m_pageItems, _("Manipulation"));
    wxStaticBox* manipulationBox = manipulation->GetStaticBox();
    m_buttonSelect =
        makeBitmapButton(manipulationBox, IdSelectMode, qem::forms::selectPicture(), _("Select Item"));
    // Select is the mode the editor starts in.
    m_buttonSelect->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    manipulation->Add(m_buttonSelect, 0, wxALL, 1);
    m_buttonMove = makeBitmapButton(manipulationBox, IdMoveMode, qem::forms::movePicture(), _("Move Item"));
    manipulation->Add(m_buttonMove, 0, wxALL, 1);
    m_buttonRotate =
        makeBitmapButton(manipulationBox, IdRotateMode, qem::forms::rotatePicture(), _("Rotate Item"));
    manipulation->Add(m_buttonRotate, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    m_buttonResize =
        makeBitmapButton(manipulationBox, IdResizeMode, qem::forms::resizePicture(), _("Resize Item"));
    manipulation->Add(m_buttonResize, 0, wxALIGN_CENTER_VERTICAL | wxALL, 1);
    manipulation->Add(makeLine(manipulationBox, wxLI_VERTICAL), 0, wxEXPAND | wxALL, 3);
    // Undo and Redo start disabled and carry no fixed id; their clicks reach the frame through
    // handlers bound on the buttons themselves.
    m_buttonUndo =
        makeBitmapButton(manipulationBox, wxID_ANY, qem::forms::undoPicture(), _("Undo manipulation"), false);
    manipulation->Add(m_buttonUndo, 0, wxALL, 1);
    m_buttonRedo =
        makeBitmapButton(manipulationBox, wxID_ANY, qem::forms::redoPicture(), _("Redo manipulation"), false);
    manipulation->Add(m_buttonRedo, 0, wxALL, 1);
    outer->Add(manipulation, 0, wxEXPAND | wxALL, 2);

    // Only Add starts enabled. Remove, Clone and Rename start disabled, since there is nothing yet
    // to act on.
    wxFlexGridSizer* itemList =
        listColumn(m_pageItems, m_listItems, 100,
                   {{&m_buttonAddItem, _("Add"), _("Add a new item from file"), true, IdAddItem},
                    {&m_buttonRemoveItem, _("Remove"), _("Remove the item"), false, IdRemoveItem},
                    {&m_buttonCloneItem, _("Clone"), _("Clone the item"), false, IdCloneItem},
                    {&m_buttonRenameItem, _("Rename"), _("Rename the item"), false, IdRenameItem}},
                   1);
    outer->Add(itemList, 1, wxEXPAND | wxALL, 0);

    m_sizerItemProperties = new wxStaticBoxSizer(wxHORIZONTAL, m_pageItems, _("Item properties"));
    wxStaticBox* propertiesBox = m_sizerItemProperties->GetStaticBox();
    m_sizerItemPropertiesColumn = new wxBoxSizer(wxVERTICAL);
    m_sizerItemPropertiesColumn->Add(makeLabel(propertiesBox, _("Rest on the side:")), 0, wxALL, 5);
    // The choice's indices follow this array, so 0 is None, 1 Top, and so on up to 6 Back. The
    // count 7 passed below must match its length.
    const wxString sides[] = {_("None"), _("Top"), _("Bottom"), _("Left"), _("Right"), _("Front"), _("Back")};
    m_choiceRestSide = new wxChoice(propertiesBox, IdRestSide, wxDefaultPosition, wxDefaultSize, 7, sides);
    m_choiceRestSide->SetSelection(0);
    m_sizerItemPropertiesColumn->Add(m_choiceRestSide, 0, wxEXPAND | wxALL, 5);
    // A 15-pixel high empty spacer separating the side choice from the Hide check box.
    m_sizerItemPropertiesColumn->Add(0, 15, 0, 0, 5);
    m_checkHideItem = new wxCheckBox(propertiesBox, IdHideItem, _("Hide item"));
    m_sizerItemPropertiesColumn->Add(m_checkHideItem, 0, wxEXPAND | wxALL, 5);
    m_sizerItemProperties->Add(m_sizerItemPropertiesColumn, 1, wxALIGN_CENTER_VERTICAL, 5);
    // An empty 96 by 96 bitmap reserves the item picture's place beside the properties even before
    // any picture is set.
    m_bitmapItem =
        new wxStaticBitmap(propertiesBox, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(96, 96));
    m_sizerItemProperties->Add(m_bitmapItem, 0, wxALL, 5);
    outer->Add(m_sizerItemProperties, 0, wxEXPAND | wxALL, 2);

    finishPage(m_pageItems, outer);
    // The last argument selects the page, so Items is the page shown at start; the other two pages
    // are added unselected.
    m_notebook->AddPage(m_pageItems, _("Items"), true);
}

void WxQEMCMS::buildStopsPage()
{
    m_pageStops =
        new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    // Row 0, the stop list with its buttons, is the only row that grows; the details below keep
    // their own height.
    wxFlexGridSizer* outer = flexGrid(1, {0}, {0});

    // The Stops list column uses wxFLEX_GROWMODE_ALL, unlike the Items and Tours columns. Only
    // Create starts enabled.
    wxFlexGridSizer* stopList = listColumn(m_pageStops, m_listStops, 100,
                                           {{&m_buttonCreateStop, _("Create"), _("Create a new stop")},
                                            {&m_buttonDeleteStop, _("Delete"), _("Delete the stop"), false},
                                            {&m_buttonRenameStop, _("Rename"), _("Rename the stop"), false}},
                                           0, wxFLEX_GROWMODE_ALL);
    outer->Add(stopList, 1, wxEXPAND | wxALL, 0);

    m_sizerStopDetails = new wxBoxSizer(wxVERTICAL);

    m_sizerStopPosition = new wxStaticBoxSizer(wxVERTICAL, m_pageStops, _("Stop position"));
    wxStaticBox* positionBox = m_sizerStopPosition->GetStaticBox();
    // Three columns, thumbnail, line and buttons, of which only the thumbnail column, column 0,
    // grows.
    wxFlexGridSizer* positionRow = flexGrid(3, {0}, {0}, wxFLEX_GROWMODE_ALL);
    auto* thumbnailCell = new wxBoxSizer(wxVERTICAL);
    auto* thumbnailColumn = new wxBoxSizer(wxVERTICAL);
    m_bitmapViewpoint =
        new wxStaticBitmap(positionBox, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(128, 96));
    // The stop's thumbnail is rendered at exactly this size; the picture never stretches it.
    m_bitmapViewpoint->SetMinSize(wxSize(128, 96));
    m_bitmapViewpoint->SetMaxSize(wxSize(128, 96));
    // Nesting the bitmap in two vertical box sizers and centering it keeps it in the middle of the
    // growing thumbnail cell, instead of stretched.
    thumbnailColumn->Add(m_bitmapViewpoint, 0, wxALIGN_CENTER, 5);
    thumbnailCell->Add(thumbnailColumn, 1, wxEXPAND, 5);
    positionRow->Add(thumbnailCell, 1, wxEXPAND | wxALL, 5);
    m_lineViewpoint = makeLine(positionBox, wxLI_VERTICAL);
    positionRow->Add(m_lineViewpoint, 0, wxEXPAND | wxALL, 5);
    auto* positionButtons = new wxBoxSizer(wxVERTICAL);
    m_buttonSet = makeButton(positionBox, _("Set"));
    positionButtons->Add(m_buttonSet, 0, wxALL, 2);
    m_buttonCompute = makeButton(positionBox, _("Compute"));
    positionButtons->Add(m_buttonCompute, 0, wxALL, 2);
    m_buttonGoTo = makeButton(positionBox, _("Go to"));
    positionButtons->Add(m_buttonGoTo, 0, wxALL, 2);
    m_checkShowCameras = new wxCheckBox(positionBox, wxID_ANY, _("Show"));
    m_checkShowCameras->SetToolTip(_("Show/Hide cameras"));
    positionButtons->Add(m_checkShowCameras, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 7);
    positionRow->Add(positionButtons, 0, wxALIGN_CENTER, 5);
    m_sizerStopPosition->Add(positionRow, 1, wxEXPAND, 5);
    m_sizerStopDetails->Add(m_sizerStopPosition, 0, wxEXPAND | wxALL, 2);

    m_sizerDescriptionDisplay = new wxBoxSizer(wxHORIZONTAL);
    auto* description = new wxStaticBoxSizer(wxVERTICAL, m_pageStops, _("Description"));
    wxStaticBox* descriptionBox = description->GetStaticBox();
    // Two columns, label and choice, with column 1 growing, so the choice takes the box's extra
    // width.
    wxFlexGridSizer* sourceRow = flexGrid(2, {1}, {0}, wxFLEX_GROWMODE_ALL);
    sourceRow->Add(makeLabel(descriptionBox, _("Source:")), 0, wxALL, 4);
    // As with the sides, the indices follow this array: selection 3, set just below, is "None".
    const wxString sources[] = {_("Editor"), _("Url"), _("File"), _("None")};
    m_choiceSource = new wxChoice(descriptionBox, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, sources);
    m_choiceSource->SetSelection(3);
    sourceRow->Add(m_choiceSource, 0, wxEXPAND, 5);
    description->Add(sourceRow, 0, wxEXPAND | wxALL, 2);
    auto* editColumn = new wxBoxSizer(wxVERTICAL);
    m_lineDescription = makeLine(descriptionBox);
    editColumn->Add(m_lineDescription, 0, wxEXPAND | wxALL, 2);
    m_buttonEditDescription = makeButton(descriptionBox, _("Edit description"));
    // The button keeps its minimum size, wxFIXED_MINSIZE, and sits at the column's right edge.
    editColumn->Add(m_buttonEditDescription, 0, wxFIXED_MINSIZE | wxALIGN_RIGHT, 5);
    m_textDescriptionSource = makeLabel(descriptionBox, wxEmptyString, wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_textDescriptionSource->SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT,
                                            wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString));
    // The label never resizes itself to its text, so that a long address cannot push the page about; it spans
    // its column instead, its text to the right, for a label made empty would keep its empty width for good.
    editColumn->Add(m_textDescriptionSource, 0, wxEXPAND | wxALL, 5);
    description->Add(editColumn, 0, wxEXPAND | wxALL, 2);
    // In this horizontal row, the Description box has proportion 1 and so takes the extra width,
    // while the Display box keeps its own.
    m_sizerDescriptionDisplay->Add(description, 1, wxEXPAND | wxALL, 2);

    auto* display = new wxStaticBoxSizer(wxVERTICAL, m_pageStops, _("Display"));
    wxStaticBox* displayBox = display->GetStaticBox();
    m_checkShowDisplay = new wxCheckBox(displayBox, wxID_ANY, _("Show"));
    // The display check box starts ticked; the cameras check box above starts unticked.
    m_checkShowDisplay->SetValue(true);
    m_checkShowDisplay->SetToolTip(_("Show/Hide the display"));
    display->Add(m_checkShowDisplay, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 7);
    m_lineDisplay = makeLine(displayBox);
    display->Add(m_lineDisplay, 0, wxEXPAND | wxALL, 2);
    m_buttonSettings = makeButton(displayBox, _("Settings"));
    display->Add(m_buttonSettings, 0, wxALIGN_CENTER, 2);
    m_sizerDescriptionDisplay->Add(display, 0, wxEXPAND | wxALL, 2);
    m_sizerStopDetails->Add(m_sizerDescriptionDisplay, 1, wxEXPAND, 5);

    m_sizerBehaviors = new wxStaticBoxSizer(wxVERTICAL, m_pageStops, _("Behaviors"));
    // The same 1-pixel minimum height is set on this box, its column and its button row.
    m_sizerBehaviors->SetMinSize(wxSize(-1, 1));
    wxStaticBox* behaviorsBox = m_sizerBehaviors->GetStaticBox();
    wxFlexGridSizer* behaviorsColumn = flexGrid(1, {0}, {0}, wxFLEX_GROWMODE_ALL);
    behaviorsColumn->SetMinSize(wxSize(-1, 1));
    // A list only 10 pixels tall at minimum, so the Behaviors box asks for little height of its
    // own.
    m_listBehaviors = makeList(behaviorsBox, 10);
    behaviorsColumn->Add(m_listBehaviors, 0, wxEXPAND | wxALL, 5);
    auto* behaviorButtons = new wxBoxSizer(wxHORIZONTAL);
    behaviorButtons->SetMinSize(wxSize(-1, 1));
    m_buttonCreateBehavior = makeButton(behaviorsBox, _("Create"), _("Create a new condition-action"));
    behaviorButtons->Add(m_buttonCreateBehavior, 0, wxALL, 2);
    m_buttonDeleteBehavior = makeButton(behaviorsBox, _("Delete"), _("Delete the selected behavior"));
    behaviorButtons->Add(m_buttonDeleteBehavior, 0, wxALL, 2);
    behaviorsColumn->Add(behaviorButtons, 0, wxALIGN_CENTER_HORIZONTAL, 2);
    m_sizerBehaviors->Add(behaviorsColumn, 0, wxEXPAND, 5);
    m_sizerStopDetails->Add(m_sizerBehaviors, 0, wxEXPAND | wxALL, 2);

    // Proportion 0 here leaves every bit of the page's extra height to the stop list, in the
    // growable row 0.
    outer->Add(m_sizerStopDetails, 0, wxEXPAND, 5);

    finishPage(m_pageStops, outer);
    m_notebook->AddPage(m_pageStops, _("Stops"), false);
}

void WxQEMCMS::buildToursPage()
{
    m_pageTours =
        new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    // Both rows 0 and 1 grow, the tour list and the tour details, so they share the extra height;
    // the line and the Start Preview button below do not grow.
    wxFlexGridSizer* outer = flexGrid(1, {0}, {0, 1});

    wxFlexGridSizer* tourList = listColumn(m_pageTours, m_listTours, 50,
                                           {{&m_buttonCreateTour, _("Create"), _("Create a new tour")},
                                            {&m_buttonDeleteTour, _("Delete"), _("Delete the tour"), false},
                                            {&m_buttonRenameTour, _("Rename"), _("Rename the tour"), false}});
    outer->Add(tourList, 1, wxEXPAND, 0);

    // In the details grid, row 0, the Stops box, grows, while the Conditions box below keeps its
    // height.
    m_gridTourDetails = flexGrid(1, {0}, {0});
    auto* stops = new wxStaticBoxSizer(wxVERTICAL, m_pageTours, _("Stops"));
    wxStaticBox* stopsBox = stops->GetStaticBox();
    m_listTourStops = makeList(stopsBox, 50);
    stops->Add(m_listTourStops, 1, wxEXPAND | wxALL, 5);
    // These three buttons are all disabled at start and belong to the Stops box, their parent here
    // being the static box.
    m_gridTourStopButtons = buttonRow(
        stopsBox,
        {{&m_buttonAddTourStop, _("Add"), _("Add a stop to the tour"), false},
         {&m_buttonRemoveTourStop, _("Remove"), _("Remove the stop from the tour"), false},
         {&m_buttonPreview, _("Preview"), _("Start the preview from the currently selected stop"), false}});
    stops->Add(m_gridTourStopButtons, 0, wxEXPAND, 0);
    m_gridTourDetails->Add(stops, 1, wxEXPAND | wxALL, 2);

    m_sizerConditions = new wxStaticBoxSizer(wxVERTICAL, m_pageTours, _("Conditions"));
    wxStaticBox* conditionsBox = m_sizerConditions->GetStaticBox();
    // Three columns, name, description and Edit, with column 1 growing. Each call of the lambda
    // below fills exactly one row.
    wxFlexGridSizer* conditionRows = flexGrid(3, {1}, {0, 1});
    // A row each for the entry and the exit condition: its name, its description and its Edit button.
    const auto addConditionRow = [&](const wxString& name, wxStaticText*& text, wxButton*& edit,
                                     const wxString& tooltip) {
        conditionRows->Add(makeLabel(conditionsBox, name), 0, wxALIGN_RIGHT | wxALL, 5);
        // A long condition ends in an ellipsis rather than pushing its Edit button out of the page.
        text = makeLabel(conditionsBox, wxEmptyString, wxST_ELLIPSIZE_END);
        // A minimum width of 1 lets the growing column shrink below the text's width, which is
        // what makes room for the ellipsis.
        text->SetMinSize(wxSize(1, -1));
        conditionRows->Add(text, 1, wxEXPAND | wxALL, 5);
        // The button is created 65 pixels wide, with its height left to its default.
        edit = new wxButton(conditionsBox, wxID_ANY, _("Edit"), wxDefaultPosition, wxSize(65, -1));
        qem::forms::setMinWidth(edit, 65);
        edit->SetToolTip(tooltip);
        conditionRows->Add(edit, 0, 0, 5);
    };
    addConditionRow(_("Enter:"), m_textEntryCondition, m_buttonEditEntry, _("Edit the entry condition"));
    addConditionRow(_("Exit:"), m_textExitCondition, m_buttonEditExit, _("Edit the exit condition"));
    m_sizerConditions->Add(conditionRows, 0, wxEXPAND, 5);
    m_gridTourDetails->Add(m_sizerConditions, 0, wxEXPAND | wxALL, 2);
    outer->Add(m_gridTourDetails, 1, wxEXPAND, 0);

    m_lineStartPreview = makeLine(m_pageTours);
    outer->Add(m_lineStartPreview, 0, wxEXPAND | wxALL, 5);
    m_buttonStartPreview = makeButton(m_pageTours, _("Start Preview"));
    // The button is at least 30 pixels tall: if its best height is 25, it gets 30; if the font
    // makes it 34, it keeps 34.
    m_buttonStartPreview->SetMinSize(wxSize(-1, std::max(30, m_buttonStartPreview->GetBestSize().y)));
    outer->Add(m_buttonStartPreview, 0, wxEXPAND | wxALL, 5);

    finishPage(m_pageTours, outer);
    m_notebook->AddPage(m_pageTours, _("Tours"), false);
}

void WxQEMCMS::connectHandlers(bool bind)
{
    // The handler is bound on `source` with `this` as the object that receives it. wxID_ANY
    // accepts every id, which is used for controls, whose events come from themselves; for menu
    // commands, the id filters which command reaches which handler.
    const auto link = [this, bind](wxEvtHandler* source, const auto& type, auto handler, int id = wxID_ANY) {
        if (bind)
            source->Bind(type, handler, this, id);
        else
            source->Unbind(type, handler, this, id);
    };

    // The frame's own events: the close request and every menu command, including those raised by
    // the menu keys, all arrive at the frame itself.
    link(this, wxEVT_CLOSE_WINDOW, &WxQEMCMS::OnClose);
    link(this, wxEVT_MENU, &WxQEMCMS::OnNewExhibitionSelected, IdNewExhibition);
    link(this, wxEVT_MENU, &WxQEMCMS::OnLoadExhibitionSelected, IdLoadExhibition);
    link(this, wxEVT_MENU, &WxQEMCMS::OnSaveExhibitionSelected, IdSaveExhibition);
    link(this, wxEVT_MENU, &WxQEMCMS::OnExportStaticSceneSelected, IdExportStaticScene);
    link(this, wxEVT_MENU, &WxQEMCMS::OnExportVrmlX3dSelected, IdExportVrmlX3d);
    link(this, wxEVT_MENU, &WxQEMCMS::OnExitSelected, IdExit);
    link(this, wxEVT_MENU, &WxQEMCMS::OnChangeEnvironmentSelected, IdChangeEnvironment);
    link(this, wxEVT_MENU, &WxQEMCMS::OnWalkSelected, IdWalk);
    link(this, wxEVT_MENU, &WxQEMCMS::OnFlySelected, IdFly);
    link(this, wxEVT_MENU, &WxQEMCMS::OnSlowSelected, IdSlow);
    link(this, wxEVT_MENU, &WxQEMCMS::OnNormalSelected, IdNormal);
    link(this, wxEVT_MENU, &WxQEMCMS::OnFastSelected, IdFast);
    link(this, wxEVT_MENU, &WxQEMCMS::OnHeadlightSelected, IdHeadlight);
    link(this, wxEVT_MENU, &WxQEMCMS::OnFirstPersonSelected, IdFirstPerson);
    link(this, wxEVT_MENU, &WxQEMCMS::OnMapSelected, IdMap);
    link(this, wxEVT_MENU, &WxQEMCMS::OnFirstPersonMapSelected, IdFirstPersonMap);
    link(this, wxEVT_MENU, &WxQEMCMS::OnMapFirstPersonSelected, IdMapFirstPerson);
    link(this, wxEVT_MENU, &WxQEMCMS::OnChooseCameraSelected, IdChooseCamera);
    link(this, wxEVT_MENU, &WxQEMCMS::OnForwardUpMapSelected, IdForwardUpMap);
    link(this, wxEVT_MENU, &WxQEMCMS::OnNorthUpMapSelected, IdNorthUpMap);
    link(this, wxEVT_MENU, &WxQEMCMS::OnScreenshotSelected, IdScreenshot);
    // These three use the ids read back in buildMenuBar. Binding before buildMenuBar had run would
    // bind them under wxID_ANY and catch every menu command.
    link(this, wxEVT_MENU, &WxQEMCMS::OnHelpSelected, mHelpId);
    link(this, wxEVT_MENU, &WxQEMCMS::OnLicenseSelected, mLicenseId);
    link(this, wxEVT_MENU, &WxQEMCMS::OnAboutSelected, mAboutId);
    link(this, wxEVT_MENU, &WxQEMCMS::OnShowStructureSelected, IdShowStructure);
    link(this, wxEVT_MENU, &WxQEMCMS::OnZovParametersSelected, IdZovParameters);
    link(this, wxEVT_MENU, &WxQEMCMS::OnShowLogSelected, IdShowLog);
    // The notebook sends both page events. A handler of the CHANGING event can veto the switch
    // before the CHANGED event follows.
    link(m_notebook, wxEVT_NOTEBOOK_PAGE_CHANGED, &WxQEMCMS::OnNotebookPageChanged);
    link(m_notebook, wxEVT_NOTEBOOK_PAGE_CHANGING, &WxQEMCMS::OnNotebookPageChanging);

    // The mode buttons carry the Id values, but they are bound on the buttons themselves, so each
    // handler gets only its own button's clicks.
    link(m_buttonSelect, wxEVT_BUTTON, &WxQEMCMS::OnSelectClick);
    link(m_buttonMove, wxEVT_BUTTON, &WxQEMCMS::OnMoveClick);
    link(m_buttonRotate, wxEVT_BUTTON, &WxQEMCMS::OnRotateClick);
    link(m_buttonResize, wxEVT_BUTTON, &WxQEMCMS::OnResizeClick);
    link(m_buttonUndo, wxEVT_BUTTON, &WxQEMCMS::OnUndoClick);
    link(m_buttonRedo, wxEVT_BUTTON, &WxQEMCMS::OnRedoClick);
    link(m_listItems, wxEVT_LISTBOX, &WxQEMCMS::OnItemListSelected);
    link(m_listItems, wxEVT_LISTBOX_DCLICK, &WxQEMCMS::OnItemListDoubleClicked);
    link(m_buttonAddItem, wxEVT_BUTTON, &WxQEMCMS::OnAddItemClick);
    link(m_buttonRemoveItem, wxEVT_BUTTON, &WxQEMCMS::OnRemoveItemClick);
    link(m_buttonCloneItem, wxEVT_BUTTON, &WxQEMCMS::OnCloneItemClick);
    link(m_buttonRenameItem, wxEVT_BUTTON, &WxQEMCMS::OnRenameItemClick);
    link(m_choiceRestSide, wxEVT_CHOICE, &WxQEMCMS::OnRestSideChoice);
    link(m_checkHideItem, wxEVT_CHECKBOX, &WxQEMCMS::OnHideItemCheck);

    link(m_listStops, wxEVT_LISTBOX, &WxQEMCMS::OnStopListSelected);
    // This handler is bound twice, here and to the Go to button, and each binding is undone on its
    // own when unbinding.
    link(m_listStops, wxEVT_LISTBOX_DCLICK, &WxQEMCMS::OnGoToStop);
    link(m_buttonCreateStop, wxEVT_BUTTON, &WxQEMCMS::OnCreateStopClick);
    link(m_buttonDeleteStop, wxEVT_BUTTON, &WxQEMCMS::OnDeleteStopClick);
    link(m_buttonRenameStop, wxEVT_BUTTON, &WxQEMCMS::OnRenameStopClick);
    link(m_buttonSet, wxEVT_BUTTON, &WxQEMCMS::OnSetClick);
    link(m_buttonCompute, wxEVT_BUTTON, &WxQEMCMS::OnComputeClick);
    link(m_buttonGoTo, wxEVT_BUTTON, &WxQEMCMS::OnGoToStop);
    link(m_checkShowCameras, wxEVT_CHECKBOX, &WxQEMCMS::OnShowCamerasCheck);
    link(m_choiceSource, wxEVT_CHOICE, &WxQEMCMS::OnSourceChoice);
    link(m_buttonEditDescription, wxEVT_BUTTON, &WxQEMCMS::OnEditDescriptionClick);
    link(m_checkShowDisplay, wxEVT_CHECKBOX, &WxQEMCMS::OnShowDisplayCheck);
    link(m_buttonSettings, wxEVT_BUTTON, &WxQEMCMS::OnSettingsClick);
    link(m_buttonCreateBehavior, wxEVT_BUTTON, &WxQEMCMS::OnCreateBehaviorClick);
    link(m_buttonDeleteBehavior, wxEVT_BUTTON, &WxQEMCMS::OnDeleteBehaviorClick);

    // The Tours page: the tour list, its three buttons, the tour's stop list with its buttons, the
    // two condition Edit buttons and Start Preview.
    link(m_listTours, wxEVT_LISTBOX, &WxQEMCMS::OnTourListSelected);
    link(m_buttonCreateTour, wxEVT_BUTTON, &WxQEMCMS::OnCreateTourClick);
    link(m_buttonDeleteTour, wxEVT_BUTTON, &WxQEMCMS::OnDeleteTourClick);
    link(m_buttonRenameTour, wxEVT_BUTTON, &WxQEMCMS::OnRenameTourClick);
    link(m_listTourStops, wxEVT_LISTBOX, &WxQEMCMS::OnTourStopListSelected);
    link(m_buttonAddTourStop, wxEVT_BUTTON, &WxQEMCMS::OnAddTourStopClick);
    link(m_buttonRemoveTourStop, wxEVT_BUTTON, &WxQEMCMS::OnRemoveTourStopClick);
    link(m_buttonPreview, wxEVT_BUTTON, &WxQEMCMS::OnPreviewClick);
    link(m_buttonEditEntry, wxEVT_BUTTON, &WxQEMCMS::OnEditEntryClick);
    link(m_buttonEditExit, wxEVT_BUTTON, &WxQEMCMS::OnEditExitClick);
    link(m_buttonStartPreview, wxEVT_BUTTON, &WxQEMCMS::OnStartPreviewClick);
}
