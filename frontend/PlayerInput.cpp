#include "PlayerInput.h"

#include "NativeWindow.h"

#include <OIS.h>

#include <algorithm>
#include <stdexcept>

namespace qem {

namespace {

/// The input library's codes of the keys the player reads.
const std::pair<Key, OIS::KeyCode> kKeyCodes[] = {
    {Key::W, OIS::KC_W},
    {Key::S, OIS::KC_S},
    {Key::A, OIS::KC_A},
    {Key::D, OIS::KC_D},
    {Key::Up, OIS::KC_UP},
    {Key::Down, OIS::KC_DOWN},
    {Key::Left, OIS::KC_LEFT},
    {Key::Right, OIS::KC_RIGHT},
    {Key::PageUp, OIS::KC_PGUP},
    {Key::PageDown, OIS::KC_PGDOWN},
    {Key::Escape, OIS::KC_ESCAPE},
    {Key::F, OIS::KC_F},
    {Key::H, OIS::KC_H},
    {Key::M, OIS::KC_M},
    {Key::SysRq, OIS::KC_SYSRQ},
    {Key::LeftCtrl, OIS::KC_LCONTROL},
    {Key::RightCtrl, OIS::KC_RCONTROL},
    {Key::LeftAlt, OIS::KC_LMENU},
    {Key::Digit1, OIS::KC_1},
    {Key::Digit2, OIS::KC_2},
    {Key::Digit3, OIS::KC_3},
    {Key::Digit4, OIS::KC_4},
};

PointerButton buttonOf(OIS::MouseButtonID id)
{
    switch (id) {
    case OIS::MB_Left:
        return PointerButton::Left;
    case OIS::MB_Right:
        return PointerButton::Right;
    case OIS::MB_Middle:
        return PointerButton::Middle;
    default:
        return PointerButton::None;
    }
}

PointerEvent pointerEventOf(const OIS::MouseEvent& event, PointerAction action, PointerButton button)
{
    const OIS::MouseState& state = event.state;
    PointerEvent pointer;
    pointer.action = action;
    pointer.button = button;
    pointer.leftHeld = state.buttonDown(OIS::MB_Left);
    pointer.middleHeld = state.buttonDown(OIS::MB_Middle);
    pointer.rightHeld = state.buttonDown(OIS::MB_Right);
    pointer.x = state.X.abs;
    pointer.y = state.Y.abs;
    pointer.dx = state.X.rel;
    pointer.dy = state.Y.rel;
    pointer.wheel = state.Z.rel;
    return pointer;
}

} // namespace

/// The input library's objects, the mouse listener that hands its events on while a capture runs and the
/// keyboard listener that notes the keys pressed meanwhile.
struct OisInput::Devices : public OIS::MouseListener, public OIS::KeyListener
{
    OIS::InputManager* manager = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    const PointerSink* sink = nullptr;
    /// The keys pressed during the capture, released again or not.
    std::vector<OIS::KeyCode> pressed;
    /// Where the pointer is over the window, asked of the X server at each capture: the input library
    /// adds up the pointer's movements from a start of its own, which is not where the pointer was.
    PointerQuery query;
    unsigned long window = 0;
    bool pointerKnown = false;
    int pointerX = 0;
    int pointerY = 0;

    void askPointer() { pointerKnown = query.position(window, pointerX, pointerY); }

    bool mouseMoved(const OIS::MouseEvent& event) override
    {
        send(pointerEventOf(event, PointerAction::Move, PointerButton::None));
        return true;
    }
    bool mousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID id) override
    {
        send(pointerEventOf(event, PointerAction::Press, buttonOf(id)));
        return true;
    }
    bool mouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID id) override
    {
        send(pointerEventOf(event, PointerAction::Release, buttonOf(id)));
        return true;
    }
    bool keyPressed(const OIS::KeyEvent& event) override
    {
        pressed.push_back(event.key);
        return true;
    }
    bool keyReleased(const OIS::KeyEvent&) override { return true; }
    bool wasPressed(OIS::KeyCode code) const
    {
        return std::find(pressed.begin(), pressed.end(), code) != pressed.end();
    }
    void send(PointerEvent event) const
    {
        if (pointerKnown) {
            const OIS::MouseState& state = mouse->getMouseState();
            event.x = std::clamp(pointerX, 0, std::max(state.width - 1, 0));
            event.y = std::clamp(pointerY, 0, std::max(state.height - 1, 0));
        }
        if (sink && *sink)
            (*sink)(event);
    }

    ~Devices() override
    {
        if (manager) {
            if (mouse)
                manager->destroyInputObject(mouse);
            if (keyboard)
                manager->destroyInputObject(keyboard);
            OIS::InputManager::destroyInputSystem(manager);
        }
    }
};

