// The editor frame's Items page and item context menu.

#include "QEMCMS.h"

#include "Cameras.h"
#include "Cursors.h"
#include "DialogYesNo.h"
#include "Exhibition.h"
#include "FileFilters.h"
#include "GuardedCall.h"
#include "Manipulation.h"
#include "NameQuestion.h"
#include "ToolkitImage.h"
#include "Picking.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "StartFolder.h"
#include "StopInstance.h"

#include "Action.h"
#include "Condition.h"

#include <OgreSceneNode.h>

#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

#include <array>

namespace {

/// The manipulation modes: select, move, scale, rotate.
enum Mode : int
{
    // Each mode's value is an index into the cursor and button arrays in setManipulationMode and
    // into the radio ids in showItemMenu, so all three lists must keep this order: select, move,
    // scale, rotate.
    SelectMode = 0,
    MoveMode = 1,
    ScaleMode = 2,
    RotateMode = 3,
};

/// The labels of the rest sides, in the order of their values.
const std::array<const char*, 7> kSideLabels = {
    wxTRANSLATE("None"),  wxTRANSLATE("Top"),   wxTRANSLATE("Bottom"), wxTRANSLATE("Left"),
    wxTRANSLATE("Right"), wxTRANSLATE("Front"), wxTRANSLATE("Back")};

/// What in the tours names an item first.
enum class TourReference
{
    // Only None lets OnRemoveItemClick go on to remove the item; each other value picks the
    // message that explains the refusal.
    None,
    Condition,
    Action,
};

/// A click on, nearness to or distance from the item.
bool conditionUsesItem(const Condition* condition, const std::string& item)
{
    // A null condition, or a condition of another kind, casts to null and counts as not using the
    // item.
    const auto* named = dynamic_cast<const CItem*>(condition);
    return named && named->getName() == item;
}

/// Highlighting, showing or hiding the item.
bool actionUsesItem(const Action* action, const std::string& item)
{
    const auto* named = dynamic_cast<const AItem*>(action);
    if (!named || named->getName() != item)
        return false;
    // An AItem that names the item but has any other type does not count as a use, so it never
    // blocks a removal.
    const int type = action->getType();
    return type == 1 || type == 3 || type == 4;
}

/// The first reference to the item in the tours, in tour order and in each tour in stop order: the entry
/// condition, the exit condition, then each transition's condition and action.
TourReference findTourReference(const Tours& tours, const std::string& item)
{
    // The search stops at the first hit. Within a transition the condition is tested before the
    // action, so a transition whose condition and action both name the item reports Condition.
    for (std::size_t t = 0; t < tours.size(); ++t) {
        const Tour* tour = tours.getTour(int(t));
        for (const StopInstance* instance : tour->getInstances()) {
            if (conditionUsesItem(instance->getEntry(), item) || conditionUsesItem(instance->getExit(), item))
                return TourReference::Condition;
            const BehaviorList& transitions = instance->getTransitions();
            for (std::size_t b = 0; b < transitions.size(); ++b) {
                if (conditionUsesItem(transitions.at(b).condition.get(), item))
                    return TourReference::Condition;
                if (actionUsesItem(transitions.at(b).action.get(), item))
                    return TourReference::Action;
            }
        }
    }
    return TourReference::None;
}

/// After an undo or redo: the item replayed is selected in the list when it is listed.
void selectReplayed(wxListBox* list, const std::string& item)
{
    // An empty name selects nothing and leaves the list as the caller cleared it.
    if (item.empty())
        return;
    // A name that is not in the list leaves the list with no selection.
    const int index = list->FindString(qem::toWx(item));
    if (index != wxNOT_FOUND)
        list->SetSelection(index);
}

} // namespace

