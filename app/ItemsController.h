#pragma once

// The editor frame's Items page and item context menu: the item list with Add, Remove, Clone and Rename, the
// manipulation modes (select, move, rotate, scale), Undo and Redo of the manipulations, an item's rest side
// and hidden flag, and the menu a short right click on the selected item opens in the 3-D view, which offers
// the same commands. The frame owns it and passes on the editor's list changes, picks and hovers of items.

#include <wx/event.h>

#include <functional>
#include <memory>
#include <string>

class Item;
class PageHost;
class RenderWx;
class WxQEMCMS;
class wxMenu;
namespace Ogre {
class Camera;
class SceneNode;
} // namespace Ogre
namespace qem {
struct RuntimeState;
}

class ItemsController : public wxEvtHandler
{
public:
    /// Takes over the page's controls of `form` (the frame), whose 3-D view is `view`, and builds the context
    /// menu.
    ItemsController(WxQEMCMS& form, RenderWx& view, PageHost& host, qem::RuntimeState& runtime);
    ~ItemsController() override;

    /// The open exhibition's item named by the list's selection (exact letter case); none without an
    /// exhibition or a selection.
    Item* selected() const;
    /// The list's selection handling, run as if the user had selected: the selected item is highlighted and
    /// its properties shown.
    void refresh();
    /// Makes `mode` the manipulation mode (0 select, 1 move, 2 scale, 3 rotate) and shows it; any other value
    /// is only stored.
    void setManipulationMode(int mode);
    /// The page has become the notebook's current page.
    void pageShown();
    /// The last step of every command the context menu offers: when the command came from the menu (`menuX`
    /// at least 1), the pointer goes back to where the menu was opened and the position is forgotten.
    void restorePointer();

    // The editor's Listener operations of the page.
    void itemAdded(const std::string& item);
    void itemRemoved(const std::string& item);
    void itemSelected(const std::string& item);
    /// The hover highlight moves to the item under the pointer unless `previewRunning`; the cursor shows
    /// whether there is one, unless a manipulation mode keeps its own.
    void itemHovered(Ogre::SceneNode* node, bool previewRunning);
    void undoRedoChanged(bool undoEmpty, bool redoEmpty);
    void warpPointerToItem(Ogre::Camera* camera);
    void showItemMenu(int x, int y);

    /// The context menu.
    std::unique_ptr<wxMenu> menu;
    /// The pending context-menu position in frame client coordinates; -1, -1 for none.
    int menuX = -1;
    int menuY = -1;
    /// Shows the context menu at the pointer and returns once it is closed, the chosen command (if any)
    /// having run. Empty: the toolkit's popup. Tests put a stand-in here that chooses for the user.
    std::function<void(wxMenu& menu)> popup;

private:
    void buildMenu();
    // The handlers of the page's controls and of the context menu's commands of the same ids.
    void onSelectMode(wxCommandEvent& event);
    void onMoveMode(wxCommandEvent& event);
    void onRotateMode(wxCommandEvent& event);
    void onScaleMode(wxCommandEvent& event);
    void onUndo(wxCommandEvent& event);
    void onRedo(wxCommandEvent& event);
    void onListSelected(wxCommandEvent& event);
    void onDoubleClick(wxCommandEvent& event);
    void onAdd(wxCommandEvent& event);
    void onRemove(wxCommandEvent& event);
    void onClone(wxCommandEvent& event);
    void onRename(wxCommandEvent& event);
    void onRestSide(wxCommandEvent& event);
    void onHide(wxCommandEvent& event);
    /// Asks for an item name, offering `offered`, until one is given that no item has and that can be a name,
    /// or the item's `current` name (a rename's) is given back; empty when the author cancels.
    std::string askName(const wxString& question, const wxString& offered, const std::string& current = {});
    /// The name a new item is offered, after `wanted` (its file's, or the item it copies): one no item has
    /// (qem::offeredName).
    wxString offeredName(const wxString& wanted) const;

    WxQEMCMS& mForm;
    RenderWx& mView;
    PageHost& mHost;
    qem::RuntimeState& mRuntime;
};
