// The player on what it is given beside an exhibition: bare scenes with one or two cameras, files it cannot
// show (which end the process with code 1 and say why, naming the file once), and a renderer configuration
// that is cancelled.

#include "PlayerSupport.h"

#include "ScriptTexts.h"
#include "ScriptedDialogs.h"

#include "RenderOgre.h"

#include "Cameras.h"
#include "Process.h"
#include "RendererConfig.h"
#include "RuntimeState.h"

#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <wx/config.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

namespace {

namespace fs = std::filesystem;
using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;

/// Runs the player on `file` until the first frames are rendered, then closes it (Esc, answered yes).
struct BareRun
{
    qem::test::ReturningOwner owner;
    std::unique_ptr<RenderOgre> player;
    Ogre::Vector3 startedAt;

    BareRun(const std::string& appFolder, const fs::path& file)
    {
        qem::PlayerOptions options = qem::test::shortRunOptions();
        options.afterFrame = [this](RenderOgre& running) {
            if (running.framesRendered() == 1)
                startedAt = getAvatarPosition();
        };
        player = std::make_unique<RenderOgre>(owner, appFolder, file.string(), options);
    }
};

fs::path fixture(const char* name)
{
    return fs::path(QEM_PLAYER_FIXTURES) / name;
}

class PlayerOnABareScene : public qem::test::RendererRunTest
{
protected:
    void SetUp() override
    {
        RendererRunTest::SetUp();
        if (!IsSkipped())
            folder = std::make_unique<qem::test::PlayerFolder>();
    }

