#pragma once

// The player: shows an exhibition document or a bare scene model in the renderer's own window (windowed or
// full screen, as the renderer's configuration says), reads keyboard and mouse from the input library on that
// window, and runs its own render loop. With a document it runs the visit and can keep a visit log; with a
// bare scene the visitor walks through it from one of the scene's cameras. F shows the frame statistics,
// Print Screen writes a screenshot, Esc closes (a window asks first).
//
// The whole run happens in the constructor: it comes back only when the owner's closeApplication returns
// (tests and benchmarks), which the program's never does. A file it cannot show ends the process with code 1
// after a message naming the file and the reason; a cancelled configuration ends it through the owner.

#include "FrameClock.h"
#include "InputEvents.h"
#include "Listener.h"
#include "NativeWindow.h"
#include "PlayerInput.h"
#include "PlayerKeys.h"
#include "RenderPanel.h"
#include "VisitLog.h"

#include <Bites/OgreWindowEventUtilities.h>
#include <OgreFrameListener.h>

#include <wx/string.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Exhibition;
class Item;
class RenderOgre;

namespace Ogre {
class Overlay;
}

namespace qem {

/// How a player runs, beside its file.
struct PlayerOptions
{
    /// Asks a question with a yes and a no button (title and question, translated): true for yes. The program
    /// asks with its question box; with none, every question is answered yes.
    std::function<bool(const wxString& title, const wxString& question)> askYesNo;
    /// Where the keyboard and the mouse come from; none: the input library on the player's window.
    std::shared_ptr<PlayerInput> input;
    /// A fixed frame time, seconds: every frame lasts exactly this long, and the player's clock (visit log
    /// samples, file names) starts at `clockStart` and follows the frames. 0: frames take the time they
    /// take and the clock is the system's.
    double frameSeconds = 0.0;
    std::chrono::system_clock::time_point clockStart;
    /// Without a fixed frame time, the clock the frames go by (a test's); none: the steady clock.
    MillisecondClock frameClock;
    /// Called after each frame the loop has rendered.
    std::function<void(RenderOgre&)> afterFrame;
};

/// Runs the player as the program does, on a file of the command line or the start dialog's choice: a file
/// it cannot show (qem::visitorFileProblem) ends the process with code 1 after saying why before the renderer
/// starts, and so does a renderer that cannot start from its files.
void runPlayer(ListenerClose& owner, const std::string& appFolder, const std::string& file,
               PlayerOptions options);

} // namespace qem

