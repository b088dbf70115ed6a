// The player at 1024 x 768 and then, its window made larger, at 1600 x 1000, and as small as 640 x 480, with
// the frame statistics on, taken to stops of the sample whose descriptions sit in different corners, in each
// of the four view modes: the statistics, the guidance text, the description panel's frame and the map inset,
// those shown, cover none of one another, and each lies inside the window. The rectangles are read back from
// the renderer's overlays and viewports as they were drawn.

#include "PlayerSupport.h"

#include "ScriptedDialogs.h"

#include "RenderOgre.h"

#include "Cameras.h"
#include "Exhibition.h"
#include "OverlayLayout.h"
#include "SceneHelpers.h"
#include "StopInstance.h"
#include "RendererConfig.h"
#include "RuntimeState.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qem::Key;

struct Area
{
    std::string name;
    float x, y, width, height;
};

std::ostream& operator<<(std::ostream& out, const Area& a)
{
    return out << a.name << " (" << a.x << ", " << a.y << ") " << a.width << " x " << a.height;
}

bool apart(const Area& a, const Area& b)
{
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

bool inside(const Area& a, float width, float height)
{
    return a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= height;
}

/// An overlay element's rectangle as drawn last: its place on the window and its size in pixels.
Area drawn(const std::string& name, const char* element, Ogre::RenderWindow* window)
{
    Ogre::OverlayElement* e = Ogre::OverlayManager::getSingleton().getOverlayElement(element);
    return {name, e->_getDerivedLeft() * float(window->getWidth()),
            e->_getDerivedTop() * float(window->getHeight()), e->getWidth(), e->getHeight()};
}

/// What is drawn over the 3-D view now: the overlays shown, and the map inset's viewport.
std::vector<Area> shownNow(Ogre::RenderWindow* window)
{
    auto& overlays = Ogre::OverlayManager::getSingleton();
    std::vector<Area> shown;
    if (overlays.getByName("Core/DebugOverlay")->isVisible())
        shown.push_back(drawn("statistics", "Core/StatsPanel", window));
    if (overlays.getByName("QEM/TourOverlay")->isVisible())
        shown.push_back(drawn("guidance", "QEM/TourPanel", window));
    if (overlays.getOverlayElement("Navi/NaviPanel")->isVisible())
        shown.push_back(drawn("description", "Navi/NaviPanel", window));
    if (window->hasViewportWithZOrder(1)) {
        const Ogre::Viewport* inset = window->getViewportByZOrder(1);
        shown.push_back({"inset", float(inset->getActualLeft()), float(inset->getActualTop()),
                         float(inset->getActualWidth()), float(inset->getActualHeight())});
    }
    return shown;
}

class PlayerOverlays : public qem::test::RendererRunTest
{
protected:
    void SetUp() override
    {
        RendererRunTest::SetUp();
        qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>(
            "OpenGL Rendering Subsystem",
            Ogre::NameValuePairList{{"Full Screen", "No"}, {"VSync", "No"}, {"Video Mode", "1024 x 768"}}));
    }
};

/// The player's window made another size, as a window manager would when asked; without one, the X server
/// gives it that size at once.
void resizeWindow(Ogre::RenderWindow* window, unsigned width, unsigned height)
{
    Display* display = nullptr;
    unsigned long id = 0;
    window->getCustomAttribute("XDISPLAY", &display);
    window->getCustomAttribute("WINDOW", &id);
    XResizeWindow(display, id, width, height);
    XFlush(display);
}

/// One step of a player run, done in a frame after the frame that did the last one; true when it is done
/// (false: tried again the next frame).
using Step = std::function<bool(RenderOgre&)>;

/// The step that makes the player's window `width` x `height`, done once the renderer has that size.
Step resizedTo(unsigned width, unsigned height)
{
    return [width, height](RenderOgre& player) {
        Ogre::RenderWindow* window = player.getRenderWindow();
        if (window->getWidth() != width || window->getHeight() != height)
            resizeWindow(window, width, height);
        return window->getWidth() == width && window->getHeight() == height;
    };
}

