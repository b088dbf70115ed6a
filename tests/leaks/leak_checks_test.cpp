// The leak checks of the sanitizer runs hide what tests/leak-suppressions.txt and the program's one pause say
// they hide, and nothing of ours: each kind of leak of leak_cases, made in a process of its own under the
// suppressions as scripts/sanitize.sh and scripts/fuzz.sh give them, is reported or not as the table says.

#include "CaseNames.h"
#include "ShellCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct LeakCase
{
    const char* name;
    const char* kind;       ///< leak_cases' argument
    bool reported;          ///< whether the leak checks must report it
    const char* suppressed; ///< the entry the run must say it used; none when the leak is reported
};

std::ostream& operator<<(std::ostream& out, const LeakCase& c)
{
    return out << c.name;
}

const LeakCase kCases[] = {
    {"the renderer's dropped archive, opened by the resource list",
     "renderer-archive-through-the-resource-list", false, nullptr},
    {"the renderer's dropped archive, anywhere else", "renderer-archive-elsewhere", true, nullptr},
    {"an archive of ours", "our-archive", true, nullptr},
    {"an archive of ours that did not open", "our-archive-that-did-not-open", true, nullptr},
    {"fontconfig's caches", "fontconfig-caches", false, "libfontconfig.so"},
    {"a leak of ours in a handler GLib's loop calls", "our-leak-in-a-glib-handler", true, nullptr},
    {"a GLib string of ours", "our-glib-string", true, nullptr},
};

qem::test::CommandOutcome runCase(const std::string& kind, const std::string& folder)
{
    return qem::test::runShell(
        "env ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions='" QEM_LEAK_SUPPRESSIONS
        "':print_suppressions=1 NO_AT_BRIDGE=1 '" QEM_LEAK_CASES "' '" +
        kind + "' '" + folder + "'");
}

class LeakChecks : public ::testing::TestWithParam<LeakCase>
{
};

TEST_P(LeakChecks, ReportWhatIsOursAndHideOnlyWhatTheyName)
{
    const LeakCase& c = GetParam();
    qem::test::TempDir folder;
    const qem::test::CommandOutcome run = runCase(c.kind, folder.path().string());
    ASSERT_NE(run.output.find(std::string("made ") + c.kind), std::string::npos) << run.output;
    const bool reported = run.output.find("LeakSanitizer: detected memory leaks") != std::string::npos;
    EXPECT_EQ(reported, c.reported) << run.output;
    EXPECT_EQ(run.status == 0, !c.reported) << run.output;
    if (c.suppressed) {
        EXPECT_NE(run.output.find("Suppressions used:"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.suppressed), std::string::npos) << run.output;
    } else {
        EXPECT_EQ(run.output.find("Suppressions used:"), std::string::npos) << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, LeakChecks, ::testing::ValuesIn(kCases), qem::test::CaseName());

} // namespace
