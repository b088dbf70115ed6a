#pragma once

#include "FormKit.h"

#include <wx/bookctrl.h>
#include <wx/frame.h>

class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxFlexGridSizer;
class wxGridSizer;
class wxListBox;
class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxPanel;
class wxSplitterWindow;
class wxStaticBitmap;
class wxStaticBoxSizer;
class wxStaticLine;
class wxStaticText;

/// The editor frame's base: the menu bar, and a splitter whose left pane holds the notebook with the pages
/// Items, Stops and Tours and whose right pane is left empty for the 3-D view. Every menu command, the close
/// request, the notebook's page changes and every page control reach a virtual handler of their own, whose
/// default lets the event go on (so a close request destroys the frame). The File commands carry their keys
/// (Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Q). The frame is made hidden, with no status bar, tool bar or accelerator
/// table, and is not centred; the subclass shows it.
class WxQEMCMS : public wxFrame
{
public:
    /// The ids of the menu commands and of the Items page's controls. The item context menu the editor builds
    /// reuses the Items page's ids, so that its commands reach the same handlers.
    enum Id : int
    {
        IdNewExhibition = 1000,
        IdLoadExhibition = 1001,
        IdSaveExhibition = 1002,
        IdExportStaticScene = 1003,
        IdExportVrmlX3d = 1004,
        IdExit = 1005,
        IdChangeEnvironment = 1006,
        IdWalk = 1007,
        IdFly = 1008,
        IdSlow = 1009,
        IdNormal = 1010,
        IdFast = 1011,
        IdHeadlight = 1012,
        IdFirstPerson = 1013,
        IdMap = 1014,
        IdFirstPersonMap = 1015,
        IdMapFirstPerson = 1016,
        IdChooseCamera = 1017,
        IdForwardUpMap = 1018,
        IdNorthUpMap = 1019,
        IdScreenshot = 1020,
        IdShowStructure = 1021,
        IdZovParameters = 1022,
        IdShowLog = 1023,
        IdSelectMode = 1024,
        IdMoveMode = 1025,
        IdRotateMode = 1026,
        IdResizeMode = 1027,
        IdAddItem = 1028,
        IdRemoveItem = 1029,
        IdCloneItem = 1030,
        IdRenameItem = 1031,
        IdRestSide = 1032,
        IdHideItem = 1033,
    };

    /// The page indices of the notebook.
    enum Page : int
    {
        PageItems = 0,
        PageStops = 1,
        PageTours = 2,
    };

    /// The frame, hidden, with the given title and size; it cannot be made smaller than 640 x 460.
    WxQEMCMS(const wxString& title, const wxSize& size);
    ~WxQEMCMS() override;

    wxMenu* m_menuExport;
    wxButton* m_buttonSet;
    wxButton* m_buttonGoTo;
    wxGridSizer* m_gridTourStopButtons;
    wxMenuBar* m_menubar;
    wxMenu* m_menuFile;
    wxMenu* m_menuEdit;
    wxMenu* m_menuNavigation;
    wxMenu* m_menuView;
    wxMenu* m_menuHelp;
    wxMenu* m_menuAdvanced;
    wxSplitterWindow* m_splitter;
    /// The width the pages come in at: 250 pixels, or what their controls need when that is more.
    int m_pagesWidth = 250;
    wxPanel* m_panelLeft;
    wxNotebook* m_notebook;

    // Items page.
    wxPanel* m_pageItems;
    wxBitmapButton* m_buttonSelect;
    wxBitmapButton* m_buttonMove;
    wxBitmapButton* m_buttonRotate;
    wxBitmapButton* m_buttonResize;
    wxBitmapButton* m_buttonUndo;
    wxBitmapButton* m_buttonRedo;
    wxListBox* m_listItems;
    wxButton* m_buttonAddItem;
    wxButton* m_buttonRemoveItem;
    wxButton* m_buttonCloneItem;
    wxButton* m_buttonRenameItem;
    wxStaticBoxSizer* m_sizerItemProperties;
    wxBoxSizer* m_sizerItemPropertiesColumn;
    wxChoice* m_choiceRestSide;
    wxCheckBox* m_checkHideItem;
    wxStaticBitmap* m_bitmapItem;

