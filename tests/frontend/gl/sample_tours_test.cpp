// A visitor who reads nothing but the guidance finishes every tour of the sample in the player. Frame after
// frame at 1/32 s, with the keyboard and mouse of a script, the tour is chosen by its link on the list of
// tours, and then only what the guidance of the moment says is done: the first thing it names (between stops,
// for the first stop not yet visited), be it waiting, a click on the link or the item it names, walking to or
// away from what it names, or walking along the path it shows on the floor. The tour's last stop must come
// within a bound of frames. Where a path appears, the frame drawn from where the visitor stands shows it.
// There the other tour is chosen by the link of the last page, and must take the visitor to a page of its
// own whose guidance says what to do next.

#include "PlayerSupport.h"

#include "GuiHarness.h"

#include "RenderOgre.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "Env.h"
#include "Exhibition.h"
#include "NaviLink.h"
#include "Picking.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "StopDescription.h"
#include "structure/Polyline.h"

#include <OgreCamera.h>
#include <OgreManualObject.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace {

using qem::Key;
using qem::ScriptedInput;

constexpr double kFrame = 1.0 / 32.0;
/// Frames a click waits for what it did to show before the visitor acts again.
constexpr unsigned kAfterClick = 8;
/// How close a waypoint must come before the next is walked to, metres.
constexpr float kReached = 0.4f;
/// Frames from the arrival at the last stop to its page shown whole.
constexpr unsigned kPageShown = 16;

/// The guidance text shown now; empty while it is hidden.
std::string guidance()
{
    Ogre::Overlay* overlay = qem::runtime().visit.tourOverlay;
    if (!overlay || !overlay->isVisible())
        return {};
    return Ogre::OverlayManager::getSingleton().getOverlayElement("QEM/Text")->getCaption().asUTF8();
}

/// A picture among the test's artefacts.
void keep(Ogre::Image& picture, const std::string& name)
{
    std::filesystem::create_directories(qem::test::artefactsDir());
    picture.save((qem::test::artefactsDir() / ("SampleTours." + name + ".png")).string());
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> list;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        list.push_back(line);
    return list;
}

/// The middle line of the band drawn on the floor for the shown path, as drawn.
std::vector<Ogre::Vector3> drawnPath()
{
    Ogre::SceneManager* sm = qem::runtime().visit.sceneManager;
    if (!sm->hasManualObject("Path pline") || !sm->getManualObject("Path pline")->isVisible())
        return {};
    Ogre::ManualObject* band = sm->getManualObject("Path pline");
    if (band->getSections().empty())
        return {};
    const Ogre::VertexData* data = band->getSections().front()->getRenderOperation()->vertexData;
    const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::HardwareVertexBufferSharedPtr buffer =
        data->vertexBufferBinding->getBuffer(position->getSource());
    std::vector<unsigned char> bytes(buffer->getSizeInBytes());
    buffer->readData(0, bytes.size(), bytes.data());
    const Ogre::Affine3 place = band->getParentSceneNode()->_getFullTransform();
    const auto vertex = [&](std::size_t i) {
        const auto* xyz = reinterpret_cast<const float*>(
            bytes.data() + (data->vertexStart + i) * buffer->getVertexSize() + position->getOffset());
        return place * Ogre::Vector3(xyz[0], xyz[1], xyz[2]);
    };
    std::vector<Ogre::Vector3> middle;
    for (std::size_t i = 0; i + 1 < data->vertexCount; i += 2)
        middle.push_back((vertex(i) + vertex(i + 1)) * 0.5f);
    return middle;
}

/// Where the description panel shows the link that reports `name` to the visit; with `action`, the link that
/// runs that action instead.
std::optional<std::pair<int, int>> linkOnPanel(const std::string& name, const std::string& action = {})
{
    return qem::test::linkOnPanel([&](const std::string& address) {
        const std::optional<qem::ScriptCall> call = qem::parseScriptCall(address);
        return call && call->arguments.size() == 2 &&
               (action.empty() ? call->arguments[0] == name && call->arguments[1] == "0"
                               : call->arguments[1] == action);
    });
}

/// Horizontal angle from the view's heading to the way towards `target`, radians, positive to the left.
float turnTowards(const Ogre::Vector3& target)
{
    Ogre::Vector3 ahead = getViewOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
    Ogre::Vector3 way = target - getAvatarPosition();
    ahead.y = way.y = 0.0f;
    if (way.squaredLength() < 1e-6f || ahead.squaredLength() < 1e-6f)
        return 0.0f;
    ahead.normalise();
    way.normalise();
    return std::atan2(ahead.crossProduct(way).y, ahead.dotProduct(way));
}

