// The renderer's script compiler is handed only what the program's reader accepts. A model whose scripts hold
// what the compiler cannot survive (objects nested thousands deep, a NUL in a name, a variable set to itself,
// imports that lead back to their script, an import of an object its script does not define) does not load,
// whichever loader reads it, whether the model uses that script or not: the author hears which script and
// which line, and the scene and the resources are as they were. Every script the reader accepts, of the fuzz
// target's seeds among them, is compiled in this process without ending it.
//
// An executable of its own: it gives the headless renderer stand-in texture and program managers, which the
// other loader tests must not have.

#include "BoxSceneLoaders.h"
#include "CaseNames.h"
#include "LoaderTestSupport.h"
#include "ScriptTexts.h"

#include <ModelLoaders.h>
#include <ModelResources.h>

#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using qem::test::nestedScriptObjects;
using ::testing::HasSubstr;

/// The box's material, on lines 1 to 3 of its script.
const std::string kBoxMaterial = "material Box\n{ technique { pass { diffuse 0.6 0.6 0.8 } } }\n\n";

struct HostileCase
{
    std::string name;
    std::string tail;   ///< appended to the box's script "box.material"
    std::string script; ///< the script the author is told of
    std::size_t line;   ///< and the line
    std::function<void(const fs::path&)> beside = {};
};

void PrintTo(const HostileCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string kNul(1, '\0');

const HostileCase kHostile[] = {
    {"20000 nested named objects", nestedScriptObjects(20000), "box.material", 4 + 64},
    {"65 nested levels", nestedScriptObjects(65), "box.material", 4 + 64},
    {"a NUL in an import's name", "import * from \"sub" + kNul + "/x.material\"\n", "box.material", 4,
     [](const fs::path& folder) { qem::test::writeFile(folder / "sub" / "x.material", kBoxMaterial); }},
    {"a NUL in a texture's name",
     "material Painted\n{ technique { pass { texture_unit { texture \"sub" + kNul + "/x.png\" } } } }\n",
     "box.material", 5,
     [](const fs::path& folder) { qem::test::writeFile(folder / "sub" / "x.png", "a picture"); }},
    {"an import of an object its script does not define, in a script of imports alone", "", "a.material", 1,
     [](const fs::path& folder) {
         qem::test::writeFile(folder / "a.material", "import Stone from \"lib.material\"\n");
         qem::test::writeFile(folder / "lib.material", "material Wood {}\n");
     }},
    {"an import whose script is named on the next line", "", "b.material", 1,
     [](const fs::path& folder) {
         qem::test::writeFile(folder / "b.material", "import \x9a\nal\n");
         qem::test::writeFile(folder / "al", "x");
     }},
    {"an import of a script nested too deep", "import * from \"library.txt\"\n", "library.txt", 2 + 64,
     [](const fs::path& folder) {
         qem::test::writeFile(folder / "library.txt", "\n" + nestedScriptObjects(100));
     }},
    {"a variable set to itself", "set $colour \"$colour\"\n", "box.material", 4},
    {"a script importing itself", "import * from \"box.material\"\n", "box.material", 4},
    {"two scripts importing each other, one used", "import * from \"loop.material\"\n", "box.material", 4,
     [](const fs::path& folder) {
         qem::test::writeFile(folder / "loop.material", "import * from \"box.material\"\n");
     }},
    {"two scripts importing each other, neither used", "", "x.material", 2,
     [](const fs::path& folder) {
         qem::test::writeFile(folder / "x.material", "// x\nimport * from \"y.material\"\n");
         qem::test::writeFile(folder / "y.material", "import * from \"x.material\"\n");
     }},
    {"a chain of three closing on its first", "import * from \"ring1.material\"\n", "box.material", 4,
     [](const fs::path& folder) {
         qem::test::writeFile(folder / "ring1.material", "import * from \"ring2.material\"\n");
         qem::test::writeFile(folder / "ring2.material", "import * from \"box.material\"\n");
     }},
};

class ScriptTest : public qem::test::LoaderTest
{
protected:
    void SetUp() override
    {
        qem::test::HeadlessOgre::instance().enableScriptCompiling();
        LoaderTest::SetUp();
        qem::test::ensureLoadingOverlay();
    }
};

class HostileScriptTest
    : public ScriptTest,
      public ::testing::WithParamInterface<std::tuple<HostileCase, qem::test::BoxSceneLoader>>
{
};

TEST_P(HostileScriptTest, RefusesTheModelNamingTheScriptAndLineAndLeavesNothing)
{
    const auto& [hostile, loader] = GetParam();
    const fs::path folder = dir / "model";
    qem::test::writeBoxMesh(folder / "box.mesh", "Box");
    write("model/box.material", kBoxMaterial + hostile.tail);
    // A script the renderer reads before the hostile one declares a material of its own.
    write("model/a.material", "material Safe { technique { pass { diffuse 1 0 0 } } }\n");
    if (hostile.beside)
        hostile.beside(folder);
    const std::string model = write("model/" + std::string(loader.file), loader.content);
    Ogre::SceneNode* node = addNode("Model");
    const qem::test::SceneRecord before = qem::test::recordScene(sm);

    try {
        loader.load(model, node);
        ADD_FAILURE() << "loaded";
    } catch (const qem::UnsafeScript& refused) {
        EXPECT_THAT(refused.getDescription(), HasSubstr("\"" + hostile.script + "\""));
        EXPECT_THAT(refused.getDescription(), HasSubstr("line " + std::to_string(hostile.line)));
    }
    EXPECT_EQ(node->numChildren(), 0u);
    EXPECT_EQ(qem::test::recordScene(sm), before);
    EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("Model"));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Safe", Ogre::RGN_AUTODETECT));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Box", Ogre::RGN_AUTODETECT));
}

INSTANTIATE_TEST_SUITE_P(Forms, HostileScriptTest,
                         ::testing::Combine(::testing::ValuesIn(kHostile),
                                            ::testing::ValuesIn(qem::test::kBoxSceneLoaders)),
                         [](const auto& info) {
                             std::string name =
                                 std::get<0>(info.param).name + " " + std::get<1>(info.param).name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The fuzz target's seeds, as a model's folder holds them: those the reader refuses never reach the compiler,
// and every other one is compiled, in this process, which goes on.
TEST_F(ScriptTest, EverySeedTheReaderAcceptsIsCompiledAndTheOthersRefused)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    std::size_t compiled = 0;
    for (const auto& entry : fs::directory_iterator(qem::test::fixturesDir() / "fuzz" / "material_script")) {
        const std::string seed = entry.path().filename().string();
        SCOPED_TRACE(seed);
        const fs::path folder = dir / seed;
        fs::create_directories(folder);
        qem::test::writeScriptFolder(qem::test::readFile(entry.path()), folder);
        groups.createResourceGroup("Seed", true);
        groups.addResourceLocation(folder.string(), "FileSystem", "Seed");
        bool refused = false;
        try {
            qem::initialiseModelGroup("Seed");
            ++compiled;
        } catch (const qem::UnsafeScript& unsafe) {
            refused = true;
            EXPECT_THAT(unsafe.getDescription(), HasSubstr(".material\""));
        } catch (const Ogre::Exception&) {
            ++compiled; // the compiler's own refusal, told in its log
        }
        EXPECT_EQ(refused, seed.rfind("unsafe-", 0) == 0);
        groups.destroyResourceGroup("Seed");
    }
    EXPECT_GE(compiled, 5u);
}

} // namespace
