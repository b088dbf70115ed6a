/*
 * Wires the editor's view to toolkit events: mouse events go to onMouse and through the editor's
 * routing with this view as its operations, keys to the shared handlers, and timer ticks to
 * onTimer. The render window may take an FSAA value from the program's configuration. renderFrame
 * puts a drag step before each shared frame, and item menu requests go to the listener when one
 * was given.
 */
#include "RenderWx.h"

#include "Manipulation.h"

#include "RuntimeState.h"
#include "Walking.h"

#include "Listener.h"

#include <wx/config.h>

const int RenderWx::ID_TIMER = wxWindow::NewControlId();

// clang-format off
wxBEGIN_EVENT_TABLE(RenderWx, qem::RenderView)
    EVT_SIZE(RenderWx::onSize)
    EVT_LEFT_DOWN(RenderWx::onMouse)
    EVT_LEFT_UP(RenderWx::onMouse)
    EVT_MIDDLE_DOWN(RenderWx::onMouse)
    EVT_MIDDLE_UP(RenderWx::onMouse)
    EVT_RIGHT_DOWN(RenderWx::onMouse)
    EVT_RIGHT_UP(RenderWx::onMouse)
    EVT_MOTION(RenderWx::onMouse)
    EVT_LEFT_DCLICK(RenderWx::onMouse)
    EVT_MIDDLE_DCLICK(RenderWx::onMouse)
    EVT_RIGHT_DCLICK(RenderWx::onMouse)
    EVT_LEAVE_WINDOW(RenderWx::onMouse)
    EVT_ENTER_WINDOW(RenderWx::onMouse)
    EVT_MOUSEWHEEL(RenderWx::onMouse)
    EVT_KEY_DOWN(RenderWx::onKeyDown)
    EVT_KEY_UP(RenderWx::onKeyUp)
    EVT_TIMER(RenderWx::ID_TIMER, RenderWx::onTimer)
wxEND_EVENT_TABLE()
    // clang-format on

    RenderWx::RenderWx(wxWindow* parent, Listener* listener, const std::string& appFolder)
    : RenderView(parent, appFolder, ID_TIMER, 30), mListener(listener)
{
    startRendering();
}

bool RenderWx::createRenderWindow()
{
    Ogre::NameValuePairList parameters;
    // Get(false) creates no configuration when none exists, so config may be null; then, as with a
    // missing key, no FSAA parameter is passed.
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config && config->Exists("FSAA")) {
        const long fsaa = config->ReadLong("FSAA", 0);
        // Only positive values are passed: 4 becomes "4", while 0 or -2 leave the renderer's
        // default.
        if (fsaa > 0)
            parameters["FSAA"] = wxString::Format("%i", int(fsaa)).utf8_string();
    }
    if (!createWindowOnControl(parameters))
        return false;
    // The window is made, so whatever the flag held before, the next pointer event is routed
    // normally.
    mPointer.skipNext = false;
    return true;
}

// The start and stop guards make a repeated call with the same value do nothing.
void RenderWx::setRunning(bool running)
{
    if (running)
        startTick();
    else
        stopTick();
}

// No pointer event arrives while the pointer stays still, so the last recorded position is reused
// to keep the dragged item under it as the view moves.
void RenderWx::renderFrame()
{
    // A dragged item stays under the still pointer while the view walks or turns.
    if (isMoving() && qem::isDraggingItem()) {
        ::dragStep(mPointer.x, mPointer.y);
    }
    // The drag step comes first so this frame's updates and render already show the item's new
    // place.
    RenderView::renderFrame();
}

void RenderWx::showItemMenu(int x, int y)
{
    // The listener may be null; then the request is dropped.
    if (mListener)
        mListener->showItemMenu(x, y);
}

void RenderWx::onMouse(wxMouseEvent& event)
{
    qem::routeEditorMouse(qem::pointerEventOf(event), viewContext(), mPointer,
                          qem::runtime().navigation.border, *this);
}
