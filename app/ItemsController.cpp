// The editor frame's Items page and item context menu.

#include "ItemsController.h"

#include "Cursors.h"
#include "DialogYesNo.h"
#include "Exhibition.h"
#include "FileFilters.h"
#include "GuardedCall.h"
#include "Manipulation.h"
#include "NameCheck.h"
#include "NameQuestion.h"
#include "PageHost.h"
#include "PageLists.h"
#include "PartEdit.h"
#include "Picking.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "StartFolder.h"
#include "StopInstance.h"
#include "ToolkitImage.h"
#include "WxQEMCMS.h"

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
    // These values index the cursor and button arrays in setManipulationMode and the menu ids in
    // showItemMenu. All three arrays list select, move, scale, rotate in this order.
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
    // None is the only result that lets onRemove go on to remove the item.
    None,
    Condition,
    Action,
};

/// A click on, nearness to or distance from the item.
bool conditionUsesItem(const Condition* condition, const std::string& item)
{
    // A null condition, or one of another kind, fails the cast and counts as no use.
    const auto* named = dynamic_cast<const CItem*>(condition);
    return named && named->getName() == item;
}

/// Highlighting, showing or hiding the item.
bool actionUsesItem(const Action* action, const std::string& item)
{
    const auto* named = dynamic_cast<const AItem*>(action);
    if (!named || named->getName() != item)
        return false;
    // A matching name alone is not enough; only these three action types count as a use.
    const int type = action->getType();
    return type == 1 || type == 3 || type == 4;
}

/// The first reference to the item in the tours, in tour order and in each tour in stop order: the entry
/// condition, the exit condition, then each transition's condition and action.
TourReference findTourReference(const Tours& tours, const std::string& item)
{
    // The search stops at the first hit. Within a transition the condition is tested before the
    // action, so a transition that names the item in both reports Condition.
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
    // An empty name leaves the list with no selection, as the caller cleared it.
    if (item.empty())
        return;
    const int index = list->FindString(qem::toWx(item));
    // A name not in the list also leaves the list with no selection.
    if (index != wxNOT_FOUND)
        list->SetSelection(index);
}

} // namespace

// The page's controls are bound here, and buildMenu binds the same handlers on the frame for the
// context menu's ids.
ItemsController::ItemsController(WxQEMCMS& form, RenderWx& view, PageHost& host, qem::RuntimeState& runtime)
    : mForm(form), mView(view), mHost(host), mRuntime(runtime)
{
    mForm.m_buttonSelect->Bind(wxEVT_BUTTON, &ItemsController::onSelectMode, this);
    mForm.m_buttonMove->Bind(wxEVT_BUTTON, &ItemsController::onMoveMode, this);
    mForm.m_buttonRotate->Bind(wxEVT_BUTTON, &ItemsController::onRotateMode, this);
    mForm.m_buttonResize->Bind(wxEVT_BUTTON, &ItemsController::onScaleMode, this);
    mForm.m_buttonUndo->Bind(wxEVT_BUTTON, &ItemsController::onUndo, this);
    mForm.m_buttonRedo->Bind(wxEVT_BUTTON, &ItemsController::onRedo, this);
    mForm.m_listItems->Bind(wxEVT_LISTBOX, &ItemsController::onListSelected, this);
    mForm.m_listItems->Bind(wxEVT_LISTBOX_DCLICK, &ItemsController::onDoubleClick, this);
    mForm.m_buttonAddItem->Bind(wxEVT_BUTTON, &ItemsController::onAdd, this);
    mForm.m_buttonRemoveItem->Bind(wxEVT_BUTTON, &ItemsController::onRemove, this);
    mForm.m_buttonCloneItem->Bind(wxEVT_BUTTON, &ItemsController::onClone, this);
    mForm.m_buttonRenameItem->Bind(wxEVT_BUTTON, &ItemsController::onRename, this);
    mForm.m_choiceRestSide->Bind(wxEVT_CHOICE, &ItemsController::onRestSide, this);
    mForm.m_checkHideItem->Bind(wxEVT_CHECKBOX, &ItemsController::onHide, this);
    buildMenu();
}