/// Runs the player on the sample, doing `steps` one after another, each at least `pause` frames after the
/// one before, then closes it; a run stuck for `frames` frames fails.
void runSteps(const qem::test::PlayerFolder& folder, const std::shared_ptr<qem::ScriptedInput>& input,
              const std::vector<Step>& steps, unsigned pause, unsigned frames)
{
    std::size_t next = 0;
    unsigned waitUntil = 10;
    qem::PlayerOptions options;
    options.input = input;
    options.frameSeconds = 1.0 / 64.0;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    options.afterFrame = [&](RenderOgre& player) {
        const unsigned frame = player.framesRendered();
        if (frame > frames) {
            ADD_FAILURE() << "stuck at step " << next;
            player.getRenderWindow()->destroy();
            return;
        }
        if (frame < waitUntil)
            return;
        if (next == steps.size()) {
            input->at(frame + 1, [](qem::ScriptedInput& in) { in.press(Key::Escape); });
            ++next;
            return;
        }
        if (next < steps.size() && steps[next](player)) {
            ++next;
            waitUntil = frame + pause;
        }
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);
    EXPECT_EQ(owner.closed, 1);
}

TEST_F(PlayerOverlays, NoneCoversAnotherInAnyViewModeAtEitherSize)
{
    const qem::test::PlayerFolder folder;
    qem::test::ScriptedDialogs noDialogs;
    // The stops looked at (with what takes the visitor there) and what the visit shows over the view.
    struct Place
    {
        const char* name;
        std::vector<std::string> actions;
        bool guidance;
    };
    const std::vector<Place> places = {
        {"the list of tours, in the middle", {}, false},
        {"Hall: top left", {"8#Sculptures", "7#Hall"}, true},
        {"Sculptures: bottom right", {"7#Sculptures"}, true},
        {"Lamp Corner: top right", {"7#Lamp Corner"}, true},
        {"Pictures: bottom centre", {"8#Pictures", "7#Pictures"}, true},
        {"Gallery Door: top right", {"8#Sculptures", "7#Gallery Door"}, true},
    };
    const std::pair<unsigned, unsigned> sizes[] = {{1024, 768}, {1600, 1000}, {640, 480}};

    // One step a frame, each after the last has had two frames to show: a size, then at each place every
    // view mode, looked at.
    std::vector<Step> steps;
    int looked = 0;
    for (const auto& [width, height] : sizes) {
        steps.push_back(resizedTo(width, height));
        // The list of tours shows only before a tour is chosen: at the first size.
        for (const Place& place : places) {
            if (&place == &places.front() && width != sizes[0].first)
                continue;
            steps.push_back([&place](RenderOgre& player) {
                for (const std::string& action : place.actions)
                    player.runAction(action);
                return true;
            });
            for (int mode = 0; mode <= 3; ++mode) {
                steps.push_back([mode](RenderOgre&) {
                    setViewMode(mode);
                    return true;
                });
                steps.push_back([&, mode, width = width, height = height](RenderOgre& player) {
                    Ogre::RenderWindow* window = player.getRenderWindow();
                    SCOPED_TRACE(std::string(place.name) + ", view mode " + std::to_string(mode) + ", " +
                                 std::to_string(width) + " x " + std::to_string(height));
                    ++looked;
                    EXPECT_EQ(window->getWidth(), width);
                    EXPECT_EQ(window->getHeight(), height);
                    const std::vector<Area> shown = shownNow(window);
                    std::vector<std::string> names;
                    for (const Area& area : shown)
                        names.push_back(area.name);
                    std::vector<std::string> expected = {"statistics"};
                    if (place.guidance)
                        expected.push_back("guidance");
                    expected.push_back("description");
                    if (qem::hasInset(mode))
                        expected.push_back("inset");
                    EXPECT_EQ(names, expected);
                    for (std::size_t i = 0; i < shown.size(); ++i) {
                        EXPECT_TRUE(inside(shown[i], float(width), float(height))) << shown[i];
                        for (std::size_t j = i + 1; j < shown.size(); ++j)
                            EXPECT_TRUE(apart(shown[i], shown[j])) << shown[i] << " and " << shown[j];
                    }
                    return true;
                });
            }
        }
    }

    auto input = std::make_shared<qem::ScriptedInput>();
    input->hold(Key::F, 2, 3);
    runSteps(folder, input, steps, 2, 2000);
    EXPECT_EQ(looked, int((std::size(sizes) * (places.size() - 1) + 1) * 4));
}

