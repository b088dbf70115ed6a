// The developer's scripts as they meet faults: the source checks (scripts/lint.sh) say what they find wrong,
// a missing formatter included, take a source as built only when a CMake command names it, and refuse the
// editor's code a write into the exhibition folder that does not go through the document; the test
// command (scripts/test.sh) without a build says to build first. Each runs on a small tree of its own.

#include "CaseNames.h"
#include "ShellCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using qem::test::TempDir;
using qem::test::writeFile;

/// Runs a shell command line in `folder`.
qem::test::CommandOutcome run(const fs::path& folder, const std::string& command)
{
    return qem::test::runShell("cd '" + folder.string() + "' && " + command);
}

/// A git working tree holding the scripts beside the given files (untracked: the scripts list those too).
class ScriptTree
{
public:
    explicit ScriptTree(const std::map<std::string, std::string>& files)
    {
        std::error_code error;
        fs::create_directories(dir / "scripts", error);
        for (const char* script : {"lint.sh", "test.sh"})
            fs::copy_file(fs::path(QEM_SOURCE_DIR) / "scripts" / script, dir / "scripts" / script, error);
        for (const auto& [name, text] : files)
            writeFile(dir / name, text);
        ready = !error && run(dir.path(), "git init -q .").status == 0;
    }

    const fs::path& path() const { return dir.path(); }

    bool ready = false;

private:
    TempDir dir;
};

struct LintCase
{
    const char* name;
    std::string formatter; ///< CLANG_FORMAT; "true" passes every file
    std::map<std::string, std::string> files;
    int status;
    std::string message; ///< a line the output must hold; empty: the output must be empty
};

std::ostream& operator<<(std::ostream& out, const LintCase& c)
{
    return out << c.name;
}

class Lint : public ::testing::TestWithParam<LintCase>
{
};

TEST_P(Lint, ReportsEachFaultInWords)
{
    const LintCase& c = GetParam();
    const ScriptTree tree(c.files);
    ASSERT_TRUE(tree.ready);
    const qem::test::CommandOutcome lint =
        run(tree.path(), "CLANG_FORMAT='" + c.formatter + "' bash scripts/lint.sh");
    EXPECT_EQ(lint.status, c.status) << lint.output;
    if (c.message.empty())
        EXPECT_EQ(lint.output, "");
    else
        EXPECT_NE(lint.output.find(c.message + "\n"), std::string::npos) << lint.output;
}

const std::map<std::string, std::string> kBuilt = {
    {"engine/CMakeLists.txt", "add_library(engine SHARED built.cpp)\n"},
    {"engine/built.cpp", "int built() { return 1; }\n"},
};

std::map<std::string, std::string> with(std::map<std::string, std::string> files,
                                        const std::map<std::string, std::string>& more)
{
    for (const auto& [name, text] : more)
        files[name] = text;
    return files;
}

const LintCase kLintCases[] = {
    {"a tree whose every source is built passes", "true", kBuilt, 0, ""},
    {"a missing formatter fails with its name", "qem-no-such-formatter", kBuilt, 1,
     "the formatting is not checked: qem-no-such-formatter is missing (scripts/setup.sh installs it)"},
    {"a source named in a comment alone is not built", "true",
     with(kBuilt, {{"engine/CMakeLists.txt", "# unbuilt.cpp comes later\n"
                                             "add_library(engine SHARED built.cpp) # and unbuilt.cpp\n"},
                   {"engine/unbuilt.cpp", "int unbuilt() { return 0; }\n"}}),
     1, "not built (name it in its CMakeLists.txt): engine/unbuilt.cpp"},
    {"a hash inside a quoted argument starts no comment", "true",
     with(kBuilt, {{"engine/CMakeLists.txt", "add_library(engine SHARED built.cpp \"#\" quoted.cpp)\n"},
                   {"engine/quoted.cpp", "int quoted() { return 2; }\n"}}),
     0, ""},
    {"the editor's code writing a file of the exhibition folder itself is refused", "true",
     with(kBuilt, {{"app/CMakeLists.txt", "add_library(app STATIC page.cpp)\n"},
                   {"app/page.cpp", "// The page, written as it stands.\n"
                                    "void save(const std::string& page, const std::string& text)\n"
                                    "{\n"
                                    "    qem::writeFileAtomically(page, text);\n"
                                    "}\n"}}),
     1,
     "writes into the exhibition folder without the document's writer (Exhibition::writeFile, "
     "replaceFolder): "
     "app/page.cpp:4"},
    {"a folder replaced by the viewpoint front end itself is refused", "true",
     with(kBuilt,
          {{"viewpoint/CMakeLists.txt", "add_library(viewpoint STATIC copy.cpp)\n"},
           {"viewpoint/copy.cpp", "bool copy() { return replaceFolderByFiles(from, files, to); }\n"}}),
     1,
     "writes into the exhibition folder without the document's writer (Exhibition::writeFile, "
     "replaceFolder): "
     "viewpoint/copy.cpp:1"},
    {"the editor's code writing through the document, or only naming a write in a comment, passes", "true",
     with(kBuilt,
          {{"app/CMakeLists.txt", "add_library(app STATIC page.cpp)\n"},
           {"app/page.cpp", "// Not qem::writeFileAtomically(page, text): the document keeps it first.\n"
                            "void save(Exhibition& show) { show.writeFile(page, text); }\n"}}),
     0, ""},
    {"a write that says it goes outside the exhibition folder passes", "true",
     with(kBuilt,
          {{"app/CMakeLists.txt", "add_library(app STATIC log.cpp)\n"},
           {"app/log.cpp", "std::ofstream log(path); // the visit log, outside the exhibition folder\n"}}),
     0, ""},
    {"the document writes its folder itself", "true",
     with(kBuilt, {{"document/CMakeLists.txt", "add_library(document STATIC save.cpp)\n"},
                   {"document/save.cpp", "void save() { qem::writeFileAtomically(path, text); }\n"}}),
     0, ""},
};
INSTANTIATE_TEST_SUITE_P(Table, Lint, ::testing::ValuesIn(kLintCases), qem::test::CaseName());

TEST(TestCommand, WithoutABuildSaysToBuildFirst)
{
    const ScriptTree tree({});
    ASSERT_TRUE(tree.ready);
    const qem::test::CommandOutcome test = run(tree.path(), "QEM_BUILD_DIR=build bash scripts/test.sh");
    EXPECT_EQ(test.status, 1);
    EXPECT_EQ(test.output,
              "test: there is no build with tests in build: build first (bash scripts/build.sh)\n");
}

} // namespace