// The bindings on the frame's controls go with this handler: it derives from the toolkit's event handler.
ItemsController::~ItemsController() = default;

void ItemsController::buildMenu()
{
    // The menu lives as long as the controller and is reused by every showItemMenu call.
    menu = std::make_unique<wxMenu>();
    menu->AppendRadioItem(WxQEMCMS::IdSelectMode, _("Select"));
    menu->AppendRadioItem(WxQEMCMS::IdMoveMode, _("Translate"));
    menu->AppendRadioItem(WxQEMCMS::IdRotateMode, _("Rotate"));
    menu->AppendRadioItem(WxQEMCMS::IdResizeMode, _("Scale"));
    menu->AppendSeparator();
    auto* sides = new wxMenu;
    // Each side item's id is its index in kSideLabels. onRestSide reads the event id as the side
    // when the event comes from this menu.
    for (std::size_t side = 0; side < kSideLabels.size(); ++side)
        sides->AppendRadioItem(int(side), wxGetTranslation(kSideLabels[side]));
    // The parent menu takes ownership of the submenu, so only the top menu is held.
    menu->AppendSubMenu(sides, _("Side"));
    menu->AppendSeparator();
    menu->Append(WxQEMCMS::IdRemoveItem, _("Remove"));
    menu->Append(WxQEMCMS::IdCloneItem, _("Clone"));
    menu->Append(WxQEMCMS::IdRenameItem, _("Rename"));
    menu->AppendSeparator();
    menu->AppendCheckItem(WxQEMCMS::IdHideItem, _("Hide"));

    // The menu's commands reach the handlers of the page's controls of the same ids.
    mForm.Bind(wxEVT_MENU, &ItemsController::onSelectMode, this, WxQEMCMS::IdSelectMode);
    mForm.Bind(wxEVT_MENU, &ItemsController::onMoveMode, this, WxQEMCMS::IdMoveMode);
    mForm.Bind(wxEVT_MENU, &ItemsController::onRotateMode, this, WxQEMCMS::IdRotateMode);
    mForm.Bind(wxEVT_MENU, &ItemsController::onScaleMode, this, WxQEMCMS::IdResizeMode);
    // A single binding covers the whole range of side ids from qem::RestNone to qem::RestBack.
    mForm.Bind(wxEVT_MENU, &ItemsController::onRestSide, this, qem::RestNone, qem::RestBack);
    mForm.Bind(wxEVT_MENU, &ItemsController::onRemove, this, WxQEMCMS::IdRemoveItem);
    mForm.Bind(wxEVT_MENU, &ItemsController::onClone, this, WxQEMCMS::IdCloneItem);
    mForm.Bind(wxEVT_MENU, &ItemsController::onRename, this, WxQEMCMS::IdRenameItem);
    mForm.Bind(wxEVT_MENU, &ItemsController::onHide, this, WxQEMCMS::IdHideItem);
}

// Returns null when no exhibition is open, when nothing is selected, or when the exhibition has no
// item of the listed name.
Item* ItemsController::selected() const
{
    Exhibition* exhibition = mHost.openExhibition();
    if (!exhibition || mForm.m_listItems->GetSelection() == wxNOT_FOUND)
        return nullptr;
    return exhibition->findItem(qem::fromWx(mForm.m_listItems->GetStringSelection()));
}

void ItemsController::setManipulationMode(int mode)
{
    // The mode is stored even when it is out of range. The cursor and the buttons change only for
    // the four known modes.
    mRuntime.editing.manipulationMode = mode;
    if (mode < SelectMode || mode > RotateMode)
        return;
    const wxCursor* cursors[] = {&qem::standardCursor(), &qem::moveCursor(), &qem::scaleCursor(),
                                 &qem::rotateCursor()};
    mView.SetCursor(*cursors[mode]);
    // The buttons' own default, not a button's present looks, which this toolkit reports with the colour
    // it was given.
    const wxColour normal = wxBitmapButton::GetClassDefaultAttributes().colBg;
    wxBitmapButton* buttons[] = {mForm.m_buttonSelect, mForm.m_buttonMove, mForm.m_buttonResize,
                                 mForm.m_buttonRotate};
    for (int i = 0; i < 4; ++i)
        buttons[i]->SetBackgroundColour(i == mode ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                                  : normal);
}