/// The visitor of one tour: each frame it reads the guidance and does what it says, with the keys and the
/// pointer of the script.
class GuidedVisitor
{
public:
    /// Takes `tour` to `lastStop`, then chooses `nextTour` by its link on that stop's page.
    GuidedVisitor(std::string tour, std::string lastStop, std::string nextTour)
        : mTour(std::move(tour)), mLastStop(std::move(lastStop)), mNextTour(std::move(nextTour))
    {
    }

    /// The player's document, once it is loaded.
    const Exhibition* document = nullptr;

    void act(ScriptedInput& in)
    {
        in.at(in.frame() + 1, [this](ScriptedInput& next) { act(next); });
        if (!document)
            return;
        if (arrivedAt) {
            // The other tour's first page has faded in: a picture of it, then Esc, whose question is answered
            // yes.
            if (in.frame() == *arrivedAt + kPageShown) {
                keepPicture(mTour + ".next");
                in.press(Key::Escape);
            }
            return;
        }
        if (finishedAt) {
            // The last stop's page has faded in: a picture of it, then the other tour is chosen by its link,
            // which must take the visitor to a page of that tour telling what to do next.
            if (in.frame() == *finishedAt + kPageShown) {
                keepPicture(mTour + ".end");
                const auto link = linkOnPanel(mNextTour, "8#" + mNextTour);
                ASSERT_TRUE(link) << "the last page offers no link to the tour " << mNextTour;
                in.click(link->first, link->second);
            } else if (in.frame() > *finishedAt + kPageShown + kAfterClick) {
                const std::string text = guidance();
                if (seen.back() != text)
                    seen.push_back(text);
                static const std::regex at("You are at: (.*)\\n[\\s\\S]+");
                std::smatch match;
                if (std::regex_match(text, match, at) && qem::runtime().description.descriptionShown &&
                    qem::runtime().description.current &&
                    qem::runtime().description.current->source != StopDescription::SourceNone) {
                    nextStop = match[1];
                    arrivedAt = in.frame();
                }
            }
            return;
        }
        const std::string text = guidance();
        if (seen.empty() || seen.back() != text)
            seen.push_back(text);
        if (!mTourChosen) {
            chooseTour(in);
            return;
        }
        const std::vector<std::string> said = lines(text);
        if (said.empty()) { // carried, or nothing to do
            walk(in, std::nullopt);
            return;
        }
        static const std::regex at("You are at: (.*)");
        static const std::regex follow("Follow the path on the floor to \"(.*)\"\\.");
        static const std::regex visit("(.*) to visit \"(.*)\"\\.");
        std::smatch match;
        if (std::regex_match(said[0], match, at)) {
            if (stops.empty() || stops.back() != match[1].str())
                stops.push_back(match[1]);
            mVisited.insert(match[1]);
            if (match[1] == mLastStop) {
                walk(in, std::nullopt);
                finishedAt = in.frame();
                return;
            }
            doWhatItSays(in, said.size() > 1 ? said[1] : std::string());
        } else if (std::regex_match(said[0], match, follow)) {
            followPath(in);
        } else {
            for (const std::string& line : said)
                if (std::regex_match(line, match, visit) && !mVisited.count(match[2])) {
                    doWhatItSays(in, match[1]);
                    return;
                }
            walk(in, std::nullopt);
        }
    }

    std::vector<std::string> seen;  ///< each new guidance text
    std::vector<std::string> stops; ///< the stops the guidance said the visitor is at, in order
    std::optional<unsigned> finishedAt;
    /// Where the other tour took the visitor, whose guidance says what to do there, and when.
    std::string nextStop;
    std::optional<unsigned> arrivedAt;
    /// When a path appeared: the pixels of the frame from the visitor's pose that the path changes.
    std::optional<std::size_t> pathPixels;

private:
    /// A picture of the window among the test's artefacts, once the page has faded in.
    static void keepPicture(const std::string& name)
    {
        // The page fades in on the clock of the wall.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        updateDescriptionDisplay();
        Ogre::Image picture = qem::test::grabWindow(qem::runtime().renderWindow);
        keep(picture, name);
    }

    void chooseTour(ScriptedInput& in)
    {
        if (const auto link = linkOnPanel(mTour, "8#" + mTour)) {
            in.click(link->first, link->second);
            mTourChosen = true;
            mWaitUntil = in.frame() + kAfterClick;
        }
    }