// The popup is built once and shown by showItemMenu. Each Side item's id is its index in
// kSideLabels, and the handlers use that id as the side value: the range bound here,
// OnRestSideChoice, which reads event.GetId(), and showItemMenu's Check(item->restSide).
void QEMCMS::buildItemMenu()
{
    itemMenu = std::make_unique<wxMenu>();
    itemMenu->AppendRadioItem(IdSelectMode, _("Select"));
    itemMenu->AppendRadioItem(IdMoveMode, _("Translate"));
    itemMenu->AppendRadioItem(IdRotateMode, _("Rotate"));
    itemMenu->AppendRadioItem(IdResizeMode, _("Scale"));
    itemMenu->AppendSeparator();
    auto* sides = new wxMenu;
    for (std::size_t side = 0; side < kSideLabels.size(); ++side)
        sides->AppendRadioItem(int(side), wxGetTranslation(kSideLabels[side]));
    itemMenu->AppendSubMenu(sides, _("Side"));
    itemMenu->AppendSeparator();
    itemMenu->Append(IdRemoveItem, _("Remove"));
    itemMenu->Append(IdCloneItem, _("Clone"));
    itemMenu->Append(IdRenameItem, _("Rename"));
    itemMenu->AppendSeparator();
    itemMenu->AppendCheckItem(IdHideItem, _("Hide"));

    // The menu's commands reach the handlers of the page's controls of the same ids.
    Bind(wxEVT_MENU, &QEMCMS::OnSelectClick, this, IdSelectMode);
    Bind(wxEVT_MENU, &QEMCMS::OnMoveClick, this, IdMoveMode);
    Bind(wxEVT_MENU, &QEMCMS::OnRotateClick, this, IdRotateMode);
    Bind(wxEVT_MENU, &QEMCMS::OnResizeClick, this, IdResizeMode);
    Bind(wxEVT_MENU, &QEMCMS::OnRestSideChoice, this, qem::RestNone, qem::RestBack);
    Bind(wxEVT_MENU, &QEMCMS::OnRemoveItemClick, this, IdRemoveItem);
    Bind(wxEVT_MENU, &QEMCMS::OnCloneItemClick, this, IdCloneItem);
    Bind(wxEVT_MENU, &QEMCMS::OnRenameItemClick, this, IdRenameItem);
    Bind(wxEVT_MENU, &QEMCMS::OnHideItemCheck, this, IdHideItem);
}

// The mode is stored even when it is out of range. Only a mode from select to rotate changes the
// cursor and the buttons.
void QEMCMS::setManipulationMode(int mode)
{
    qem::runtime().editing.manipulationMode = mode;
    if (mode < SelectMode || mode > RotateMode)
        return;
    // Indexed by mode, so the order must match Mode: a mode of 2 gives the scale cursor.
    const wxCursor* cursors[] = {&qem::standardCursor(), &qem::moveCursor(), &qem::scaleCursor(),
                                 &qem::rotateCursor()};
    renderView->SetCursor(*cursors[mode]);
    // The buttons' own default, not a button's present looks, which this toolkit reports with the colour
    // it was given.
    const wxColour normal = wxBitmapButton::GetClassDefaultAttributes().colBg;
    // The buttons are in Mode order too. Only the button at the mode's index gets the highlight
    // colour, and the other three get the class default.
    wxBitmapButton* buttons[] = {m_buttonSelect, m_buttonMove, m_buttonResize, m_buttonRotate};
    for (int i = 0; i < 4; ++i)
        buttons[i]->SetBackgroundColour(i == mode ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                                  : normal);
}

// showItemMenu records the menu's position in frame client coordinates and otherwise leaves menuX
// at -1, so this does nothing for clicks on the page's buttons. Resetting both values makes a
// second call do nothing. A menu opened at x = 0 is treated as none.
void QEMCMS::restorePointer()
{
    if (menuX < 1)
        return;
    WarpPointer(menuX, menuY);
    menuX = -1;
    menuY = -1;
}

// Each mode handler serves both the page's button and the popup's radio item. restorePointer
// returns the pointer only in the popup case.
void QEMCMS::OnSelectClick(wxCommandEvent&)
{
    setManipulationMode(SelectMode);
    restorePointer();
}

