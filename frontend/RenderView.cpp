#include "RenderView.h"

#include "OverlayLayout.h"

#include "Manipulation.h"
#include "VisitEngine.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "Walking.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <wx/config.h>
#include <wx/cursor.h>
#include <wx/event.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

namespace qem {

PointerEvent pointerEventOf(const wxMouseEvent& event)
{
    PointerEvent pointer;
    const wxEventType type = event.GetEventType();
    const std::pair<wxEventType, std::pair<PointerAction, PointerButton>> kinds[] = {
        {wxEVT_LEFT_DOWN, {PointerAction::Press, PointerButton::Left}},
        {wxEVT_LEFT_UP, {PointerAction::Release, PointerButton::Left}},
        {wxEVT_MIDDLE_DOWN, {PointerAction::Press, PointerButton::Middle}},
        {wxEVT_MIDDLE_UP, {PointerAction::Release, PointerButton::Middle}},
        {wxEVT_RIGHT_DOWN, {PointerAction::Press, PointerButton::Right}},
        {wxEVT_RIGHT_UP, {PointerAction::Release, PointerButton::Right}},
        {wxEVT_LEFT_DCLICK, {PointerAction::DoubleClick, PointerButton::Left}},
        {wxEVT_MIDDLE_DCLICK, {PointerAction::DoubleClick, PointerButton::Middle}},
        {wxEVT_RIGHT_DCLICK, {PointerAction::DoubleClick, PointerButton::Right}},
        {wxEVT_LEAVE_WINDOW, {PointerAction::Leave, PointerButton::None}},
        {wxEVT_ENTER_WINDOW, {PointerAction::Enter, PointerButton::None}},
        {wxEVT_MOUSEWHEEL, {PointerAction::Wheel, PointerButton::None}},
    };
    for (const auto& [kind, meaning] : kinds) {
        if (type == kind) {
            pointer.action = meaning.first;
            pointer.button = meaning.second;
        }
    }
    pointer.leftHeld = event.LeftIsDown();
    pointer.middleHeld = event.MiddleIsDown();
    pointer.rightHeld = event.RightIsDown();
    pointer.x = event.GetX();
    pointer.y = event.GetY();
    if (pointer.action == PointerAction::Wheel)
        pointer.wheel = event.GetWheelRotation();
    return pointer;
}

RenderView::RenderView(wxWindow* parent, const std::string& appFolder, int timerId, int tickMilliseconds)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxBORDER_NONE,
                wxDefaultValidator, "control"),
      RenderPanel(appFolder), mTimer(std::make_unique<wxTimer>(this, timerId)),
      mClock(std::make_unique<Ogre::Timer>()), mTickMilliseconds(tickMilliseconds)
{
    Bind(wxEVT_SET_FOCUS, &RenderView::onFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &RenderView::onFocusChange, this);
}

RenderView::~RenderView()
{
    mClock.reset();
    mTimer.reset();
}

void RenderView::startRendering()
{
    if (!createRenderWindow())
        std::exit(0);
    createSceneManager();
    setupScene();
    *mClock = *getRoot()->getTimer();
    startTick();
    SetFocus();
}

bool RenderView::createWindowOnControl(Ogre::NameValuePairList parameters)
{
    Ogre::Root* root = getRoot();
    if (!obtainRendererConfiguration(*root, rendererConfigProvider()))
        return false;
    parameters["parentWindowHandle"] = std::to_string(nativeWindowId(this));
    GetClientSize(&mClientWidth, &mClientHeight);
    root->initialise(false, "OGRE Render Window");
    setRenderWindow(root->createRenderWindow("QEM", unsigned(std::max(mClientWidth, 1)),
                                             unsigned(std::max(mClientHeight, 1)), false, &parameters));
    mWindowParameters = parameters;
    return true;
}

void RenderView::startTick()
{
    if (isRunning())
        return;
    Enable();
    mFrameClock.restart();
    GetClientSize(&mClientWidth, &mClientHeight);
    updateAspectRatio();
    mTimer->Start(mTickMilliseconds);
}

void RenderView::stopTick()
{
    if (!isRunning())
        return;
    mTimer->Stop();
    Disable();
}