    /// Does the first thing a hint line asks.
    void doWhatItSays(ScriptedInput& in, const std::string& hint)
    {
        static const std::regex click("Click on \"([^\"]*)\".*");
        static const std::regex near("Go near to \"([^\"]*)\".*");
        static const std::regex away("Walk away from \"([^\"]*)\".*");
        std::smatch match;
        mPath.clear();
        if (std::regex_match(hint, match, click)) {
            walk(in, std::nullopt);
            clickOn(in, match[1]);
        } else if (std::regex_match(hint, match, near)) {
            walkTo(in, placeOf(match[1]));
        } else if (std::regex_match(hint, match, away)) {
            const Ogre::Vector3 from = placeOf(match[1]);
            Ogre::Vector3 way = getAvatarPosition() - from;
            way.y = 0.0f;
            if (way.length() < 0.5f) // standing on it: straight on
                way = getViewOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
            way.y = 0.0f;
            walk(in, getAvatarPosition() + way.normalisedCopy() * 3.0f);
        } else { // waiting, or a condition that holds by itself
            walk(in, std::nullopt);
        }
    }

    /// The world position of the item or the viewpoint of the stop of that name.
    Ogre::Vector3 placeOf(const std::string& name) const
    {
        if (const Item* item = document->getItems().find(name))
            return item->getNode()->_getDerivedPosition();
        const Stop* stop = document->findStop(name);
        EXPECT_NE(stop, nullptr) << "the guidance names \"" << name << "\", which the visitor cannot find";
        return stop ? stop->getViewpoint().getPose().position : getAvatarPosition();
    }

    void clickOn(ScriptedInput& in, const std::string& name)
    {
        if (in.frame() < mWaitUntil)
            return;
        std::optional<std::pair<int, int>> point;
        if (const Item* item = document->getItems().find(name)) {
            const Ogre::Vector3 at = item->getNode()->_getDerivedPosition();
            if (qem::runtime().view.firstPersonCamera->isVisible(at)) {
                const Ogre::Vector2 on = projectToViewport(at, qem::runtime().view.firstPersonCamera);
                point = std::make_pair(int(on.x * in.windowWidth()), int(on.y * in.windowHeight()));
            }
        } else {
            point = linkOnPanel(name);
        }
        ASSERT_TRUE(point) << "\"" << name << "\" is nowhere to be clicked on";
        in.click(point->first, point->second);
        mWaitUntil = in.frame() + kAfterClick;
    }

    void walkTo(ScriptedInput& in, const Ogre::Vector3& target)
    {
        // Around what stands in the way, as a visitor who sees the rooms walks.
        if (mRouteTarget != target || mRoute.empty()) {
            mRouteTarget = target;
            const std::unique_ptr<Polyline> route =
                qem::findPath(*document->getEnvironment(), getAvatarPosition(), target);
            ASSERT_TRUE(route) << "no way leads to " << target;
            mRoute = route->getPoints();
        }
        walkAlong(in, mRoute);
    }

    void followPath(ScriptedInput& in)
    {
        if (mPath.empty()) {
            mPath = drawnPath();
            EXPECT_GE(mPath.size(), 2u) << "the guidance says to follow a path that is not drawn";
            pathPixels = countPathPixels();
        }
        walkAlong(in, mPath);
    }

    void walkAlong(ScriptedInput& in, std::vector<Ogre::Vector3>& waypoints)
    {
        const Ogre::Vector3 here = getAvatarPosition();
        while (waypoints.size() > 1 &&
               Ogre::Vector2(waypoints.front().x - here.x, waypoints.front().z - here.z).length() < kReached)
            waypoints.erase(waypoints.begin());
        walk(in, waypoints.empty() ? std::nullopt : std::optional<Ogre::Vector3>(waypoints.front()));
    }

    /// Turns towards `target` and walks there once facing it; with none, stands still.
    void walk(ScriptedInput& in, const std::optional<Ogre::Vector3>& target)
    {
        for (Key key : {Key::W, Key::Left, Key::Right})
            in.release(key);
        if (!target)
            return;
        const float turn = turnTowards(*target);
        if (std::abs(turn) > 0.05f)
            in.press(turn > 0 ? Key::Left : Key::Right);
        if (std::abs(turn) < 0.35f)
            in.press(Key::W);
    }

