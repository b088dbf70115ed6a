// What the renderer's own script compiler is never handed: the faults the program's reader finds in a script,
// each on the line the renderer counts, and the forms of script that look alike but are safe.

#include "CaseNames.h"
#include "MaterialScriptGate.h"
#include "ScriptTexts.h"

#include <gmock/gmock.h>

#include <map>
#include <optional>
#include <string>

namespace {

using qem::ScriptFault;
using qem::test::nestedScriptObjects;

const std::string kMaterial = "material Hall\n{\n technique\n {\n  pass\n  {\n   diffuse 1 1 1\n  }\n }\n}\n";

struct FaultCase
{
    const char* name;
    std::string text;
    std::optional<ScriptFault::Kind> kind; ///< none: the script is safe
    std::size_t line = 0;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

const FaultCase kCases[] = {
    {"a material as scripts write it", kMaterial, std::nullopt},
    {"objects nested as deep as the reader allows", nestedScriptObjects(qem::kDeepestScript), std::nullopt},
    {"one level deeper", nestedScriptObjects(qem::kDeepestScript + 1), ScriptFault::TooDeep,
     qem::kDeepestScript + 1},
    {"20000 nested named objects", kMaterial + nestedScriptObjects(20000), ScriptFault::TooDeep,
     11 + qem::kDeepestScript},
    {"braces with no object before them nest nothing",
     "material Hall\n{\n" + std::string(200, '{') + std::string(200, '}') + "\n}\n", std::nullopt},
    {"lines ended by CR LF are counted once", "a {\r\nb {\r\n" + nestedScriptObjects(qem::kDeepestScript),
     ScriptFault::TooDeep, qem::kDeepestScript + 1},
    {"lines ended by a lone CR are counted", "a {\rb {\r" + nestedScriptObjects(qem::kDeepestScript),
     ScriptFault::TooDeep, qem::kDeepestScript + 1},
    {"a NUL in an imported script's name",
     kMaterial + "import * from \"sub" + std::string(1, '\0') + "/x.material\"\n",
     ScriptFault::ControlCharacter, 11},
    {"a NUL in a texture's name",
     "material Hall\n{\n technique { pass { texture_unit {\n texture \"sub" + std::string(1, '\0') +
         "/x.png\"\n } } }\n}\n",
     ScriptFault::ControlCharacter, 4},
    {"a control byte in a word", "material Hall\x01 {}\n", ScriptFault::ControlCharacter, 1},
    {"a tab inside quotes", "material \"Old\tHall\" {}\n", ScriptFault::ControlCharacter, 1},
    {"control bytes in comments are not read",
     "// \x01\x02" + std::string(1, '\0') + "\n/* \x7f */\n" + kMaterial, std::nullopt},
    {"nothing after a brace that closes nothing is read",
     kMaterial + "}\nmaterial \"x" + std::string(1, '\0') + "\" {}\n" + nestedScriptObjects(100),
     std::nullopt},
    {"a variable set to itself", "set $a \"$a\"\nmaterial Hall { technique { pass { diffuse $a } } }\n",
     ScriptFault::VariableInValue, 1},
    {"a variable set to another inside an object",
     "material Hall\n{\n set $colour \"1 $other 1\"\n technique { pass { diffuse $colour } }\n}\n",
     ScriptFault::VariableInValue, 3},
    {"a variable set to a value", "set $a \"1 0 0\"\nmaterial Hall { technique { pass { diffuse $a } } }\n",
     std::nullopt},
    {"an object left open where the script ends", "material Hall\n{\n technique { pass { diffuse $a } }\n",
     ScriptFault::Unclosed, 2},
    {"a brace glued to a word closes nothing", "Hs\n{\n Hs { diffuse $a } }a\n", ScriptFault::Unclosed, 2},
    {"an emitter outside any particle system", kMaterial + "emitter Point\n{\n}\n",
     ScriptFault::OutsideItsObject, 11},
    {"an affector outside any particle system", "affector Force { }\n", ScriptFault::OutsideItsObject, 1},
    {"an emitter in a particle system", "particle_system Sparks\n{\n emitter Point { }\n}\n", std::nullopt},
    {"the earliest of two faults", "material \"a\x02\" {}\n" + nestedScriptObjects(100),
     ScriptFault::ControlCharacter, 1},
};

class ScriptFaultTest : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(ScriptFaultTest, IsFoundOnTheLineTheRendererCounts)
{
    const FaultCase& c = GetParam();
    const std::optional<ScriptFault> fault = qem::scriptFault(c.text);
    ASSERT_EQ(fault.has_value(), c.kind.has_value());
    if (!fault)
        return;
    EXPECT_EQ(fault->kind, *c.kind);
    EXPECT_EQ(fault->line, c.line);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFaultTest, ::testing::ValuesIn(kCases), qem::test::CaseName());

// The scripts a script imports are read wherever the import stands, each with its line and what it takes of
// the script, so that the one the renderer would read next is read first.
TEST(ScriptImports, AreReadWhereverTheyStandWithTheirLines)
{
    std::vector<std::string> imports;
    for (const qem::ScriptImport& import :
         qem::scriptImports("import * from \"a.material\"\nimport B from b.material\n"
                            "material M\n{\n import C from \"c.material\"\n}\n"))
        imports.push_back(import.target + " from " + import.name + ":" + std::to_string(import.line));
    EXPECT_THAT(imports,
                ::testing::ElementsAre("* from a.material:1", "B from b.material:2", "C from c.material:5"));
}

/// A folder of scripts for the import walk, by name; a name ending in "/" is a folder.
using Folder = std::map<std::string, std::string>;

struct WalkCase
{
    const char* name;
    Folder folder;
    std::optional<qem::ImportFault::Kind> kind; ///< none: "a.material" may be compiled
    std::string script = {};
    std::string imported = {};
    std::size_t line = 0;
    std::string target = {}; ///< of an import of one object that its script does not define
};

void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.name;
}

/// `levels` levels of two scripts that only import both scripts of the next level, under "a.material".
Folder importsOnly(int levels)
{
    Folder folder{{"a.material", "import * from \"l1a\"\nimport * from \"l1b\"\n"}};
    for (int level = 1; level <= levels; ++level)
        for (const char* side : {"a", "b"})
            folder["l" + std::to_string(level) + side] =
                level == levels ? ""
                                : "import * from \"l" + std::to_string(level + 1) + "a\"\nimport * from \"l" +
                                      std::to_string(level + 1) + "b\"\n";
    return folder;
}

using qem::ImportFault;
const WalkCase kWalks[] = {
    {"no import", {{"a.material", kMaterial}}, std::nullopt},
    {"an import of a script that is not there",
     {{"a.material", "import * from \"gone\"\n" + kMaterial}},
     std::nullopt},
    {"a chain that closes on no script",
     {{"a.material", "import * from \"b\"\n"},
      {"b", "import * from \"c\"\nmaterial B {}\n"},
      {"c", kMaterial}},
     std::nullopt},
    {"two imports of one script (read once, as it defines something)",
     {{"a.material", "import * from \"b\"\nimport * from \"c\"\n"},
      {"b", "import * from \"c\"\nmaterial B {}\n"},
      {"c", kMaterial}},
     std::nullopt},
    {"an import inside an object is followed too",
     {{"a.material", "material M\n{\n import * from \"a.material\"\n}\n"}},
     ImportFault::Circular,
     "a.material",
     "a.material",
     3},
    {"a script importing itself",
     {{"a.material", kMaterial + "import * from \"a.material\"\n"}},
     ImportFault::Circular,
     "a.material",
     "a.material",
     11},
    {"two importing each other",
     {{"a.material", "import * from \"b\"\n"}, {"b", "\nimport * from \"a.material\"\n"}},
     ImportFault::Circular,
     "a.material",
     "b",
     1},
    {"a circle of three below the first",
     {{"a.material", "import * from \"b\"\n"},
      {"b", "import * from \"c\"\n"},
      {"c", "import * from \"d\"\n"},
      {"d", "import * from \"b\"\n"}},
     ImportFault::Circular,
     "d",
     "b",
     1},
    {"an import of what cannot be read",
     {{"a.material", "\nimport * from \"sub\"\n"}, {"sub/", ""}},
     ImportFault::Unreadable,
     "a.material",
     "sub",
     2},
    {"an import of an object its script defines",
     {{"a.material", "import B from \"b\"\nimport \"C D\" from \"b\"\n"},
      {"b", "material B {}\nabstract pass \"C D\" {}\n"}},
     std::nullopt},
    {"an import of an object its script does not define",
     {{"a.material", "\nimport B from \"b\"\n"}, {"b", "material A {}\nB {}\nmaterial\nB {}\n"}},
     ImportFault::Undefined,
     "a.material",
     "b",
     2,
     "B"},
    {"an import of an object the imported script's own imports define",
     {{"a.material", "import B from \"b\"\n" + kMaterial},
      {"b", "import * from \"c\"\n"},
      {"c", "material B {}\n"}},
     ImportFault::Undefined,
     "a.material",
     "b",
     1,
     "B"},
    {"an import of an undefined object from a script read before",
     {{"a.material", "import * from \"b\"\nimport C from \"b\"\n"}, {"b", "material B {}\n"}},
     ImportFault::Undefined,
     "a.material",
     "b",
     2,
     "C"},
    {"an import of an object from a script that is not there",
     {{"a.material", "import B from \"gone\"\n"}},
     std::nullopt},
    {"an imported script nested too deep",
     {{"a.material", "import * from \"deep\"\n"}, {"deep", nestedScriptObjects(70)}},
     ImportFault::Unsafe,
     "deep",
     {},
     65},
    {"scripts that only import, read again at every import", importsOnly(14), ImportFault::Endless},
    {"a few levels of them", importsOnly(8), std::nullopt},
};

class ScriptImportWalkTest : public ::testing::TestWithParam<WalkCase>
{
};

// The imports are followed as the renderer's compiler follows them: an import that leads back to a script
// whose imports are being followed is refused, naming the script and the line of the import that closes the
// circle; a chain, and imports that meet on one script, are not. Scripts the compiler would read without end
// are refused too, as is an import of one object that the script it names, there to be read, does not define
// at its top.
TEST_P(ScriptImportWalkTest, FollowsTheImportsAsTheCompilerDoes)
{
    const WalkCase& c = GetParam();
    int opened = 0;
    qem::ScriptImportWalk walk([&](const std::string& name) -> qem::ImportedScript {
        ++opened;
        if (c.folder.count(name + "/"))
            return {qem::ImportedScript::Unreadable, {}};
        const auto found = c.folder.find(name);
        if (found == c.folder.end())
            return {};
        return {qem::ImportedScript::Found, found->second};
    });
    const std::optional<ImportFault> fault = walk.check("a.material", c.folder.at("a.material"));
    ASSERT_EQ(fault.has_value(), c.kind.has_value());
    EXPECT_LE(opened, int(c.folder.size())) << "each script found once";
    if (!fault)
        return;
    EXPECT_EQ(fault->kind, *c.kind);
    if (fault->kind == ImportFault::Endless)
        return;
    EXPECT_EQ(fault->script, c.script);
    EXPECT_EQ(fault->imported, c.imported);
    EXPECT_EQ(fault->line, c.line);
    EXPECT_EQ(fault->target, c.target);
}

INSTANTIATE_TEST_SUITE_P(Folders, ScriptImportWalkTest, ::testing::ValuesIn(kWalks), qem::test::CaseName());

} // namespace
