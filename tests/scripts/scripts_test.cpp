// The developer's scripts as they meet faults: the source checks (scripts/lint.sh) say what they find wrong,
// a missing formatter included, take a source as built only when a CMake command that builds names it (a file
// kept out of the unity batches is checked like any other), and refuse the document, the visit and the
// editor's code a write into the exhibition folder that does not go through its writer; the test command
// (scripts/test.sh) without a build says to build first; a file kept out of the unity batches
// (cmake/unity.cmake) is compiled on its own; the fuzz runs (scripts/fuzz.sh) go side by side and fail when
// one target fails, its report printed whole. Each runs on a small tree of its own.

#include "CaseNames.h"
#include "ShellCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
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
/// Files under tools/ are made executable.
class ScriptTree
{
public:
    explicit ScriptTree(const std::map<std::string, std::string>& files)
    {
        std::error_code error;
        fs::create_directories(dir / "scripts", error);
        for (const char* script : {"lint.sh", "test.sh"})
            fs::copy_file(fs::path(QEM_SOURCE_DIR) / "scripts" / script, dir / "scripts" / script, error);
        for (const auto& [name, text] : files) {
            writeFile(dir / name, text);
            if (name.rfind("tools/", 0) == 0)
                fs::permissions(dir / name, fs::perms::owner_exec, fs::perm_options::add, error);
        }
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

/// A layer above the engine, whose header the engine may not include.
const std::map<std::string, std::string> kModel = {
    {"model/CMakeLists.txt", "add_library(model STATIC Model.cpp)\n"},
    {"model/Model.h", "int model();\n"},
    {"model/Model.cpp", "#include \"Model.h\"\nint model() { return 3; }\n"},
};

/// A formatter that finds fault with every file holding the word "unformatted", in clang-format's words.
const std::map<std::string, std::string> kFussyFormatter = {
    {"tools/format",
     "#!/bin/sh\n"
     "status=0\n"
     "for f in \"$@\"; do\n"
     "  case $f in -*) continue ;; esac\n"
     "  if grep -q unformatted \"$f\"; then echo \"$f:1:1: error: code should be clang-formatted\" >&2; "
     "status=1; fi\n"
     "done\n"
     "exit $status\n"},
};

/// The engine with a second source, kept out of its unity batches (named among its sources or not).
std::map<std::string, std::string> withApart(const std::string& cmake, const std::string& apartText)
{
    return with(with(kBuilt, kModel), {{"engine/CMakeLists.txt", cmake}, {"engine/apart.cpp", apartText}});
}

const std::string kApartNamed = "add_library(engine SHARED built.cpp apart.cpp)\n"
                                "qem_unity_apart(engine REASON \"X11's macros (None, Bool)\" apart.cpp)\n";
const std::string kApartText = "int apart() { return 4; }\n";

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
     1, "writes into the exhibition folder without its writer (qem::FolderWriter): app/page.cpp:4"},
    {"a folder replaced by the viewpoint front end itself is refused", "true",
     with(kBuilt,
          {{"viewpoint/CMakeLists.txt", "add_library(viewpoint STATIC copy.cpp)\n"},
           {"viewpoint/copy.cpp", "bool copy() { return replaceFolderByFiles(from, files, to); }\n"}}),
     1, "writes into the exhibition folder without its writer (qem::FolderWriter): viewpoint/copy.cpp:1"},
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
    {"the document writing a file of its folder itself is refused", "true",
     with(kBuilt, {{"document/CMakeLists.txt", "add_library(document STATIC save.cpp)\n"},
                   {"document/save.cpp", "void save() { qem::writeFileAtomically(path, text); }\n"}}),
     1, "writes into the exhibition folder without its writer (qem::FolderWriter): document/save.cpp:1"},
    {"a folder made by the document itself is refused", "true",
     with(kBuilt, {{"document/CMakeLists.txt", "add_library(document STATIC stop.cpp)\n"},
                   {"document/stop.cpp", "void make()\n"
                                         "{\n"
                                         "    std::filesystem::create_directories(path, error);\n"
                                         "}\n"}}),
     1, "writes into the exhibition folder without its writer (qem::FolderWriter): document/stop.cpp:3"},
    {"a folder removed by the visit itself is refused", "true",
     with(kBuilt, {{"visit/CMakeLists.txt", "add_library(visit STATIC tidy.cpp)\n"},
                   {"visit/tidy.cpp", "void tidy() { removeFolder(folder); }\n"}}),
     1, "writes into the exhibition folder without its writer (qem::FolderWriter): visit/tidy.cpp:1"},
    {"the document making and removing folders through the writer passes", "true",
     with(kBuilt, {{"document/CMakeLists.txt", "add_library(document STATIC stop.cpp)\n"},
                   {"document/stop.cpp", "void make(qem::FolderWriter& files) { files.makeFolder(folder); }\n"
                                         "void drop(Exhibition* show) { show->removeFolder(folder); }\n"}}),
     0, ""},
    {"an export writing into its destination passes", "true",
     with(kBuilt, {{"document/CMakeLists.txt", "add_library(document STATIC out.cpp)\n"},
                   {"document/out.cpp",
                    "void out() { fs::copy_file(from, to); } // into the export's destination\n"}}),
     0, ""},
    {"an include up the library graph is refused", "true",
     with(with(kBuilt, kModel),
          {{"engine/built.cpp", "#include \"Model.h\"\nint built() { return model(); }\n"}}),
     1, "include runs up the library graph: engine/built.cpp includes Model.h (model)"},
    {"a source kept out of the unity batches and named among the target's sources is built", "true",
     withApart(kApartNamed, kApartText), 0, ""},
    {"a source named only where it is kept out of the unity batches is not built", "true",
     withApart("add_library(engine SHARED built.cpp)\n"
               "qem_unity_apart(engine REASON \"helpers (apart.cpp's) named as built.cpp's\"\n"
               "                apart.cpp)\n",
               kApartText),
     1, "not built (name it in its CMakeLists.txt): engine/apart.cpp"},
    {"a source kept out of the unity batches is checked for includes up the library graph", "true",
     withApart(kApartNamed, "#include \"Model.h\"\nint apart() { return model(); }\n"), 1,
     "include runs up the library graph: engine/apart.cpp includes Model.h (model)"},
    {"a source kept out of the unity batches is checked for its formatting", "./tools/format",
     with(withApart(kApartNamed, "int apart() { return 4; } // unformatted\n"), kFussyFormatter), 1,
     "not formatted (run clang-format -i): engine/apart.cpp"},
};
INSTANTIATE_TEST_SUITE_P(Table, Lint, ::testing::ValuesIn(kLintCases), qem::test::CaseName());