void ItemsController::pageShown()
{
    // This re-applies the stored mode so the cursor and the buttons match it after a page switch.
    setManipulationMode(mRuntime.editing.manipulationMode);
}

void ItemsController::restorePointer()
{
    // menuX below 1 means no context-menu position is waiting. Resetting it to -1 after the warp
    // makes a second call do nothing.
    if (menuX < 1)
        return;
    mForm.WarpPointer(menuX, menuY);
    menuX = -1;
    menuY = -1;
}

void ItemsController::onSelectMode(wxCommandEvent&)
{
    // The mode handlers serve both the buttons and the menu. restorePointer moves the pointer back
    // only after a menu choice.
    setManipulationMode(SelectMode);
    restorePointer();
}

void ItemsController::onMoveMode(wxCommandEvent&)
{
    setManipulationMode(MoveMode);
    restorePointer();
}

void ItemsController::onRotateMode(wxCommandEvent&)
{
    setManipulationMode(RotateMode);
    restorePointer();
}

void ItemsController::onScaleMode(wxCommandEvent&)
{
    setManipulationMode(ScaleMode);
    restorePointer();
}

void ItemsController::onUndo(wxCommandEvent&)
{
    // The selection is cleared before the replay, so when nothing listed was replayed the list
    // ends with no selection and refresh hides the properties.
    mForm.m_listItems->SetSelection(wxNOT_FOUND);
    qem::guardedCall(&mForm, [&] { selectReplayed(mForm.m_listItems, undoTransform()); });
    refresh();
}

void ItemsController::onRedo(wxCommandEvent&)
{
    mForm.m_listItems->SetSelection(wxNOT_FOUND);
    qem::guardedCall(&mForm, [&] { selectReplayed(mForm.m_listItems, redoTransform()); });
    refresh();
}

void ItemsController::onListSelected(wxCommandEvent&)
{
    refresh();
}

void ItemsController::refresh()
{
    // Freeze and Thaw bracket all the page changes, so the page is redrawn once at the end.
    mForm.m_pageItems->Freeze();
    Item* item = selected();
    selectItem(item);
    mForm.m_buttonRemoveItem->Enable(item != nullptr);
    mForm.m_buttonCloneItem->Enable(item != nullptr);
    mForm.m_buttonRenameItem->Enable(item != nullptr);
    if (item) {
        // A rest side outside the known range clears the choice instead of selecting a wrong
        // entry.
        mForm.m_choiceRestSide->SetSelection(
            item->restSide >= qem::RestNone && item->restSide <= qem::RestBack ? item->restSide
                                                                               : wxNOT_FOUND);
        mForm.m_checkHideItem->SetValue(item->isHidden());
        const wxImage thumbnail = qem::toToolkitImage(item->getThumbnail());
        // A thumbnail that cannot be converted leaves an empty bitmap.
        mForm.m_bitmapItem->SetBitmap(thumbnail.IsOk() ? wxBitmap(thumbnail) : wxNullBitmap);
    }
    // With no item, the whole properties sizer is hidden, and Layout rearranges the page for the
    // changed set of shown controls.
    mForm.m_sizerItemProperties->ShowItems(item != nullptr);
    mForm.m_pageItems->Layout();
    mForm.m_pageItems->Thaw();
}

void ItemsController::onDoubleClick(wxCommandEvent&)
{
    Item* item = selected();
    Ogre::SceneNode* avatar = mRuntime.view.avatarNode;
    // Nothing happens without a selected item, its scene node, or the avatar's node.
    if (!item || !item->getNode() || !avatar)
        return;
    // The avatar turns toward the item's world position, with negative Z as its facing direction;
    // updateMapOrientation then brings the map in line with the new heading.
    avatar->lookAt(item->getNode()->_getDerivedPosition(), Ogre::Node::TS_WORLD,
                   Ogre::Vector3::NEGATIVE_UNIT_Z);
    updateMapOrientation();
}