std::vector<std::pair<std::string, std::string>> OisInput::parameters(unsigned long windowId)
{
    // The input library grabs the mouse and the keyboard and hides the pointer unless told not to; the
    // player shares them with the desktop.
    return {{"WINDOW", std::to_string(windowId)},
            {"x11_mouse_grab", "false"},
            {"x11_mouse_hide", "false"},
            {"x11_keyboard_grab", "false"}};
}

OisInput::OisInput(unsigned long windowId, int width, int height) : mWindowId(windowId)
{
    open(width, height);
}

void OisInput::open(int width, int height)
{
    mDevices = std::make_unique<Devices>();
    mDevices->window = mWindowId;
    OIS::ParamList list;
    for (const auto& [name, value] : parameters(mWindowId))
        list.insert({name, value});
    try {
        mDevices->manager = OIS::InputManager::createInputSystem(list);
        mDevices->keyboard =
            static_cast<OIS::Keyboard*>(mDevices->manager->createInputObject(OIS::OISKeyboard, true));
        mDevices->mouse = static_cast<OIS::Mouse*>(mDevices->manager->createInputObject(OIS::OISMouse, true));
    } catch (const OIS::Exception& e) {
        mDevices.reset();
        throw std::runtime_error(std::string("The keyboard and the mouse cannot be read: ") + e.eText);
    }
    mDevices->keyboard->setEventCallback(mDevices.get());
    mDevices->mouse->setEventCallback(mDevices.get());
    setWindowSize(width, height);
}

OisInput::~OisInput() = default;

void OisInput::capture(const PointerSink& pointer)
{
    // A key pressed and released again between two captures, a quick tap while a frame takes long, is held
    // for the frame all the same: polled alone, it would go unseen.
    mDevices->pressed.clear();
    mDevices->keyboard->capture();
    for (const auto& [key, code] : kKeyCodes)
        mKeys.set(key, mDevices->keyboard->isKeyDown(code) || mDevices->wasPressed(code));
    mDevices->sink = &pointer;
    mDevices->askPointer();
    mDevices->mouse->capture();
    mDevices->sink = nullptr;
}

void OisInput::setWindowSize(int width, int height)
{
    const OIS::MouseState& state = mDevices->mouse->getMouseState();
    state.width = width;
    state.height = height;
}

void OisInput::resetKeyboard()
{
    // The keyboard keeps the keys it saw go down until it sees them come up, and the input library gives a
    // window one keyboard only: the devices start again, with no key held.
    const OIS::MouseState& state = mDevices->mouse->getMouseState();
    const int width = state.width, height = state.height;
    mDevices.reset();
    open(width, height);
    mKeys.clear();
}

ScriptedInput& ScriptedInput::at(unsigned frame, Step step)
{
    mSteps.emplace_back(frame, std::move(step));
    return *this;
}

ScriptedInput& ScriptedInput::hold(Key key, unsigned from, unsigned to)
{
    at(from, [key](ScriptedInput& input) { input.press(key); });
    return at(to, [key](ScriptedInput& input) { input.release(key); });
}

void ScriptedInput::click(int x, int y)
{
    PointerEvent event;
    event.x = x;
    event.y = y;
    point(event);
    event.action = PointerAction::Press;
    event.button = PointerButton::Left;
    event.leftHeld = true;
    point(event);
    event.action = PointerAction::Release;
    event.leftHeld = false;
    point(event);
}

bool ScriptedInput::pending() const
{
    return std::any_of(mSteps.begin(), mSteps.end(),
                       [this](const auto& step) { return step.first > mFrame; });
}

void ScriptedInput::capture(const PointerSink& pointer)
{
    ++mFrame;
    // Steps may add steps; only those of this frame run now, in the order given.
    for (std::size_t i = 0; i < mSteps.size(); ++i) {
        if (mSteps[i].first == mFrame) {
            Step step = mSteps[i].second;
            step(*this);
        }
    }
    std::vector<PointerEvent> events;
    events.swap(mPointer);
    for (PointerEvent& event : events) {
        event.x = std::clamp(event.x, 0, std::max(mWidth - 1, 0));
        event.y = std::clamp(event.y, 0, std::max(mHeight - 1, 0));
        if (event.action == PointerAction::Move && event.dx == 0 && event.dy == 0) {
            event.dx = event.x - mPointerX;
            event.dy = event.y - mPointerY;
        }
        mPointerX = event.x;
        mPointerY = event.y;
        if (pointer)
            pointer(event);
    }
}

void ScriptedInput::setWindowSize(int width, int height)
{
    mWidth = width;
    mHeight = height;
}

} // namespace qem