void QEMCMS::OnMoveClick(wxCommandEvent&)
{
    setManipulationMode(MoveMode);
    restorePointer();
}

void QEMCMS::OnRotateClick(wxCommandEvent&)
{
    setManipulationMode(RotateMode);
    restorePointer();
}

void QEMCMS::OnResizeClick(wxCommandEvent&)
{
    setManipulationMode(ScaleMode);
    restorePointer();
}

// The selection is cleared first, so that if the replayed item is not listed, no stale selection
// remains. refreshItems runs whatever the undo did.
void QEMCMS::OnUndoClick(wxCommandEvent&)
{
    m_listItems->SetSelection(wxNOT_FOUND);
    qem::guardedCall(this, [&] { selectReplayed(m_listItems, undoTransform()); });
    refreshItems();
}

void QEMCMS::OnRedoClick(wxCommandEvent&)
{
    m_listItems->SetSelection(wxNOT_FOUND);
    qem::guardedCall(this, [&] { selectReplayed(m_listItems, redoTransform()); });
    refreshItems();
}

// Freeze and Thaw bracket the updates so that the page lays out once, after the properties sizer
// has been shown or hidden. With no item, the buttons are disabled and the properties are hidden.
void QEMCMS::OnItemListSelected(wxCommandEvent&)
{
    m_pageItems->Freeze();
    Item* item = selectedItem();
    selectItem(item);
    m_buttonRemoveItem->Enable(item != nullptr);
    m_buttonCloneItem->Enable(item != nullptr);
    m_buttonRenameItem->Enable(item != nullptr);
    if (item) {
        // A rest side outside the known range shows an empty choice rather than a wrong side.
        m_choiceRestSide->SetSelection(item->restSide >= qem::RestNone && item->restSide <= qem::RestBack
                                           ? item->restSide
                                           : wxNOT_FOUND);
        m_checkHideItem->SetValue(item->isHidden());
        const wxImage thumbnail = qem::toToolkitImage(item->getThumbnail());
        // A thumbnail that fails to convert clears the bitmap, so the previous item's picture does
        // not stay on show.
        m_bitmapItem->SetBitmap(thumbnail.IsOk() ? wxBitmap(thumbnail) : wxNullBitmap);
    }
    m_sizerItemProperties->ShowItems(item != nullptr);
    m_pageItems->Layout();
    m_pageItems->Thaw();
}

// The avatar turns to face the item's world position. The avatar's local forward axis is negative
// Z, which is why it is passed to lookAt. The map is updated afterwards so that its orientation
// follows the new heading.
void QEMCMS::OnItemListDoubleClicked(wxCommandEvent&)
{
    Item* item = selectedItem();
    Ogre::SceneNode* avatar = qem::runtime().view.avatarNode;
    if (!item || !item->getNode() || !avatar)
        return;
    avatar->lookAt(item->getNode()->_getDerivedPosition(), Ogre::Node::TS_WORLD,
                   Ogre::Vector3::NEGATIVE_UNIT_Z);
    updateMapOrientation();
}

// askName is told that a name is taken when the exhibition already holds an item of that name. A
// cancelled question yields nullopt, which becomes the empty string that every caller treats as
// "stop".
std::string QEMCMS::askItemName(const wxString& question, const wxString& offered, const std::string& current)
{
    const qem::NameQuestion asked{
        question, _("Item"),
        _("The name of the item has to be unique into the virtual exhibition. Please insert an unique name."),
        _("Item name"), wxICON_INFORMATION};
    // The item's own name, given back, changes nothing.
    return qem::askName(this, asked, offered, current,
                        [&](const std::string& name) { return exhibition->findItem(name) != nullptr; })
        .value_or(std::string());
}

