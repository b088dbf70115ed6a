// The player on the sample exhibition, frame by frame at 1/64 s with a scripted keyboard and mouse: a tour
// chosen on the entry stop's list of tours, a stop entered, the statistics, the headlight and a screenshot,
// then Esc answered no and yes. The visit log it keeps is compared with a golden file.

#include "PlayerSupport.h"

#include "GuiHarness.h"
#include "ScriptedDialogs.h"

#include "DialogYesNo.h"
#include "RenderOgre.h"

#include "Configuration.h"
#include "DescriptionPanel.h"
#include "RuntimeState.h"

#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <wx/image.h>

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using qem::Key;
using qem::ScriptedInput;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;

constexpr double kFrame = 1.0 / 64.0;
// The script, by frame.
constexpr unsigned kChooseTour = 40;
constexpr unsigned kHeadlight = 300;
constexpr unsigned kStatistics = 340;
constexpr unsigned kScreenshot = 380;
constexpr unsigned kFirstEsc = 420;
constexpr unsigned kSecondEsc = 460;

std::string withoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

class PlayerOnTheSample : public qem::test::RendererRunTest
{
};

TEST_F(PlayerOnTheSample, FollowsATourAndKeepsItsVisitLog)
{
    qem::test::UtcZone utc;
    const std::string settings = "log=1\nsampleRate=1.0\n";
    ASSERT_TRUE(qem::test::writeFile(userFolder() + "qem.ini", settings));
    qem::openConfiguration();
    qem::test::PlayerFolder folder;

    auto input = std::make_shared<ScriptedInput>();
    bool tourChosen = false;
    input->at(kChooseTour, [&tourChosen](ScriptedInput& in) {
        // The page fades in on the clock of the wall: let it end, then find the first tour's link.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        updateDescriptionDisplay();
        const auto link = qem::test::linkOnPanel();
        ASSERT_TRUE(link) << "no link on the list of tours";
        in.click(link->first, link->second);
        tourChosen = true;
    });
    input->hold(Key::H, kHeadlight, kHeadlight + 2);
    input->hold(Key::F, kStatistics, kStatistics + 2);
    input->hold(Key::SysRq, kScreenshot, kScreenshot + 2);
    input->hold(Key::Escape, kFirstEsc, kFirstEsc + 2);
    input->hold(Key::Escape, kSecondEsc, kSecondEsc + 2);

    ScriptedDialogs dialogs{DialogAnswer::no().titled("Quit"), DialogAnswer::yes().titled("Quit")};
    std::vector<std::string> guidance;    // each new text of the guidance overlay
    std::vector<std::string> statusTexts; // each new status text
    qem::PlayerOptions options;
    options.askYesNo = [](const wxString& title, const wxString& question) {
        DialogYesNo dialog(nullptr, title, question);
        return dialog.ShowModal() == wxYES;
    };
    options.input = input;
    options.frameSeconds = kFrame;
    options.clockStart = qem::test::kMarch3;
    options.afterFrame = [&](RenderOgre& player) {
        Ogre::Overlay* overlay = qem::runtime().visit.tourOverlay;
        const std::string text =
            overlay && overlay->isVisible()
                ? Ogre::OverlayManager::getSingleton().getOverlayElement("QEM/Text")->getCaption().asUTF8()
                : std::string();
        if (guidance.empty() || guidance.back() != text)
            guidance.push_back(text);
        if (statusTexts.empty() || statusTexts.back() != player.getDebugText())
            statusTexts.push_back(player.getDebugText());
    };

    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), options);

    EXPECT_TRUE(tourChosen);
    EXPECT_EQ(owner.closed, 1);
    EXPECT_EQ(player.framesRendered(), kSecondEsc);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, "Do you want to close the application?");
    ASSERT_NE(player.getDocument(), nullptr);

    // A stop was entered, and the guidance said where.
    EXPECT_THAT(guidance, ::testing::Contains(::testing::StartsWith("You are at: Hall\n")));
    const fs::path shot = folder.path() / "screenshot" / "2012-03-03T14-05-14.png";
    EXPECT_THAT(statusTexts,
                ::testing::ElementsAre("", "Headlight ON", "Screenshot saved: " + shot.string()));
    EXPECT_TRUE(player.statisticsShown());
    EXPECT_THAT(player.cursorChanges(),
                ::testing::ElementsAre(qem::ViewCursor::Busy, qem::ViewCursor::Normal))
        << "busy while it loads";

    // The screenshot: a picture of the window, of its size.
    ASSERT_TRUE(fs::exists(shot));
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(picture.GetWidth(), int(qem::test::kWindowWidth));
    EXPECT_EQ(picture.GetHeight(), int(qem::test::kWindowHeight));
    EXPECT_FALSE(qem::test::isOneColour(picture));
    fs::create_directories(qem::test::artefactsDir());
    fs::copy_file(shot, qem::test::artefactsDir() / "PlayerOnTheSample.screenshot.png",
                  fs::copy_options::overwrite_existing);

    // The visit log, with every line ended by CR LF, as the golden file has it with the document's path in.
    const fs::path log = fs::path(userFolder()) / "logs" / "2012-03-03T14-05-09.csv";
    EXPECT_EQ(player.visitLogPath(), log.string());
    const std::string written = qem::test::readFile(log);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'),
              std::count(written.begin(), written.end(), '\r'));
    const fs::path golden = fs::path(QEM_PLAYER_FIXTURES) / "sample-visit.csv";
    const std::string document = folder.sample().string();
    std::string expected = qem::test::readFile(golden);
    if (std::getenv("QEM_UPDATE_GOLDEN")) {
        std::string placed = withoutCarriageReturns(written);
        placed.replace(placed.find(document), document.size(), "@DOCUMENT@");
        qem::test::writeFile(golden, placed);
        expected = placed;
    }
    expected.replace(expected.find("@DOCUMENT@"), std::string("@DOCUMENT@").size(), document);
    EXPECT_EQ(withoutCarriageReturns(written), expected);

    // The settings, which the player did not change, as they were written.
    EXPECT_EQ(qem::test::readFile(userFolder() + "qem.ini"), settings);

    // The sample loaded, and everything else ran, without an error in the renderer's log.
    std::ifstream renderLog(userFolder() + "Ogre.log");
    const std::regex error("\\b(error|exception)\\b", std::regex::icase);
    for (std::string line; std::getline(renderLog, line);)
        EXPECT_FALSE(std::regex_search(line, error)) << line;
}

} // namespace
