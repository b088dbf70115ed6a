#pragma once

// Where the player's keyboard and mouse come from: the input library on the player's own window (OisInput),
// or, in tests and benchmarks, a script (ScriptedInput). Either hands the player the runtime's own input
// events (InputEvents.h), so the player's key table and pointer handling never see the source.

#include "InputEvents.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qem {

class PlayerInput
{
public:
    /// Receives the pointer's events of one capture, in order.
    using PointerSink = std::function<void(const PointerEvent&)>;

    virtual ~PlayerInput() = default;

    /// Once a frame: reads the keyboard, then the pointer, whose events go to `pointer` meanwhile.
    virtual void capture(const PointerSink& pointer) = 0;
    /// The keys held as the last capture found them.
    virtual const KeyboardState& keyboard() const = 0;
    /// The window's size, which pointer positions are clamped to.
    virtual void setWindowSize(int width, int height) = 0;
    /// Forgets the keys held: a modal dialog takes the key releases meant for the window, so a key held when
    /// it opened would otherwise stay held.
    virtual void resetKeyboard() = 0;
};

/// Keyboard and mouse of the player's window through the input library, translated into the runtime's
/// events. The mouse is neither grabbed nor hidden and the keyboard not grabbed: the player shares them with
/// the desktop and reads them while its window has the pointer or the focus. A key pressed since the last
/// capture counts as held at the next one, even when it was released meanwhile.
class OisInput : public PlayerInput
{
public:
    /// On the X11 window `windowId` of `width` x `height` pixels. Throws std::runtime_error with the input
    /// library's reason when it cannot read that window.
    OisInput(unsigned long windowId, int width, int height);
    ~OisInput() override;
    OisInput(const OisInput&) = delete;
    OisInput& operator=(const OisInput&) = delete;

    void capture(const PointerSink& pointer) override;
    const KeyboardState& keyboard() const override { return mKeys; }
    void setWindowSize(int width, int height) override;
    void resetKeyboard() override;

    /// The input library's parameters for a window: its id, and neither grab nor hide.
    static std::vector<std::pair<std::string, std::string>> parameters(unsigned long windowId);

private:
    struct Devices;
    void open(int width, int height);

    unsigned long mWindowId;
    std::unique_ptr<Devices> mDevices;
    KeyboardState mKeys;
};

/// Input from a script, frame by frame: steps run at the capture of the frame they are set for (counting
/// the first capture as frame 1) and press or release keys and send pointer events; the keys stay held
/// until released. A step may also look at the scene to decide where to point.
class ScriptedInput : public PlayerInput
{
public:
    using Step = std::function<void(ScriptedInput&)>;

    /// Runs `step` at frame `frame`; steps of one frame run in the order they were given.
    ScriptedInput& at(unsigned frame, Step step);
    /// Holds `key` from frame `from` to the frame before `to`.
    ScriptedInput& hold(Key key, unsigned from, unsigned to);

    // What steps do.
    void press(Key key) { mKeys.set(key, true); }
    void release(Key key) { mKeys.set(key, false); }
    /// A pointer event for this capture. A move without movement of its own gets the way from where the
    /// pointer was; positions are kept inside the window.
    void point(const PointerEvent& event) { mPointer.push_back(event); }
    /// A left click at (x, y) pixels: the pointer moves there, presses and releases.
    void click(int x, int y);

    /// The frame being captured (0 before the first).
    unsigned frame() const { return mFrame; }
    int windowWidth() const { return mWidth; }
    int windowHeight() const { return mHeight; }
    /// Whether a step is left for a later frame.
    bool pending() const;

    void capture(const PointerSink& pointer) override;
    const KeyboardState& keyboard() const override { return mKeys; }
    void setWindowSize(int width, int height) override;
    void resetKeyboard() override { mKeys.clear(); }

private:
    std::vector<std::pair<unsigned, Step>> mSteps;
    std::vector<PointerEvent> mPointer;
    KeyboardState mKeys;
    unsigned mFrame = 0;
    int mPointerX = 0; ///< where the last pointer event left the pointer
    int mPointerY = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace qem