    /// The pixels that differ between the frame drawn from here with the path and without it.
    static std::size_t countPathPixels()
    {
        Ogre::SceneNode* line = qem::runtime().visit.sceneManager->getSceneNode(qem::kPathLineNode);
        Ogre::RenderWindow* window = qem::runtime().renderWindow;
        Ogre::Image with = qem::test::grabWindow(window);
        line->setVisible(false, true);
        const Ogre::Image without = qem::test::grabWindow(window);
        line->setVisible(true, true);
        keep(with, "path");
        std::size_t differ = 0;
        for (std::size_t i = 0; i < with.getSize(); i += 3)
            differ += std::memcmp(with.getData() + i, without.getData() + i, 3) != 0;
        return differ;
    }

    std::string mTour;
    std::string mLastStop;
    std::string mNextTour;
    bool mTourChosen = false;
    unsigned mWaitUntil = 0;
    std::set<std::string> mVisited;
    std::vector<Ogre::Vector3> mPath;
    std::vector<Ogre::Vector3> mRoute;
    Ogre::Vector3 mRouteTarget = Ogre::Vector3(NAN, NAN, NAN);
};

struct TourCase
{
    const char* tour;
    const char* lastStop;
    std::vector<std::string> stops; ///< where the guidance says the visitor is, in order
    unsigned frames;                ///< the bound
    bool showsPath;
    const char* nextTour; ///< chosen on the last stop's page
    const char* nextStop; ///< where that tour takes the visitor first
};

void PrintTo(const TourCase& c, std::ostream* out)
{
    *out << c.tour;
}

class SampleTours : public qem::test::RendererRunTest, public ::testing::WithParamInterface<TourCase>
{
protected:
    void SetUp() override
    {
        RendererRunTest::SetUp();
        // At 1024 x 768, the size the path must be seen at.
        qem::test::acceptRendererConfiguration(1024, 768);
    }
};

TEST_P(SampleTours, AVisitorWhoFollowsTheGuidanceReachesTheLastStop)
{
    const TourCase& c = GetParam();
    qem::test::PlayerFolder folder;
    auto input = std::make_shared<ScriptedInput>();
    GuidedVisitor visitor(c.tour, c.lastStop, c.nextTour);
    input->at(1, [&visitor](ScriptedInput& in) { visitor.act(in); });
    // The visitor gives up past the bound.
    input->hold(Key::Escape, c.frames, c.frames + 2);

    qem::PlayerOptions options;
    options.input = input;
    options.frameSeconds = kFrame;
    options.clockStart = qem::test::kMarch3;
    options.afterFrame = [&visitor](RenderOgre& player) { visitor.document = player.getDocument(); };
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);

    ASSERT_TRUE(visitor.finishedAt) << "the tour did not end within " << c.frames
                                    << " frames; the guidance said:\n"
                                    << ::testing::PrintToString(visitor.seen);
    EXPECT_EQ(visitor.stops, c.stops);
    ASSERT_TRUE(visitor.arrivedAt) << "choosing " << c.nextTour << " at " << c.lastStop
                                   << " led to no page; the guidance said:\n"
                                   << ::testing::PrintToString(visitor.seen);
    EXPECT_EQ(visitor.nextStop, c.nextStop);
    if (c.showsPath) {
        ASSERT_TRUE(visitor.pathPixels) << "no path was shown";
        // A band of the path seen across the room, not a line of one pixel.
        EXPECT_GT(*visitor.pathPixels, 2000u);
        EXPECT_THAT(visitor.seen, ::testing::Contains("Follow the path on the floor to \"Lamp Corner\".\n"));
    }
    std::cout << c.tour << ": the last stop after " << *visitor.finishedAt << " frames";
    if (visitor.pathPixels)
        std::cout << "; the path drew " << *visitor.pathPixels << " pixels";
    std::cout << "; the guidance said:\n" << ::testing::PrintToString(visitor.seen) << "\n";
}

INSTANTIATE_TEST_SUITE_P(
    TheSample, SampleTours,
    ::testing::Values(
        TourCase{"Sculptures",
                 "Lamp Corner",
                 {"Hall", "Sculptures", "Lamp Corner"},
                 2000,
                 true,
                 "Pictures",
                 "Doorway"},
        TourCase{"Pictures", "Pictures", {"Doorway", "Pictures"}, 2000, false, "Sculptures", "Gallery Door"}),
    [](const ::testing::TestParamInfo<TourCase>& info) { return std::string(info.param.tour); });

} // namespace