/// A CMake project of one static library of three sources, on the project's unity helper: apart.cpp has a
/// helper of a.cpp's name, so the library builds only when apart.cpp is kept out of the batch the others
/// share.
class UnityApart : public ::testing::Test
{
protected:
    /// Configures and builds the project whose library keeps `apart` out of its batch; the outcome of both.
    qem::test::CommandOutcome build(const std::string& apart)
    {
        writeFile(dir / "CMakeLists.txt", "cmake_minimum_required(VERSION 3.22)\n"
                                          "project(apart CXX)\n"
                                          "include(" QEM_SOURCE_DIR "/cmake/unity.cmake)\n"
                                          "set(CMAKE_UNITY_BUILD ON)\n"
                                          "set(CMAKE_UNITY_BUILD_BATCH_SIZE 0)\n"
                                          "add_library(parts STATIC a.cpp b.cpp apart.cpp)\n"
                                          "qem_unity_apart(parts REASON \"a helper named as a.cpp's\" " +
                                              apart + ")\n");
        writeFile(dir / "a.cpp",
                  "namespace {\nint helper() { return 1; }\n} // namespace\nint a() { return helper(); }\n");
        writeFile(dir / "b.cpp", "int b() { return 2; }\n");
        writeFile(
            dir / "apart.cpp",
            "namespace {\nint helper() { return 3; }\n} // namespace\nint apart() { return helper(); }\n");
        return run(dir.path(), "cmake -S . -B build >/dev/null && cmake --build build");
    }

    TempDir dir;
};

TEST_F(UnityApart, AFileKeptApartIsCompiledOnItsOwn)
{
    const qem::test::CommandOutcome built = build("apart.cpp");
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_TRUE(fs::exists(dir / "build/CMakeFiles/parts.dir/apart.cpp.o"));
    const std::string batch = qem::test::readFile(dir / "build/CMakeFiles/parts.dir/Unity/unity_0_cxx.cxx");
    EXPECT_NE(batch.find("b.cpp"), std::string::npos) << batch;
    EXPECT_EQ(batch.find("apart.cpp"), std::string::npos) << batch;
}

