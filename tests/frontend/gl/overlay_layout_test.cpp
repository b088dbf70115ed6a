// The player at 1024 x 768 with the frame statistics on, taken to stops of the sample whose descriptions sit
// in different corners, with and without the map inset: the statistics, the guidance text and the description
// panel's frame, those shown, cover none of one another, the statistics keep clear of the inset, and each
// lies inside the window. The rectangles are read back from the renderer's overlays and viewports as it drew
// them.

#include "PlayerSupport.h"

#include "ScriptedDialogs.h"

#include "RenderOgre.h"

#include "RendererConfig.h"
#include "RuntimeState.h"

#include <OgreRenderWindow.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qem::Key;

constexpr unsigned kWidth = 1024;
constexpr unsigned kHeight = 768;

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

bool inside(const Area& a)
{
    return a.x >= 0 && a.y >= 0 && a.x + a.width <= float(kWidth) && a.y + a.height <= float(kHeight);
}

/// An overlay element's rectangle as drawn last: its place on the window and its size in pixels.
Area drawn(const std::string& name, const char* element)
{
    Ogre::OverlayElement* e = Ogre::OverlayManager::getSingleton().getOverlayElement(element);
    return {name, e->_getDerivedLeft() * float(kWidth), e->_getDerivedTop() * float(kHeight), e->getWidth(),
            e->getHeight()};
}

/// What is drawn over the 3-D view now: the overlays shown, and the map inset's viewport.
std::vector<Area> shownNow(Ogre::RenderWindow* window)
{
    auto& overlays = Ogre::OverlayManager::getSingleton();
    std::vector<Area> shown;
    if (overlays.getByName("Core/DebugOverlay")->isVisible())
        shown.push_back(drawn("statistics", "Core/StatsPanel"));
    if (overlays.getByName("QEM/TourOverlay")->isVisible())
        shown.push_back(drawn("guidance", "QEM/TourPanel"));
    if (overlays.getOverlayElement("Navi/NaviPanel")->isVisible())
        shown.push_back(drawn("description", "Navi/NaviPanel"));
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

TEST_F(PlayerOverlays, NoneCoversAnotherAndAllFitTheWindow)
{
    const qem::test::PlayerFolder folder;
    qem::test::ScriptedDialogs noDialogs;
    // By frame (1/64 s each; the keys wait half a second between two toggles): what the visitor does, and
    // where the overlays are looked at, with what must be shown then.
    const std::map<unsigned, std::vector<std::string>> actions = {
        {11, {"8#Sculptures", "7#Hall"}},
        {21, {"7#Sculptures"}},
        {51, {"7#Lamp Corner"}},
        {81, {"8#Pictures", "7#Pictures"}},
    };
    const std::map<unsigned, std::vector<std::string>> checks = {
        {10, {"statistics", "description"}},                      // the list of tours, in the middle
        {20, {"statistics", "guidance", "description"}},          // Hall: top left
        {30, {"statistics", "guidance", "description"}},          // Sculptures: bottom right
        {50, {"statistics", "guidance", "description", "inset"}}, // the same with the map inset
        {60, {"statistics", "guidance", "description", "inset"}}, // Lamp Corner: top right
        {90, {"statistics", "guidance", "description", "inset"}}, // Pictures: bottom centre
    };
    auto input = std::make_shared<qem::ScriptedInput>();
    input->hold(Key::F, 2, 3);
    input->at(40, [](qem::ScriptedInput& in) {
        in.press(Key::LeftAlt);
        in.press(Key::Digit3);
    });
    input->at(42, [](qem::ScriptedInput& in) {
        in.release(Key::Digit3);
        in.release(Key::LeftAlt);
    });
    input->hold(Key::Escape, 100, 101);

    int looked = 0;
    qem::PlayerOptions options;
    options.input = input;
    options.frameSeconds = 1.0 / 64.0;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    options.afterFrame = [&](RenderOgre& player) {
        const unsigned frame = player.framesRendered();
        if (const auto check = checks.find(frame); check != checks.end()) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            ++looked;
            ASSERT_EQ(player.getRenderWindow()->getWidth(), kWidth);
            ASSERT_EQ(player.getRenderWindow()->getHeight(), kHeight);
            const std::vector<Area> shown = shownNow(player.getRenderWindow());
            std::vector<std::string> names;
            for (const Area& area : shown)
                names.push_back(area.name);
            EXPECT_EQ(names, check->second);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_TRUE(inside(shown[i])) << shown[i];
                for (std::size_t j = i + 1; j < shown.size(); ++j) {
                    // The overlays lie above the inset; only the statistics, free to move, keep clear of it.
                    const bool withInset = shown[i].name == "inset" || shown[j].name == "inset";
                    const bool withStatistics =
                        shown[i].name == "statistics" || shown[j].name == "statistics";
                    if (!withInset || withStatistics) {
                        EXPECT_TRUE(apart(shown[i], shown[j])) << shown[i] << " and " << shown[j];
                    }
                }
            }
        }
        if (const auto action = actions.find(frame); action != actions.end())
            for (const std::string& text : action->second)
                player.runAction(text);
    };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);
    EXPECT_EQ(looked, int(checks.size()));
}

} // namespace