    // Stops page.
    wxPanel* m_pageStops;
    wxListBox* m_listStops;
    wxButton* m_buttonCreateStop;
    wxButton* m_buttonDeleteStop;
    wxButton* m_buttonRenameStop;
    wxBoxSizer* m_sizerStopDetails;
    wxStaticBoxSizer* m_sizerStopPosition;
    wxStaticBitmap* m_bitmapViewpoint;
    wxStaticLine* m_lineViewpoint;
    wxButton* m_buttonCompute;
    wxCheckBox* m_checkShowCameras;
    wxBoxSizer* m_sizerDescriptionDisplay;
    wxChoice* m_choiceSource;
    wxStaticLine* m_lineDescription;
    wxButton* m_buttonEditDescription;
    wxStaticText* m_textDescriptionSource;
    wxCheckBox* m_checkShowDisplay;
    wxStaticLine* m_lineDisplay;
    wxButton* m_buttonSettings;
    wxStaticBoxSizer* m_sizerBehaviors;
    wxListBox* m_listBehaviors;
    wxButton* m_buttonCreateBehavior;
    wxButton* m_buttonDeleteBehavior;

    // Tours page.
    wxPanel* m_pageTours;
    wxListBox* m_listTours;
    wxButton* m_buttonCreateTour;
    wxButton* m_buttonDeleteTour;
    wxButton* m_buttonRenameTour;
    wxFlexGridSizer* m_gridTourDetails;
    wxListBox* m_listTourStops;
    wxButton* m_buttonAddTourStop;
    wxButton* m_buttonRemoveTourStop;
    wxButton* m_buttonPreview;
    wxStaticBoxSizer* m_sizerConditions;
    wxStaticText* m_textEntryCondition;
    wxButton* m_buttonEditEntry;
    wxStaticText* m_textExitCondition;
    wxButton* m_buttonEditExit;
    wxStaticLine* m_lineStartPreview;
    wxButton* m_buttonStartPreview;

    wxPanel* m_panelRight;
    wxBoxSizer* m_sizerRight;

protected:
    // Menus and the frame.
    virtual void OnExitSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnClose(wxCloseEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnNewExhibitionSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLoadExhibitionSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnSaveExhibitionSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnExportStaticSceneSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnExportVrmlX3dSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnChangeEnvironmentSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnWalkSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnFlySelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnSlowSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnNormalSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnFastSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnHeadlightSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnFirstPersonSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnMapSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnFirstPersonMapSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnMapFirstPersonSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnChooseCameraSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnForwardUpMapSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnNorthUpMapSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnScreenshotSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnHelpSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnLicenseSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAboutSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnShowStructureSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnZovParametersSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnShowLogSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnNotebookPageChanged(wxBookCtrlEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnNotebookPageChanging(wxBookCtrlEvent& event) { qem::forms::skipEvent(event); }

    // Items page.
    virtual void OnSelectClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnMoveClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRotateClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnResizeClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnUndoClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRedoClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnItemListSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnItemListDoubleClicked(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAddItemClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRemoveItemClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCloneItemClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRenameItemClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRestSideChoice(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnHideItemCheck(wxCommandEvent& event) { qem::forms::skipEvent(event); }

    // Stops page. A double click on a stop and a click on "Go to" both reach OnGoToStop.
    virtual void OnStopListSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnGoToStop(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCreateStopClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnDeleteStopClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRenameStopClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnSetClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnComputeClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnShowCamerasCheck(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnSourceChoice(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnEditDescriptionClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnShowDisplayCheck(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnSettingsClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCreateBehaviorClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnDeleteBehaviorClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }

    // Tours page.
    virtual void OnTourListSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnCreateTourClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnDeleteTourClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRenameTourClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnTourStopListSelected(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnAddTourStopClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnRemoveTourStopClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnPreviewClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnEditEntryClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnEditExitClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnStartPreviewClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }

private:
    void buildMenuBar();
    void buildItemsPage();
    void buildStopsPage();
    void buildToursPage();
    /// Binds (or, with `bind` false, unbinds) every handler, in one list so that the two never differ.
    void connectHandlers(bool bind);

    // The "?" items get their ids from the toolkit; they are connected under the ids they got.
    int mHelpId = wxID_ANY;
    int mLicenseId = wxID_ANY;
    int mAboutId = wxID_ANY;
};