class RenderOgre : public RenderPanel,
                   public Ogre::FrameListener,
                   public OgreBites::WindowEventListener,
                   public ListenerVisit,
                   private qem::PlayerKeyActions
{
public:
    /// The player's whole run on `file` (see above; a path relative to the working folder is taken from there
    /// and kept absolute). `owner` ends the process; `appFolder` holds the renderer's files and receives the
    /// screenshots.
    RenderOgre(ListenerClose& owner, const std::string& appFolder, const std::string& file,
               qem::PlayerOptions options = {});
    /// When the owner came back: closes the visit log and, unless the window has closed already, runs its
    /// closing (the settings are written); then the renderer's teardown.
    ~RenderOgre() override;

    /// Always asks the renderer's configuration (offering vertical sync), without the saved one; false when
    /// it was cancelled. Otherwise the renderer makes its own window, titled "QEM", kept on the screen it
    /// opens on (fitToScreen).
    bool createRenderWindow() override;
    /// The statistics overlay and the keyboard and mouse.
    void initInput();
    /// Loads the file by its model type: an oFusion scene, a dotScene or a COLLADA document into the scene's
    /// root (navigation mode fly), or an exhibition document (this player's document). False for a type the
    /// player cannot show; a file of a shown type that does not load raises std::runtime_error with the
    /// reason (a document reports its own, and the text is then empty).
    bool loadScene(const std::string& file);

    bool frameStarted(const Ogre::FrameEvent& event) override;
    bool frameEnded(const Ogre::FrameEvent& event) override;
    /// The key table for this frame; false when Esc asks to close the window.
    bool processKeys(const Ogre::FrameEvent& event);
    /// The statistics overlay's texts: the rates and frame times of the frames drawn (qem::FrameStatistics),
    /// the window's triangle and batch counts and the status text; stops quietly at the first element the
    /// overlay lacks.
    void updateStats();
    /// Moves the statistics, as high as their status text needs, and the map inset where none covers another
    /// nor the guidance text and the description panel: the statistics to the first corner those leave free
    /// (qem::freeCorner), the inset to a place they all leave (qem::layOutInset). On a window too small for
    /// that, the statistics still leave the inset whole.
    void placeStatistics();
    /// The status text as the statistics show it: the debug text in lines that fit their panel.
    std::string statusText() const;

    void windowResized(Ogre::RenderWindow* window) override;
    /// Full screen: true. In a window: asks whether to close the application, true for yes.
    bool windowClosing(Ogre::RenderWindow* window) override;
    /// Lets go of the keyboard and the mouse and tells the owner to close; the settings stay as read.
    void windowClosed(Ogre::RenderWindow* window) override;
    /// When the keyboard's focus has gone to another window or come back, the keys are read afresh: those
    /// released meanwhile were released in another window (left Alt of an Alt+Tab, a walking key), so this
    /// one would hold them for ever.
    void windowFocusChange(Ogre::RenderWindow* window) override;

    // The pointer, from the input source.
    void mouseMoved(const qem::PointerEvent& event);
    void mousePressed(const qem::PointerEvent& event);
    void mouseReleased(const qem::PointerEvent& event);

    void itemSelected(Ogre::SceneNode* itemNode) override;
    void linkSelected(std::string link) override;
    void runAction(std::string action) override;

    // What a test or a benchmark looks at after the run, or during it (PlayerOptions::afterFrame).
    Exhibition* getDocument() const { return mDocument.get(); }
    const std::string& getDebugText() const { return mDebugText; }
    bool statisticsShown() const { return mStatisticsOn; }
    /// The frame statistics F shows (their rates and frame times).
    const qem::FrameStatistics& frameStatistics() const { return mFrameStatistics; }
    /// The visit log's file; empty while none is kept.
    std::string visitLogPath() const { return mVisitLog ? mVisitLog->path() : std::string(); }
    /// Frames the loop has rendered.
    unsigned framesRendered() const { return mFrames; }
    /// Every change of the pointer's looks over the window, in order.
    const std::vector<qem::ViewCursor>& cursorChanges() const { return mCursorChanges; }
    /// The player's clock now.
    std::chrono::system_clock::time_point now() const;

private:
    void run(const std::string& file);
    void openVisitLog();
    void startDocument();
    void startBareScene();
    /// The loop: frames until the window has closed. No time passes while the window is minimised or hidden,
    /// nor while a question or any other modal box shows (FrameClock.h).
    void renderLoop();
    /// The window's closing, as its close box starts it: asked, then written and destroyed.
    void closeWindow();
    void setCursor(qem::ViewCursor cursor);
    void sampleVisitLog(double frameSeconds);
    void updateHoverCursor();

    void switchNavigationMode() override;
    void nextSpeedLevel() override;
    void setViewMode(int mode) override;
    void toggleStatistics() override;
    void toggleHeadlight() override;
    void takeScreenshot() override;

    ListenerClose& mOwner;
    std::unique_ptr<Exhibition> mDocument;
    Ogre::Overlay* mStatisticsOverlay = nullptr;
    float mStatisticsHeight = 0.0f; ///< the statistics panel's own height, for one line of status text
    bool mStatisticsOn = false;
    std::string mDebugText;
    std::unique_ptr<qem::VisitLog> mVisitLog;
    double mSampleRate = 1.0;
    qem::LogSampler mSampler{1.0};
    float mKeyGuard = 0.0f;
    std::shared_ptr<qem::PlayerInput> mInput;
    Item* mHoveredItem = nullptr;

    qem::PlayerOptions mOptions;
    qem::FrameClock mFrameClock;
    qem::FrameStatistics mFrameStatistics;
    unsigned mFrames = 0;
    bool mCloseRequested = false;
    bool mClosed = false;             ///< windowClosed has run
    unsigned long mKeyboardFocus = 0; ///< the window with the keyboard's focus at the last notice
    std::optional<qem::ViewCursor> mCursor;
    std::vector<qem::ViewCursor> mCursorChanges;
};