std::string ItemsController::askName(const wxString& question, const wxString& offered,
                                     const std::string& current)
{
    // Returns an empty string when the question is cancelled, and callers treat an empty string as
    // no name.
    const qem::NameQuestion asked{
        question, _("Item"),
        _("The name of the item has to be unique into the virtual exhibition. Please insert an unique name."),
        _("Item name"), wxICON_INFORMATION};
    Exhibition* exhibition = mHost.openExhibition();
    // The item's own name, given back, changes nothing.
    return qem::askName(&mForm, asked, offered, current,
                        [&](const std::string& name) { return exhibition->findItem(name) != nullptr; })
        .value_or(std::string());
}

// The proposed name is derived from `wanted` so that it is not already an item's name; with no
// exhibition open, no name counts as taken.
wxString ItemsController::offeredName(const wxString& wanted) const
{
    const Exhibition* exhibition = mHost.openExhibition();
    // The name the question opens with is one it takes as it stands.
    return qem::toWx(qem::offeredName(qem::fromWx(wanted), [exhibition](const std::string& name) {
        return exhibition && exhibition->findItem(name) != nullptr;
    }));
}

void ItemsController::onAdd(wxCommandEvent&)
{
    Exhibition* exhibition = mHost.openExhibition();
    if (!exhibition)
        return;
    wxFileDialog dialog(&mForm, _("Select the Item file"), qem::startFolder(), wxEmptyString,
                        qem::forms::itemWildcard(), wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString file = dialog.GetPath();
    // The chosen file is remembered before the name question, so it is kept even if the question
    // is then cancelled.
    qem::rememberChoice(file, false);
    const std::string name =
        askName(_("Insert the name of the Item"), offeredName(wxFileName(file).GetName()));
    // A cancelled name question adds nothing, although the file was already chosen.
    if (name.empty())
        return;
    // A failure while loading the item file is shown in an error box, and nothing else in the
    // handler depends on it.
    qem::guardedCall(&mForm, [&] {
        mView.renderFrame();
        wxBusyCursor busy;
        exhibition->addItem(name, qem::fromWx(file));
    });
}

void ItemsController::onRemove(wxCommandEvent&)
{
    // Every path, including the one with nothing selected, ends in restorePointer, so a
    // menu-opened removal always gives the pointer back.
    Item* item = selected();
    if (!item) {
        restorePointer();
        return;
    }
    Exhibition* exhibition = mHost.openExhibition();
    const std::string name = item->getName();
    DialogYesNo question(&mForm, _("Item"),
                         wxString::Format(_("Do you really want to remove the item '%s'?"), qem::toWx(name)));
    if (question.ShowModal() == wxYES) {
        qem::guardedCall(&mForm, [&] {
            mView.renderFrame();
            // A return inside this lambda leaves only the lambda: the refusal message is shown,
            // and restorePointer after the guard still runs.
            switch (findTourReference(exhibition->getTours(), name)) {
            case TourReference::Condition:
                wxMessageBox(
                    wxString::Format(_("It is not possible to remove the item '%s' since it is used in "
                                       "one or more tour conditions."),
                                     qem::toWx(name)),
                    _("Remove Item"), wxOK | wxICON_INFORMATION, &mForm);
                return;
            case TourReference::Action:
                wxMessageBox(
                    wxString::Format(_("It is not possible to remove the item '%s' since it is used in "
                                       "one or more tour actions."),
                                     qem::toWx(name)),
                    _("Remove Item"), wxOK | wxICON_INFORMATION, &mForm);
                return;
            case TourReference::None:
                break;
            }
            wxBusyCursor busy;
            // forgetItem is given the pointer before removeItem, which takes only the name; `item`
            // is not used after this point.
            forgetItem(item);
            exhibition->removeItem(name);
            // The document is saved right after a removal.
            mHost.saveExhibition();
        });
    }
    restorePointer();
}

void ItemsController::onClone(wxCommandEvent&)
{
    // Cloning with nothing selected returns without restoring the pointer.
    Item* source = selected();
    if (!source)
        return;
    const std::string name =
        askName(_("Insert the name of the Item"), offeredName(qem::toWx(source->getName())));
    if (name.empty()) {
        restorePointer();
        return;
    }
    // The side is read before cloning, while `source` is known to refer to the item it was taken
    // from.
    const int side = source->restSide;
    qem::guardedCall(&mForm, [&] {
        mView.renderFrame();
        wxBusyCursor busy;
        mHost.openExhibition()->cloneItem(name, *source);
    });
    // Resetting menuX to -1 here is needed: onRestSide below then takes the choice path, reading
    // the side from m_choiceRestSide, which is why the choice is set first.
    restorePointer();
    // The clone, selected now, comes to rest on the source's side.
    mForm.m_choiceRestSide->SetSelection(side);
    // A synthetic choice event applies the side through the same handler a user choice would
    // reach.
    wxCommandEvent restSide(wxEVT_CHOICE, WxQEMCMS::IdRestSide);
    restSide.SetInt(side);
    onRestSide(restSide);
}

void ItemsController::onRename(wxCommandEvent&)
{
    Item* item = selected();
    if (!item)
        return;
    const std::string oldName = item->getName();
    const std::string name = askName(_("Insert the new name of the Item"), qem::toWx(oldName), oldName);
    // Re-entering the old name, or cancelling, changes nothing.
    if (!name.empty() && name != oldName) {
        // The document renames the item in every condition and action naming it, in the tours and in the
        // stops' behaviours alike, so that nothing goes on naming an item that no longer has that name.
        const int index = mForm.m_listItems->GetSelection();
        // The list entry is updated only when the rename did not throw and the item now carries
        // the new name.
        if (qem::guardedCall(&mForm, [&] { mHost.openExhibition()->renameItem(oldName, name); }) &&
            item->getName() == name) {
            mForm.m_listItems->SetString(unsigned(index), qem::toWx(name));
            mHost.showRenamed();
        }
    }
    restorePointer();
}

void ItemsController::onRestSide(wxCommandEvent& event)
{
    Item* item = selected();
    if (!item)
        return;
    // menuX of at least 1 means the event came from the open context menu, whose item id is the
    // side. Otherwise it came from the choice control, whose selection is the side.
    if (menuX >= 1) {
        const int side = event.GetId();
        qem::guardedCall(&mForm, [&] { setItemRestSide(item, side); });
        // This keeps the page's choice in step with the side picked in the menu.
        mForm.m_choiceRestSide->SetSelection(side);
        restorePointer();
    } else {
        const int side = mForm.m_choiceRestSide->GetSelection();
        qem::guardedCall(&mForm, [&] { setItemRestSide(item, side); });
    }
}

void ItemsController::onHide(wxCommandEvent& event)
{
    Item* item = selected();
    if (!item)
        return;
    const bool fromMenu = menuX >= 1;
    // From the menu, IsChecked gives the check item's new state. From the page, the check box
    // already holds it.
    const bool hidden = fromMenu ? event.IsChecked() : mForm.m_checkHideItem->GetValue();
    // The item stays drawn in the editor; out of the collision world, the visitor walks through it and rays
    // pass it by. Viewers and the player leave it out when they load the document.
    qem::editPart(
        &mForm, mHost.openExhibition(), [item] { return item->toXml(); },
        [&] {
            if (hidden)
                item->hide();
            else
                item->show();
        });
    if (fromMenu) {
        // The page's check box is updated only after a menu choice; a page click already set it.
        mForm.m_checkHideItem->SetValue(hidden);
        restorePointer();
    }
}

void ItemsController::itemAdded(const std::string& item)
{
    // The list helpers return true only when the list changed, and only then is the page
    // refreshed.
    if (qem::appendSelected(mForm.m_listItems, item))
        refresh();
}

void ItemsController::itemRemoved(const std::string& item)
{
    if (qem::removeNamed(mForm.m_listItems, item))
        refresh();
}

void ItemsController::itemSelected(const std::string& item)
{
    if (qem::selectNamed(mForm.m_listItems, item))
        refresh();
}

void ItemsController::itemHovered(Ogre::SceneNode* node, bool previewRunning)
{
    Exhibition* exhibition = mHost.openExhibition();
    if (!exhibition)
        return;
    // A node of no item gives null, which clears the highlight unless a preview is running.
    Item* item = exhibition->getItems().findByNode(node);
    // While a preview runs, hovering changes only the cursor, never the selection.
    if (!previewRunning)
        selectItem(item);
    const qem::EditingState& editing = mRuntime.editing;
    // A manipulation mode on the Items or Stops page keeps its own cursor.
    if (editing.editMode == 0 || editing.manipulationMode == 0)
        mView.SetCursor(item ? qem::handCursor() : qem::standardCursor());
}

void ItemsController::undoRedoChanged(bool undoEmpty, bool redoEmpty)
{
    // Each button is enabled exactly when its stack holds something.
    mForm.m_buttonUndo->Enable(!undoEmpty);
    mForm.m_buttonRedo->Enable(!redoEmpty);
    Exhibition* exhibition = mHost.openExhibition();
    // A moved item may block or open a way: the structure is made again at the next save.
    if (!undoEmpty && exhibition && exhibition->getEnvironment())
        exhibition->getEnvironment()->structureOutdated = true;
    // noteMoves is called on every stack change whenever an exhibition is open.
    if (exhibition)
        exhibition->noteMoves();
}

void ItemsController::warpPointerToItem(Ogre::Camera* camera)
{
    Item* item = selected();
    if (!item || !item->getNode() || !camera)
        return;
    // An item with a rest side is gripped at its contact point. Otherwise only the move mode grips
    // it, at its node's world position; any other mode leaves the pointer where it is.
    Ogre::Vector3 grip;
    if (qem::hasRestSide(item->restSide))
        grip = item->contactPoint;
    else if (mRuntime.editing.manipulationMode == MoveMode)
        grip = item->getNode()->_getDerivedPosition();
    else
        return;
    // The projection is a fraction of the viewport: (0.5, 0.25) on an 800 x 600 view puts the
    // pointer at (400, 150).
    const Ogre::Vector2 at = projectToViewport(grip, camera);
    const wxSize size = mView.GetClientSize();
    mView.skipNextMouseEvent();
    mView.WarpPointer(int(float(size.x) * at.x), int(float(size.y) * at.y));
}

void ItemsController::showItemMenu(int x, int y)
{
    const qem::EditingState& editing = mRuntime.editing;
    Item* item = selected();
    // The menu opens only in edit mode 1, and only when an item is both selected and highlighted.
    if (editing.editMode != 1 || !item || !editing.highlightedItem)
        return;
    mForm.Freeze();
    // The click point is moved from the view's coordinates to the frame's, because restorePointer
    // warps the pointer through the frame. For example, a view whose client area starts at (200,
    // 50) inside the frame's client area turns a click at (10, 10) into (210, 60).
    const wxPoint at = mForm.ScreenToClient(mView.ClientToScreen(wxPoint(x, y)));
    menuX = at.x;
    menuY = at.y;
    const int modeItems[] = {WxQEMCMS::IdSelectMode, WxQEMCMS::IdMoveMode, WxQEMCMS::IdResizeMode,
                             WxQEMCMS::IdRotateMode};
    // Out-of-range modes and sides leave the radio items as they were.
    if (editing.manipulationMode >= SelectMode && editing.manipulationMode <= RotateMode)
        menu->Check(modeItems[editing.manipulationMode], true);
    if (item->restSide >= qem::RestNone && item->restSide <= qem::RestBack)
        menu->Check(item->restSide, true);
    menu->Check(WxQEMCMS::IdHideItem, item->isHidden());
    // The menu blocks until it is closed, and its handlers run while menuX is set. A popup
    // callback, when one is set, replaces the frame's own PopupMenu.
    if (popup)
        popup(*menu);
    else
        mForm.PopupMenu(menu.get());
    // Clearing the position afterwards keeps a later button or choice event from being taken for a
    // menu choice.
    menuX = -1;
    menuY = -1;
    mForm.Thaw();
}
