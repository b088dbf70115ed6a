#pragma once

// What the editor's and the viewer's 3-D views share (RenderWx.h, RenderWeb.h): a toolkit control that is
// also the renderer's front end. The renderer draws into a child window of the control; a repeating timer
// renders a frame at each tick after the runtime's per-frame updates, over the time since the last tick
// (FrameClock.h: none while the view's window is minimised or hidden, nor a modal box's); plain keys set
// walking's movement flags while the view runs (keys pressed with Ctrl go on to the window's menus) and all
// come up when the view loses or takes the keyboard's focus, and the pointer goes through the routing of
// ControlInput.h. Toolkit events only: the input library is never used on
// an embedded view, which would take the events from the toolkit.

#include "ControlInput.h"
#include "FrameClock.h"
#include "NativeWindow.h"
#include "RenderPanel.h"

#include <OgreCommon.h>
#include <OgreTimer.h>

#include <wx/control.h>
#include <wx/timer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxFocusEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxSizeEvent;
class wxTimerEvent;

namespace qem {

/// A toolkit mouse event as the runtime's pointer event.
PointerEvent pointerEventOf(const wxMouseEvent& event);

class RenderView : public wxControl, public RenderPanel, protected ViewOperations
{
public:
    /// Stops the tick; the renderer's teardown follows, then the control goes.
    ~RenderView() override;

    /// One frame: the per-frame updates over the milliseconds since the last frame, then the render.
    virtual void renderFrame();

    /// Whether the tick runs.
    bool isRunning() const { return mTimer && mTimer->IsRunning(); }

    // Records for tests.
    /// The parameters the render window was made with.
    const Ogre::NameValuePairList& windowParameters() const { return mWindowParameters; }
    /// Frames rendered so far.
    unsigned framesRendered() const { return mFrames; }
    /// Every change of the pointer's looks the view asked for.
    const std::vector<ViewCursor>& cursorChanges() const { return mCursorChanges; }

protected:
    /// Creates the control (style: every key comes to it; name "control"), the renderer root, the tick timer
    /// with `timerId` and the clock. The renderer's window and the scene follow in startRendering, once the
    /// derived view is made.
    RenderView(wxWindow* parent, const std::string& appFolder, int timerId, int tickMilliseconds);

    /// The rest of the views' start: the render window on the control (no configuration: the process ends
    /// with code 0), the scene manager and the scene set-up, the clock from the renderer's, the tick running
    /// and the keyboard's focus.
    void startRendering();
    /// The render window inside the control, with `parameters` besides the control's window id. False when
    /// no renderer configuration was obtained.
    bool createWindowOnControl(Ogre::NameValuePairList parameters);

    /// Starts the tick (when stopped): the control is enabled, the time starts from now and the cameras
    /// take the window's shape.
    void startTick();
    /// Stops the tick (when running) and disables the control, which stays visible.
    void stopTick();

    // Handlers of the event tables.
    void onSize(wxSizeEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    /// The view lost or took the keyboard's focus: no key is held any more, nor a button at the border.
    void onFocusChange(wxFocusEvent& event);
    void onTimer(wxTimerEvent& event);

    /// The per-frame updates over `milliseconds`.
    void updateFrame(int milliseconds);
    /// The context of a pointer event now.
    ViewContext viewContext() const;

    // ViewOperations: the runtime's own.
    bool offerToPanel(const PointerEvent& event) override;
    void takeFocus() override;
    void reportHover(double x, double y) override;
    bool dragStep(double x, double y) override;
    void rotateView(float yawDegrees, float pitchDegrees) override;
    bool leftPress(double x, double y) override;
    bool rightPress(double x, double y) override;
    bool leftRelease(double x, double y) override;
    bool rightRelease(double x, double y) override;
    bool pickVisitItem(double x, double y) override;
    void showItemMenu(int x, int y) override {}
    void zoomMapIn() override;
    void zoomMapOut() override;
    bool clickTargetAt(double x, double y) override { return false; }
    void setHandCursor(bool hand) override;

    std::unique_ptr<wxTimer> mTimer;
    std::unique_ptr<Ogre::Timer> mClock;
    FrameClock mFrameClock;
    int mClientWidth = 1;
    int mClientHeight = 1;
    ViewPointer mPointer;

private:
    /// Whether a visitor sees the frames: the view is shown and its window is not minimised.
    bool seen();

    int mTickMilliseconds;
    ModalBoxesRestart mModalBoxes{mFrameClock};
    Ogre::NameValuePairList mWindowParameters;
    unsigned mFrames = 0;
    std::vector<ViewCursor> mCursorChanges;
};

} // namespace qem
