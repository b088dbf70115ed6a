// A model and its copy (an item and its clone), each with its own picture "wood.png" in its own folder,
// loaded by each of the program's loaders with real textures: the written scenes name, for each model, a copy
// of that model's own picture, under a name of one component, and both forms name the same copies.

#include "CaseNames.h"
#include "ExportScene.h"
#include "GlOgre.h"
#include "LoaderTestSupport.h"
#include "NodeWriters.h"
#include "TextureFiles.h"

#include <ModelLoaders.h>
#include <SceneHelpers.h>

#include <OgreSceneNode.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace qem::test {
namespace {

namespace fs = std::filesystem;

const char* const kWoodMaterial = "material Wood\n{\n technique\n {\n  pass\n  {\n"
                                  "   texture_unit { texture wood.png }\n  }\n }\n}\n";

/// One loader: writes a model showing "wood.png" into a folder (the model file's path), and loads it.
struct ModelKind
{
    const char* name;
    std::function<fs::path(const fs::path&)> write;
    std::function<void(const fs::path&, Ogre::SceneNode*)> load;
};

void PrintTo(const ModelKind& kind, std::ostream* out)
{
    *out << kind.name;
}

fs::path writeBoxModel(const fs::path& folder, const std::string& file, const std::string& content)
{
    writeBoxMesh(folder / "box.mesh", "Wood");
    writeFile(folder / "wood.material", kWoodMaterial);
    writeFile(folder / file, content);
    return folder / file;
}

const ModelKind kKinds[] = {
    {"osm",
     [](const fs::path& folder) {
         return writeBoxModel(
             folder, "model.osm",
             R"(<oe_scene><entities><entity name="Box" filename="box.mesh"/></entities></oe_scene>)");
     },
     [](const fs::path& path, Ogre::SceneNode* node) {
         OSMScene::createScene(path.string(), node, nullptr);
     }},
    {"dotScene",
     [](const fs::path& folder) {
         return writeBoxModel(folder, "model.scene", R"(<scene formatVersion="1.1"><nodes>
             <node name="Box"><entity name="Box" meshFile="box.mesh"/></node></nodes></scene>)");
     },
     [](const fs::path& path, Ogre::SceneNode* node) { loadDotSceneModel(path.string(), node, nullptr); }},
    {"COLLADA",
     [](const fs::path& folder) {
         fs::copy_file(fixturesDir() / "loaders" / "textured.dae", folder / "model.dae");
         return folder / "model.dae";
     },
     [](const fs::path& path, Ogre::SceneNode* node) {
         loadColladaScene(&GlOgre::instance().root(), node->getCreator(), node, path.string());
     }},
    {"picture", [](const fs::path& folder) { return folder / "wood.png"; },
     [](const fs::path& path, Ogre::SceneNode* node) { loadPicture(path.string(), node); }},
};

class TextureResolutionTest : public GlOgreTest, public ::testing::WithParamInterface<ModelKind>
{
protected:
    void SetUp() override
    {
        GlOgreTest::SetUp();
        ensureLoadingOverlay();
        mSweeper = std::make_unique<NewGroupSweeper>();
    }
    void TearDown() override
    {
        mSweeper.reset();
        GlOgreTest::TearDown();
    }

    /// The model of this kind in the exhibition's folder `folder`, its picture in `colour`, below a new node.
    Ogre::SceneNode* load(const std::string& folder, const std::string& node, const Ogre::ColourValue& colour)
    {
        fs::create_directories(exhibition / folder);
        writePicture(exhibition / folder / "wood.png", 8, 8, [&](unsigned, unsigned) { return colour; });
        const fs::path model = GetParam().write(exhibition.path() / folder);
        // Named as the program names an element's node: free in the scene manager.
        Ogre::SceneNode* loaded = sm->getRootSceneNode()->createChildSceneNode(uniqueNodeName(node, sm));
        GetParam().load(model, loaded);
        return loaded;
    }

    TempDir exhibition, destination;

private:
    std::unique_ptr<NewGroupSweeper> mSweeper;
};

TEST_P(TextureResolutionTest, EachModelNamesACopyOfItsOwnPicture)
{
    Ogre::SceneNode* item = load("Vase", "Vase", Ogre::ColourValue::Red);
    Ogre::SceneNode* clone = load("Vase_0", "Vase", Ogre::ColourValue::Blue);
    TextureFiles textures(exhibition.path().string(), destination.path().string());

    const struct
    {
        Ogre::SceneNode* node;
        fs::path picture;
    } models[] = {{item, exhibition / "Vase" / "wood.png"}, {clone, exhibition / "Vase_0" / "wood.png"}};
    std::vector<std::string> named;
    for (const auto& model : models) {
        SCOPED_TRACE(model.node->getName());
        const std::vector<std::string> vrml = urlsIn(vrmlTransform(*model.node, textures));
        const std::vector<std::string> x3d = urlsIn(printed(*x3dTransform(*model.node, textures)));
        ASSERT_FALSE(vrml.empty());
        EXPECT_EQ(vrml, x3d) << "both forms name the same copies";
        for (const std::string& url : vrml) {
            EXPECT_EQ(url.find_first_of("/\\"), std::string::npos) << url;
            EXPECT_EQ(readFile(destination / url), readFile(model.picture)) << url;
        }
        named.push_back(vrml.front());
    }
    EXPECT_NE(named[0], named[1]) << "two pictures, two names";
    EXPECT_TRUE(textures.problems().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextureResolutionTest, ::testing::ValuesIn(kKinds), CaseName());

} // namespace
} // namespace qem::test