void RenderView::renderFrame()
{
    int milliseconds = 0;
    // The tick goes on under a modal box (a question over the frame): the visit waits for it as for a
    // window that is not seen.
    if (seen() && !mModalBoxes.boxShown())
        milliseconds = mFrameClock.frame();
    else
        mFrameClock.restart();
    updateFrame(milliseconds);
    getRoot()->renderOneFrame();
    ++mFrames;
}

bool RenderView::seen()
{
    const auto* window = dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(this));
    return IsShownOnScreen() && !(window && window->IsIconized());
}

void RenderView::updateFrame(int milliseconds)
{
    updateWalking(milliseconds);
    updateVisit(milliseconds);
    updateDescriptionDisplay();
    if (const Ogre::RenderWindow* window = getRenderWindow())
        layOutInset(float(window->getWidth()), float(window->getHeight()));
    updateCameraAnimation(milliseconds);
    updateFallingAnimation(milliseconds);
}

ViewContext RenderView::viewContext() const
{
    ViewContext context;
    context.running = isRunning();
    context.width = mClientWidth;
    context.height = mClientHeight;
    context.now = std::uint32_t(mClock->getMilliseconds());
    return context;
}

void RenderView::onSize(wxSizeEvent&)
{
    GetClientSize(&mClientWidth, &mClientHeight);
    // Only the renderer's own child window is resized: asking the X server for the control's size now
    // would give its old one, as the toolkit applies the new size later.
    if (Ogre::RenderWindow* window = getRenderWindow())
        window->resize(unsigned(std::max(mClientWidth, 1)), unsigned(std::max(mClientHeight, 1)));
    updateAspectRatio();
}

void RenderView::onKeyDown(wxKeyEvent& event)
{
    // A key pressed with Ctrl is a command of the window's menus (Ctrl+S saves in the editor): it goes on to
    // them and walks nowhere. Its release still clears a movement flag the plain key set.
    if (event.ControlDown()) {
        event.Skip();
        return;
    }
    if (const std::optional<Key> key = keyOfToolkitCode(event.GetKeyCode()))
        routeViewKey(*key, true, isRunning(), runtime().navigation.keys);
}

void RenderView::onKeyUp(wxKeyEvent& event)
{
    if (const std::optional<Key> key = keyOfToolkitCode(event.GetKeyCode()))
        routeViewKey(*key, false, isRunning(), runtime().navigation.keys);
}

void RenderView::onFocusChange(wxFocusEvent& event)
{
    // A key released while another window had the keyboard (the walking key of an Alt+Tab) never comes up
    // here: the visitor would walk on for ever.
    NavigationState& navigation = runtime().navigation;
    navigation.keys = MovementFlags{};
    clearBorderFlags(navigation.border);
    event.Skip();
}

void RenderView::onTimer(wxTimerEvent&)
{
    renderFrame();
}

bool RenderView::offerToPanel(const PointerEvent& event)
{
    return routeDescriptionMouse(viewDescriptionMouse(event));
}

void RenderView::takeFocus()
{
    // Asked at every pointer event: the toolkit is asked again only when another window has the keys.
    if (FindFocus() != this)
        SetFocus();
}

void RenderView::reportHover(double x, double y)
{
    ::reportHover(x, y);
}

bool RenderView::dragStep(double x, double y)
{
    return ::dragStep(x, y);
}

void RenderView::rotateView(float yawDegrees, float pitchDegrees)
{
    ::rotateView(yawDegrees, pitchDegrees);
}

bool RenderView::leftPress(double x, double y)
{
    return ::leftPress(x, y);
}

bool RenderView::rightPress(double x, double y)
{
    return ::rightPress(x, y);
}

bool RenderView::leftRelease(double x, double y)
{
    return ::leftRelease(x, y);
}

bool RenderView::rightRelease(double x, double y)
{
    return ::rightRelease(x, y);
}

bool RenderView::pickVisitItem(double x, double y)
{
    return ::pickVisitItem(x, y);
}

void RenderView::zoomMapIn()
{
    ::zoomMapIn();
}

void RenderView::zoomMapOut()
{
    ::zoomMapOut();
}

void RenderView::setHandCursor(bool hand)
{
    const ViewCursor cursor = hand ? ViewCursor::Hand : ViewCursor::Normal;
    if (!mCursorChanges.empty() && mCursorChanges.back() == cursor)
        return;
    mCursorChanges.push_back(cursor);
    // The program's global cursor: the null one gives every window its own back.
    wxSetCursor(hand ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

} // namespace qem
