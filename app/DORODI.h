#pragma once

// The viewer frame: one exhibition, or one bare scene model, in the viewer's 3-D view, which takes the whole
// window until an address is opened; then the view goes to the right, beside the browser panel on the left
// under its tools ("Go Back", "Go Forward", "Go Home") and address field. It is the viewer's ListenerVisit:
// the visit's item clicks and the description panel's links come to it, and an address link opens in the
// browser panel. The frame lives until the process ends; no other file can be opened in it.

#include "Listener.h"
#include "WxWeb.h"

#include <memory>
#include <string>

class Exhibition;
class RenderWeb;
class wxAwesomium;
class wxWebViewEvent;

class DORODI : public WxWeb, public ListenerVisit
{
public:
    /// Builds the frame with the 3-D view (renderer files and media below `appFolder`, which ends with the
    /// path separator) and the browser panel, sizes it from the configuration's "width" and "height", loads
    /// `file` (a path relative to the working folder is taken from there and kept absolute) and shows the
    /// frame. A file the viewer cannot show leaves the frame scheduled for destruction
    /// (the toolkit's delayed destruction), unshown: a file of a type it does not show says nothing, one that
    /// does not load says why first.
    DORODI(const std::string& appFolder, const std::string& file);
    ~DORODI() override;

    /// The exhibition shown; none for a bare scene model.
    Exhibition* getExhibition() const { return exhibition.get(); }
    /// The address last loaded through the address field; "Go Home" loads it again.
    const std::string& getHome() const { return home; }

    // ListenerVisit.
    void itemSelected(Ogre::SceneNode* itemNode) override;
    void linkSelected(std::string link) override;
    void runAction(std::string action) override;
    /// The address goes into the address field, which then acts as if Enter were pressed in it.
    void openUrl(std::string address) override;
    void tourChanged(std::string tour) override {}
    void stopChanged(std::string stop) override {}

    RenderWeb* renderView = nullptr;
    wxAwesomium* browser = nullptr;

protected:
    /// Asks "Do you want to close the application?"; yes writes the frame's size and destroys the frame.
    void OnClose(wxCloseEvent& event) override;
    void OnSize(wxSizeEvent& event) override;
    /// The field's text becomes the home address and is loaded, in the browser panel shown beside the view.
    void OnAddressEnter(wxCommandEvent& event) override;
    void OnGoBackClick(wxCommandEvent& event) override;
    void OnGoForwardClick(wxCommandEvent& event) override;
    void OnGoHomeClick(wxCommandEvent& event) override;

private:
    /// Esc asks to leave, as the close box does, from whichever part of the frame has the keys.
    void onCharHook(wxKeyEvent& event);
    /// A page has loaded in the browser panel: the address field shows its address.
    void onPageLoaded(wxWebViewEvent& event);
    /// Splits the window between the browser panel, 512 pixels wide, and the 3-D view, unless it is split
    /// already (the sash then stays where the user put it).
    void showBrowser();
    /// Loads the file by its model type; false when it is not shown.
    bool loadFile(const std::string& file);

    std::string home;
    std::unique_ptr<Exhibition> exhibition;
};