// The offered name is the file's base name without its extension: "vase.mesh" offers "vase".
void QEMCMS::OnAddItemClick(wxCommandEvent&)
{
    if (!exhibition)
        return;
    wxFileDialog dialog(this, _("Select the Item file"), qem::startFolder(), wxEmptyString,
                        qem::forms::itemWildcard(), wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString file = dialog.GetPath();
    qem::rememberChoice(file, false);
    const std::string name = askItemName(_("Insert the name of the Item"), wxFileName(file).GetName());
    if (name.empty())
        return;
    qem::guardedCall(this, [&] {
        renderView->renderFrame();
        wxBusyCursor busy;
        exhibition->addItem(name, qem::fromWx(file));
    });
}

// The confirmation's Yes still runs the tour check, which can refuse the removal. A return inside
// the lambda leaves only the lambda, so restorePointer below runs on every path after a selected
// item is found.
void QEMCMS::OnRemoveItemClick(wxCommandEvent&)
{
    Item* item = selectedItem();
    if (!item) {
        restorePointer();
        return;
    }
    const std::string name = item->getName();
    DialogYesNo question(this, _("Item"),
                         wxString::Format(_("Do you really want to remove the item '%s'?"), qem::toWx(name)));
    if (question.ShowModal() == wxYES) {
        qem::guardedCall(this, [&] {
            renderView->renderFrame();
            switch (findTourReference(exhibition->getTours(), name)) {
            case TourReference::Condition:
                wxMessageBox(
                    wxString::Format(_("It is not possible to remove the item '%s' since it is used in "
                                       "one or more tour conditions."),
                                     qem::toWx(name)),
                    _("Remove Item"), wxOK | wxICON_INFORMATION, this);
                return;
            case TourReference::Action:
                wxMessageBox(
                    wxString::Format(_("It is not possible to remove the item '%s' since it is used in "
                                       "one or more tour actions."),
                                     qem::toWx(name)),
                    _("Remove Item"), wxOK | wxICON_INFORMATION, this);
                return;
            case TourReference::None:
                break;
            }
            wxBusyCursor busy;
            // The frame forgets the item before the document removes it, while the pointer still
            // refers to a live item.
            forgetItem(item);
            exhibition->removeItem(name);
            saveExhibition();
        });
    }
    restorePointer();
}

// The rest side is read from the source before the clone is added. The choice event built here
// reaches OnRestSideChoice after restorePointer has set menuX to -1, so that handler takes its
// choice-control branch and reads the side just set on m_choiceRestSide.
void QEMCMS::OnCloneItemClick(wxCommandEvent&)
{
    Item* source = selectedItem();
    if (!source)
        return;
    const std::string name = askItemName(_("Insert the name of the Item"), qem::toWx(source->getName()));
    if (name.empty()) {
        restorePointer();
        return;
    }
    const int side = source->restSide;
    qem::guardedCall(this, [&] {
        renderView->renderFrame();
        wxBusyCursor busy;
        exhibition->cloneItem(name, *source);
    });
    restorePointer();
    // The clone, selected now, comes to rest on the source's side.
    m_choiceRestSide->SetSelection(side);
    wxCommandEvent restSide(wxEVT_CHOICE, IdRestSide);
    restSide.SetInt(side);
    OnRestSideChoice(restSide);
}

// The list row's index is taken before the rename. The row is relabelled only when the guarded
// call succeeds and the item now actually has the new name. An unchanged or empty name leaves
// everything as it was.
void QEMCMS::OnRenameItemClick(wxCommandEvent&)
{
    Item* item = selectedItem();
    if (!item)
        return;
    const std::string oldName = item->getName();
    const std::string name = askItemName(_("Insert the new name of the Item"), qem::toWx(oldName), oldName);
    if (!name.empty() && name != oldName) {
        // The document renames the item in every condition and action naming it, in the tours and in the
        // stops' behaviours alike, so that nothing goes on naming an item that no longer has that name.
        const int index = m_listItems->GetSelection();
        if (qem::guardedCall(this, [&] { exhibition->renameItem(oldName, name); }) &&
            item->getName() == name) {
            m_listItems->SetString(unsigned(index), qem::toWx(name));
            showRenamed();
        }
    }
    restorePointer();
}

// There are two sources. From the popup (menuX at 1 or more), the command id is the side, and the
// page's choice is then brought into line. From the page's choice, its selection is the side.
void QEMCMS::OnRestSideChoice(wxCommandEvent& event)
{
    Item* item = selectedItem();
    if (!item)
        return;
    if (menuX >= 1) {
        const int side = event.GetId();
        qem::guardedCall(this, [&] { setItemRestSide(item, side); });
        m_choiceRestSide->SetSelection(side);
        restorePointer();
    } else {
        const int side = m_choiceRestSide->GetSelection();
        qem::guardedCall(this, [&] { setItemRestSide(item, side); });
    }
}

// The hidden state comes from the menu's check when the popup sent the event, and from the page's
// checkbox otherwise. In the popup case the checkbox is then synced to match.
void QEMCMS::OnHideItemCheck(wxCommandEvent& event)
{
    Item* item = selectedItem();
    if (!item)
        return;
    const bool fromMenu = menuX >= 1;
    const bool hidden = fromMenu ? event.IsChecked() : m_checkHideItem->GetValue();
    // The item stays drawn in the editor; out of the collision world, the visitor walks through it and rays
    // pass it by. Viewers and the player leave it out when they load the document.
    editPart([item] { return item->toXml(); },
             [&] {
                 if (hidden)
                     item->hide();
                 else
                     item->show();
             });
    if (fromMenu) {
        m_checkHideItem->SetValue(hidden);
        restorePointer();
    }
}

// The pointer is moved to a grip point: the contact point for an item resting on a side, or the
// item's world position in move mode. For anything else the pointer is left alone.
void QEMCMS::warpPointerToItem(Ogre::Camera* camera)
{
    Item* item = selectedItem();
    if (!item || !item->getNode() || !camera)
        return;
    Ogre::Vector3 grip;
    if (qem::hasRestSide(item->restSide))
        grip = item->contactPoint;
    else if (qem::runtime().editing.manipulationMode == MoveMode)
        grip = item->getNode()->_getDerivedPosition();
    else
        return;
    // The projection gives fractions of the viewport: (0.5, 0.25) on an 800×600 view warps the
    // pointer to (400, 150).
    const Ogre::Vector2 at = projectToViewport(grip, camera);
    const wxSize size = renderView->GetClientSize();
    // The next mouse event is skipped so that the motion the warp causes is not taken as the
    // user's own.
    renderView->skipNextMouseEvent();
    renderView->WarpPointer(int(float(size.x) * at.x), int(float(size.y) * at.y));
}

// The menu opens only in edit mode 1, with an item both selected and highlighted. The click point
// is turned from render-view coordinates into frame coordinates, because restorePointer warps the
// frame's pointer. Radio and check states are set from the present mode, side and visibility
// before the menu pops up. A set popupItemMenu replaces the real popup.
void QEMCMS::showItemMenu(int x, int y)
{
    const qem::EditingState& editing = qem::runtime().editing;
    Item* item = selectedItem();
    if (editing.editMode != 1 || !item || !editing.highlightedItem)
        return;
    Freeze();
    const wxPoint at = ScreenToClient(renderView->ClientToScreen(wxPoint(x, y)));
    menuX = at.x;
    menuY = at.y;
    const int modeItems[] = {IdSelectMode, IdMoveMode, IdResizeMode, IdRotateMode};
    if (editing.manipulationMode >= SelectMode && editing.manipulationMode <= RotateMode)
        itemMenu->Check(modeItems[editing.manipulationMode], true);
    if (item->restSide >= qem::RestNone && item->restSide <= qem::RestBack)
        itemMenu->Check(item->restSide, true);
    itemMenu->Check(IdHideItem, item->isHidden());
    if (popupItemMenu)
        popupItemMenu(*itemMenu);
    else
        PopupMenu(itemMenu.get());
    menuX = -1;
    menuY = -1;
    Thaw();
}