/// Where the box shows on a window of `width` x `height` through `camera`, in pixels (not clamped to the
/// window); none when part of it lies behind the camera.
std::optional<Area> shownBox(const std::string& name, const Ogre::AxisAlignedBox& box,
                             const Ogre::Camera& camera, float width, float height)
{
    const Ogre::Matrix4 project = camera.getProjectionMatrix() * camera.getViewMatrix();
    float left = width, top = height, right = 0, bottom = 0;
    for (const Ogre::Vector3& corner : box.getAllCorners()) {
        const Ogre::Vector4 clip = project * Ogre::Vector4(corner.x, corner.y, corner.z, 1.0f);
        if (clip.w <= 0.0f)
            return std::nullopt;
        const float x = (clip.x / clip.w + 1.0f) / 2.0f * width, y = (1.0f - clip.y / clip.w) / 2.0f * height;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return Area{name, left, top, right - left, bottom - top};
}

// The sample's Pictures, at 1024 x 768 and at 1600 x 1000: a visitor at Doorway told to walk away from it
// keeps walking for over a second, as one does before the next page shows; entering Pictures, the visitor
// stands at its viewpoint, and both pictures show whole, uncovered by the page and the guidance. The tour of
// the sculptures chosen there takes the visitor to Gallery Door, whose page leaves the vase, the column and
// the bust it is about whole and uncovered.
TEST_F(PlayerOverlays, TheSamplesPicturesAndGalleryDoorShowTheirItemsWholeAndUncovered)
{
    const qem::test::PlayerFolder folder;
    qem::test::ScriptedDialogs noDialogs;
    struct Look
    {
        const char* stop;
        std::vector<std::string> items;
    };
    const Look pictures{"Pictures", {"Sunset", "Waves"}};
    const Look galleryDoor{"Gallery Door", {"Vase", "Column", "Bust"}};
    const std::pair<unsigned, unsigned> sizes[] = {{1024, 768}, {1600, 1000}};
    auto input = std::make_shared<qem::ScriptedInput>();

    /// Whether the visit is inside the stop, its page shown.
    const auto visiting = [](const std::string& stop) {
        const qem::VisitState& visit = qem::runtime().visit;
        return !visit.carried() && visit.currentBehaviours && visit.currentStop &&
               visit.currentStop->getStopName() == stop;
    };
    int looked = 0;
    const auto look = [&](RenderOgre& player, const Look& at, unsigned width, unsigned height) {
        SCOPED_TRACE(std::string(at.stop) + " at " + std::to_string(width) + " x " + std::to_string(height));
        ++looked;
        const Stop& stop = *player.getDocument()->findStop(at.stop);
        EXPECT_TRUE(getAvatarPosition().positionEquals(stop.getViewpoint().getPose().position, 0.01f))
            << "entered at " << getAvatarPosition();
        const std::vector<qem::ScreenArea> over = qem::shownTextAreas(float(width), float(height));
        EXPECT_FALSE(over.empty());
        for (const std::string& name : at.items) {
            const std::optional<Area> item =
                shownBox(name, getNodeBoundingBox(player.getDocument()->findItem(name)->getNode()),
                         *qem::runtime().view.firstPersonCamera, float(width), float(height));
            ASSERT_TRUE(item) << name << " lies behind the view";
            EXPECT_TRUE(inside(*item, float(width), float(height))) << *item;
            for (const qem::ScreenArea& text : over)
                EXPECT_TRUE(apart(*item, {"page or guidance", text.x, text.y, text.width, text.height}))
                    << *item << " under the page or the guidance at (" << text.x << ", " << text.y << ") "
                    << text.width << " x " << text.height;
        }
    };

    std::vector<Step> steps;
    for (const auto& [width, height] : sizes) {
        steps.push_back(resizedTo(width, height));
        steps.push_back([](RenderOgre& player) {
            player.runAction("8#Pictures");
            return true;
        });
        // Told to walk away from Doorway: forward, and on for over a second.
        steps.push_back([&](RenderOgre&) {
            if (!visiting("Doorway"))
                return false;
            input->press(qem::Key::W);
            return true;
        });
        for (int frames = 0; frames < 80; ++frames)
            steps.push_back([](RenderOgre&) { return true; });
        steps.push_back([&](RenderOgre&) {
            input->release(qem::Key::W);
            return true;
        });
        steps.push_back([&, width = width, height = height](RenderOgre& player) {
            if (!visiting("Pictures"))
                return false;
            look(player, pictures, width, height);
            player.runAction("8#Sculptures");
            return true;
        });
        steps.push_back([&, width = width, height = height](RenderOgre& player) {
            if (!visiting("Gallery Door"))
                return false;
            look(player, galleryDoor, width, height);
            return true;
        });
    }

    runSteps(folder, input, steps, 1, 6000);
    EXPECT_EQ(looked, 4);
}

} // namespace
