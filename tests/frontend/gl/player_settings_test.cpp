// The player's settings as a user writes them in "qem.ini": "log" read in its usual spellings keeps a visit
// log or none, a value that cannot be read is named in the renderer's log, and a run on the sample leaves the
// file exactly as written, whatever it held.

#include "PlayerSupport.h"

#include "CaseNames.h"
#include "ScriptedDialogs.h"

#include "RenderOgre.h"

#include "Configuration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct LogCase
{
    const char* name;
    const char* value;
    bool kept;
    bool unreadable;
};

std::ostream& operator<<(std::ostream& out, const LogCase& c)
{
    return out << c.name;
}

const LogCase logCases[] = {
    {"true as the manual writes it", "true", true, false},
    {"No", "No", false, false},
    {"none of these", "maybe", false, true},
};

class PlayerSettings : public qem::test::RendererRunTest, public ::testing::WithParamInterface<LogCase>
{
};

TEST_P(PlayerSettings, KeepsAVisitLogAsLogReadsAndLeavesTheFileAsWritten)
{
    const LogCase& c = GetParam();
    qem::test::PlayerFolder folder;
    const fs::path ini = fs::path(userFolder()) / "qem.ini";
    const std::string written = std::string("log=") + c.value + "\nsampleRate=0.5\n";
    ASSERT_TRUE(qem::test::writeFile(ini, written));
    // As start-up does, before the renderer and its log.
    qem::openConfiguration();
    qem::reportUnreadableSettings();

    qem::test::ScriptedDialogs noDialogs;
    qem::test::ReturningOwner owner;
    RenderOgre player(owner, folder.app(), folder.sample().string(), qem::test::shortRunOptions());

    EXPECT_EQ(owner.closed, 1);
    EXPECT_EQ(!player.visitLogPath().empty(), c.kept);
    EXPECT_EQ(fs::exists(fs::path(userFolder()) / "logs"), c.kept);
    EXPECT_EQ(qem::test::readFile(ini), written);

    // A value that cannot be read is named once in the renderer's log, which came after the report.
    const std::string log = qem::test::readFile(fs::path(userFolder()) / "Ogre.log");
    const std::string named = std::string("log=") + c.value + " cannot be read";
    const std::size_t at = log.find(named);
    EXPECT_EQ(at != std::string::npos, c.unreadable) << log;
    if (at != std::string::npos) {
        EXPECT_EQ(log.find(named, at + 1), std::string::npos) << "named twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerSettings, ::testing::ValuesIn(logCases), qem::test::CaseName());

} // namespace