TEST_F(UnityApart, ANameThatIsNoSourceOfTheTargetIsRefused)
{
    const qem::test::CommandOutcome built = build("apart.cpp other.cpp");
    EXPECT_NE(built.status, 0);
    EXPECT_NE(built.output.find("other.cpp is no source of parts"), std::string::npos) << built.output;
}

/// A sanitizer build's folder holding stand-ins for fuzz targets: each notes how many targets run beside it,
/// stays a second, and ends as its script says.
class FuzzScript : public ::testing::Test
{
protected:
    /// A target that exits with `exit` after writing `line`; with an `artifact`, it first saves an input of
    /// that name where the script keeps what fails.
    void addTarget(const std::string& name, int exit, const std::string& line,
                   const std::string& artifact = "")
    {
        writeFile(dir / "bin/fuzz" / (name + ".seeds"), (dir / "seeds").string() + "\n");
        const fs::path target = dir / "bin" / ("fuzz_" + name);
        writeFile(target,
                  "#!/bin/bash\n"
                  "for a; do case $a in -artifact_prefix=*) saved=${a#-artifact_prefix=};; esac; done\n"
                  "touch '" +
                      (dir / "running").string() +
                      "'/$$\n"
                      "ls '" +
                      (dir / "running").string() + "' | wc -l >> '" + (dir / "beside").string() +
                      "'\n"
                      "sleep 1\n"
                      "rm '" +
                      (dir / "running").string() +
                      "'/$$\n"
                      "echo '" +
                      line + "'\n" + (artifact.empty() ? "" : "echo input > \"${saved}" + artifact + "\"\n") +
                      "exit " + std::to_string(exit) + "\n");
        fs::permissions(target, fs::perms::owner_exec, fs::perm_options::add);
    }

    qem::test::CommandOutcome fuzz(int jobs)
    {
        fs::create_directories(dir / "running");
        fs::create_directories(dir / "seeds");
        return run(QEM_SOURCE_DIR, "QEM_JOBS=" + std::to_string(jobs) + " QEM_SANITIZE_DIR='" +
                                       dir.path().string() + "' bash scripts/fuzz.sh 1");
    }

    /// The most targets that ran at once.
    int mostBeside() const
    {
        std::istringstream counts(qem::test::readFile(dir / "beside"));
        int most = 0;
        for (int count = 0; counts >> count;)
            most = std::max(most, count);
        return most;
    }

    TempDir dir;
};

TEST_F(FuzzScript, RunsAsManyTargetsAtOnceAsItHasJobsAndPassesWhenAllPass)
{
    for (const char* name : {"a", "b", "c", "d", "e"})
        addTarget(name, 0, std::string("ran ") + name);
    const qem::test::CommandOutcome fuzzed = fuzz(2);
    EXPECT_EQ(fuzzed.status, 0) << fuzzed.output;
    EXPECT_EQ(mostBeside(), 2) << fuzzed.output;
    for (const char* name : {"a", "b", "c", "d", "e"})
        EXPECT_NE(fuzzed.output.find(std::string("fuzz: ") + name + " for 1s"), std::string::npos)
            << fuzzed.output;
}

TEST_F(FuzzScript, AFailingTargetFailsTheRunAndItsReportStaysWhole)
{
    addTarget("a", 0, "ran a");
    addTarget("b", 1, "b found a crash", "crash-1");
    addTarget("c", 0, "ran c");
    const qem::test::CommandOutcome fuzzed = fuzz(3);
    EXPECT_EQ(fuzzed.status, 1) << fuzzed.output;
    const std::string report =
        "fuzz: b for 1s, at most 25s an input\nb found a crash\nfuzz: b failed on the input saved as " +
        (dir / "fuzz/crashes/b/crash-1").string();
    EXPECT_NE(fuzzed.output.find(report), std::string::npos) << fuzzed.output;
    EXPECT_NE(fuzzed.output.find("aW5wdXQK"), std::string::npos) << fuzzed.output; // the input, in base64
    EXPECT_EQ(fuzzed.output.find("ran a"), std::string::npos) << "a passing target's log is not printed";
}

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