    std::unique_ptr<qem::test::PlayerFolder> folder;
};

TEST_F(PlayerOnABareScene, WithOneCameraStartsThere)
{
    ScriptedDialogs noDialogs;
    BareRun run(folder->app(), fixture("one-camera.dae"));
    EXPECT_EQ(run.owner.closed, 1);
    EXPECT_EQ(run.player->getDocument(), nullptr);
    EXPECT_TRUE(run.player->visitLogPath().empty());
    EXPECT_NEAR(run.startedAt.distance(Ogre::Vector3(0, 1.7f, 8)), 0.0f, 1e-4f) << run.startedAt;
    EXPECT_EQ(qem::runtime().navigation.mode, 1) << "a bare scene is flown through";
}

TEST_F(PlayerOnABareScene, WithTwoCamerasInAWindowAsksWhichToStartAt)
{
    ScriptedDialogs dialogs{DialogAnswer::choice("Front")};
    BareRun run(folder->app(), fixture("two-cameras.dae"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, "choice");
    EXPECT_EQ(dialogs.shown()[0].title, "QEM");
    EXPECT_EQ(dialogs.shown()[0].choices, (std::vector<std::string>{"Back", "Front"}));
    EXPECT_NEAR(run.startedAt.distance(Ogre::Vector3(0, 1.7f, 8)), 0.0f, 1e-4f) << run.startedAt;
}

// With "log" on, a bare scene keeps no log (a log names its document), and the setting stays on.
TEST_F(PlayerOnABareScene, KeepsNoVisitLogAndLeavesTheSettingOn)
{
    wxConfigBase::Get()->Write("log", true);
    ScriptedDialogs noDialogs;
    BareRun run(folder->app(), fixture("one-camera.dae"));
    EXPECT_TRUE(run.player->visitLogPath().empty());
    EXPECT_FALSE(fs::exists(fs::path(qem::userDataDir()) / "logs"));
    EXPECT_TRUE(wxConfigBase::Get()->ReadBool("log", false));
}

/// A renderer configuration dialog the user cancels.
class CancelledConfiguration : public qem::RendererConfigProvider
{
public:
    bool configure(Ogre::Root&) override { return false; }
};

TEST_F(PlayerOnABareScene, WithoutAConfigurationClosesAtOnceAndWritesNothing)
{
    qem::setRendererConfigProvider(std::make_unique<CancelledConfiguration>());
    ScriptedDialogs noDialogs;
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder->app(), fixture("one-camera.dae").string());
    EXPECT_EQ(owner.closed, 1);
    EXPECT_EQ(player.getRenderWindow(), nullptr);
    EXPECT_EQ(player.framesRendered(), 0u);
    EXPECT_FALSE(wxConfigBase::Get()->Exists("log"));
}

/// The renderer's configuration dialog accepted as it comes up; it notes the render system chosen then and
/// the vertical sync offered. It cannot be accepted with no render system chosen.
class AcceptedAsOffered : public qem::RendererConfigProvider
{
public:
    bool configure(Ogre::Root& root) override
    {
        Ogre::RenderSystem* system = root.getRenderSystem();
        if (!system)
            return false;
        offered = system->getName();
        vsync = system->getConfigOptions().at("VSync").currentValue;
        root.saveConfig();
        return true;
    }
    std::string offered;
    std::string vsync;
};

struct ConfigurationCase
{
    const char* name;
    const char* saved; ///< the saved configuration; null: none
    const char* vsync; ///< what the dialog comes up with
};

class PlayerConfiguration : public PlayerOnABareScene, public ::testing::WithParamInterface<ConfigurationCase>
{
};

// On a first start there is no saved configuration: the dialog comes up with the render system installed
// chosen, and accepting it at once starts the player. Once saved, the configuration comes up as it was saved.
TEST_P(PlayerConfiguration, CanBeAcceptedAsItComesUp)
{
    const ConfigurationCase& c = GetParam();
    const fs::path saved = fs::path(qem::userDataDir()) / "ogre.cfg";
    fs::remove(saved);
    if (c.saved) {
        ASSERT_TRUE(qem::test::writeFile(saved, c.saved));
    }
    auto dialog = std::make_unique<AcceptedAsOffered>();
    const AcceptedAsOffered* shown = dialog.get();
    qem::setRendererConfigProvider(std::move(dialog));
    ScriptedDialogs noDialogs;
    BareRun run(folder->app(), fixture("one-camera.dae"));
    EXPECT_EQ(shown->offered, "OpenGL Rendering Subsystem");
    EXPECT_EQ(shown->vsync, c.vsync);
    EXPECT_GT(run.player->framesRendered(), 0u) << "the player did not start";
}

INSTANTIATE_TEST_SUITE_P(
    Saved, PlayerConfiguration,
    ::testing::Values(ConfigurationCase{"None", nullptr, "Yes"},
                      ConfigurationCase{"WithoutVerticalSync",
                                        "Render System=OpenGL Rendering Subsystem\n\n"
                                        "[OpenGL Rendering Subsystem]\nFull Screen=No\nVSync=No\n",
                                        "No"}),
    [](const ::testing::TestParamInfo<ConfigurationCase>& info) { return info.param.name; });

/// The program's way of running the player, answering the message it shows with OK.
void playAndFail(const std::string& appFolder, const fs::path& file)
{
    ScriptedDialogs dialogs{DialogAnswer::ok()};
    qem::test::ReturningOwner owner;
    qem::runPlayer(owner, appFolder, file.string(), {});
}

TEST_F(PlayerOnABareScene, EndsWithCode1AndSaysWhyWhenItCannotShowAFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const qem::test::TempDir files;
    qem::test::writeFile(files / "Broken.qem", "this is no exhibition");
    qem::test::writeFile(files / "notes.txt", "a note");
    qem::test::writeFile(files / "cut.dae", "<COLLADA><library_geometries><geometry");
    struct BadFile
    {
        const char* name;
        fs::path file;
        const char* says;
    };
    const BadFile cases[] = {
        {"a missing file", files / "Nowhere.qem", "Nowhere\\.qem.*\n.*does not exist"},
        {"not a document", files / "Broken.qem", "The exhibition \".*/Broken\\.qem\" cannot be loaded: "},
        {"a type the player cannot show", files / "notes.txt", "notes\\.txt.*\n.*this kind of file"},
        {"a folder", files.path(), "\"[^\"]*\" is a folder, not a file QEM can show\\."},
        {"a bare model that does not load", files / "cut.dae", "The file \".*/cut\\.dae\" is cut short\\."},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(playAndFail(folder->app(), c.file), ::testing::ExitedWithCode(1), c.says);
    }
    // A robot whose library of materials holds what the renderer's compiler must not be handed.
    for (const qem::test::HostileLibrary& library : qem::test::hostileLibraries()) {
        SCOPED_TRACE(library.name);
        const fs::path scene = qem::test::writeHostileExample(files / library.name, library);
        fs::copy_file(qem::applicationDir() + "media/meshes/VOI.mesh", scene.parent_path() / "robot.mesh");
        EXPECT_EXIT(playAndFail(folder->app(), scene), ::testing::ExitedWithCode(1),
                    ::testing::HasSubstr("/" + library.name + "/example.scene\" " + library.says));
    }
}

class PlayerOnTakenScripts : public PlayerOnABareScene,
                             public ::testing::WithParamInterface<std::vector<qem::test::HostileLibrary>>
{
};

// A bare scene whose scripts hold what the renderer's compiler tells as an error and goes on from (imports
// that find nothing, of paths leading back to their script among them; an object of no kind it knows, one
// without a name or a base, one defined twice) is shown, with no message, and its folder left as it was: the
// renderer's log tells what it left out, in the words an import of the model gives it too. (A process has
// one renderer: the forms that stop the compiler each have a scene, and a test, of their own.)
TEST_P(PlayerOnTakenScripts, ShowsTheSceneAndTellsTheLogWhatTheCompilerLeftOut)
{
    const std::vector<qem::test::HostileLibrary>& libraries = GetParam();
    const qem::test::TempDir files;
    const fs::path model = files / "model";
    const fs::path scene = qem::test::writeHostileExample(model, qem::test::oneLibrary(libraries));
    fs::copy_file(qem::applicationDir() + "media/meshes/VOI.mesh", model / "robot.mesh");
    const auto before = qem::test::treeOf(model);
    {
        ScriptedDialogs noDialogs;
        BareRun run(folder->app(), scene);
        EXPECT_GT(run.player->framesRendered(), 0u);
        EXPECT_TRUE(noDialogs.shown().empty());
    }
    EXPECT_EQ(qem::test::treeOf(model), before);
    const std::string log = qem::test::readFile(fs::path(qem::userDataDir()) / "Ogre.log");
    for (const qem::test::HostileLibrary& library : libraries) {
        // On another line than alone, in a library holding several.
        const std::size_t what = library.says.find("what the renderer");
        const std::string says = what == std::string::npos ? library.says : library.says.substr(what);
        EXPECT_NE(log.find(says), std::string::npos) << library.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PlayerOnTakenScripts, ::testing::ValuesIn(qem::test::takenLibrariesAtOnce()),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("AllUpToTheFirstThatStops")
                                                    : "AnotherThatStops" + std::to_string(info.index);
                         });

/// A renderer configuration that says on standard error that it was asked for, and is then accepted: the
/// renderer was starting.
class NotedConfiguration : public qem::AutoAcceptConfig
{
public:
    bool configure(Ogre::Root& root) override
    {
        std::cerr << "the renderer starts" << std::endl;
        return qem::AutoAcceptConfig::configure(root);
    }
};

// A file the player cannot show is refused before the renderer starts (its configuration dialog and its
// black window would come first): a missing document, a document whose environment's model is missing, and
// one whose list of tours, the page its visit begins on, is missing; the message names the missing file. An
// environment that is there but does not load is found once the renderer has started, and named too. Each
// ends the process with code 1.
TEST_F(PlayerOnABareScene, RefusesADocumentItCannotShowAndNamesTheMissingFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path sample = folder->path() / "Sample Exhibition";
    const qem::test::TempDir copies;
    fs::copy(sample, copies / "Lost", fs::copy_options::recursive);
    fs::remove(copies / "Lost" / "Environment" / "rooms.dae");
    fs::copy(sample, copies / "Listless", fs::copy_options::recursive);
    fs::remove(copies / "Listless" / "Stops" / "--- Entry ---" / "description.html");
    fs::copy(sample, copies / "Broken", fs::copy_options::recursive);
    qem::test::writeFile(copies / "Broken" / "Environment" / "rooms.dae", "<COLLADA><library_geometries>");
    struct Case
    {
        const char* name;
        fs::path file;
        std::string says; ///< on standard error
        bool rendererStarts;
    };
    const Case cases[] = {
        {"a missing document", copies / "Nowhere.qem", "Nowhere\\.qem.*\n.*does not exist", false},
        {"its environment's model missing", copies / "Lost" / "Sample Exhibition.qem",
         "Sample Exhibition\\.qem.*\n.*Lost/Environment/rooms\\.dae.*is missing", false},
        {"its list of tours missing", copies / "Listless" / "Sample Exhibition.qem",
         "Sample Exhibition\\.qem.*\n.*list of tours.*Listless/Stops/--- Entry ---/description\\.html.*is "
         "missing or cannot be read",
         false},
        {"its environment's model broken", copies / "Broken" / "Sample Exhibition.qem",
         "Sample Exhibition\\.qem.*\n.*Error in loading the 3D model.*\n.*Broken/Environment/rooms\\.dae",
         true},
    };
    const auto started = [](bool starts) -> ::testing::Matcher<const std::string&> {
        if (starts)
            return ::testing::HasSubstr("the renderer starts");
        return ::testing::Not(::testing::HasSubstr("the renderer starts"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                qem::setRendererConfigProvider(std::make_unique<NotedConfiguration>());
                playAndFail(folder->app(), c.file);
            },
            ::testing::ExitedWithCode(1),
            ::testing::AllOf(::testing::ContainsRegex(c.says), started(c.rendererStarts)));
    }
}

} // namespace
