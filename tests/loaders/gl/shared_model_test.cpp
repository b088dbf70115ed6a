/*
 * Checks that one model file loaded twice, under two nodes, yields two independent copies.
 * Unloading the first copy must leave the second drawn pixel for pixel as before, with every
 * material and texture still registered in the second node's group and loaded. Each case runs once
 * per entry of kKinds: its write function puts the model beside the wood.png that SetUp has
 * already written, and load hands the path to loadModelByType. Further suites compare the node
 * tree each type's loader builds, check that types without a loader leave their node empty, and
 * check that a six-picture cube map is copied whole.
 */
#include "CaseNames.h"
#include "GlOgre.h"
#include "LoaderTestSupport.h"

#include <CameraPose.h>
#include <ModelLoaders.h>

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using qem::test::TempDir;

namespace {

// Green dominates both other channels and the background is pure red, so a centre pixel whose
// green beats its red and blue shows the picture, not the background.
const Ogre::ColourValue kWoodColour(0.1f, 0.8f, 0.3f);
const Ogre::ColourValue kBackground(1, 0, 0);

// With lighting off the pass shows the texture's colours whatever the lights.
const char* const kWoodMaterial = R"(material Wood
{
    technique
    {
        pass
        {
            lighting off
            texture_unit { texture wood.png }
        }
    }
}
)";

/// One model kind: writes a model whose one material shows the picture "wood.png" into a folder (its path);
/// the model loads by its type below a node, where it hangs as `shape` tells (shapeBelow).
struct ModelKind
{
    const char* name;
    qem::ModelType type;
    // Writes the model's files into the folder and returns the path handed to the loader; the
    // picture and zipped kinds read the wood.png that SetUp wrote there.
    std::function<std::string(const TempDir&)> write;
    // The lines shapeBelow must give for the model's node, e.g. "Box + Box [box.mesh]" for a node
    // "Box" holding an entity "Box" of mesh box.mesh.
    std::vector<std::string> shape;
};

// Lets gtest print a case by its name instead of the struct's bytes.
void PrintTo(const ModelKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// A box whose material "Wood" comes from a material script beside it.
void writeTexturedBox(const TempDir& dir)
{
    qem::test::writeBoxMesh(dir / "box.mesh", "Wood");
    qem::test::writeFile(dir / "wood.material", kWoodMaterial);
}

std::string writeFileIn(const TempDir& dir, const std::string& name, const std::string& content)
{
    qem::test::writeFile(dir / name, content);
    return (dir / name).string();
}

const ModelKind kKinds[] = {
    {"osm",
     qem::ModelOsm,
     [](const TempDir& dir) {
         writeTexturedBox(dir);
         return writeFileIn(
             dir, "model.osm",
             R"(<oe_scene><entities><entity name="Box" filename="box.mesh"/></entities></oe_scene>)");
     },
     {"Box + Box [box.mesh]"}},
    {"dotScene",
     qem::ModelDotScene,
     [](const TempDir& dir) {
         writeTexturedBox(dir);
         return writeFileIn(dir, "model.scene", R"(<scene formatVersion="1.1"><nodes>
             <node name="Box"><entity name="Box" meshFile="box.mesh"/></node></nodes></scene>)");
     },
     {"Box + Box [box.mesh]"}},
    {"COLLADA",
     qem::ModelCollada,
     [](const TempDir& dir) {
         std::filesystem::copy_file(qem::test::fixturesDir() / "loaders" / "textured.dae", dir / "model.dae");
         return (dir / "model.dae").string();
     },
     {"Panel + Panel [Model/quad/0]"}},
    // The archive holds the document and its picture, away from the picture beside the archive's folder.
    {"zipped COLLADA",
     qem::ModelCollada,
     [](const TempDir& dir) {
         std::string document = qem::test::readFile(qem::test::fixturesDir() / "loaders" / "textured.dae");
         // 19 is the length of "<init_from>wood.png" (11 + 8). The reference now points into a
         // subfolder, so the picture must come from inside the archive; if the text is absent,
         // find gives npos and replace throws std::out_of_range.
         document.replace(document.find("<init_from>wood.png"), 19, "<init_from>pictures/wood.png");
         const std::filesystem::path archive = dir / "zipped" / "model.zae";
         // The manifest's "%20" stands for the blank in the entry "models/the model.dae".
         qem::test::writeZip(archive, {{"manifest.xml", "<dae_root>./models/the%20model.dae</dae_root>"},
                                       {"models/the model.dae", document},
                                       {"models/pictures/wood.png", qem::test::readFile(dir / "wood.png")}});
         return archive.string();
     },
     {"Panel + Panel [Model/quad/0]"}},
    {"picture",
     qem::ModelPicture,
     [](const TempDir& dir) { return (dir / "wood.png").string(); },
     {"Model (0)", "   + Model Front [Model Front]", "   + Model Rear [Model Rear]"}},
};

// A failed ASSERT here returns only from this helper, not from the calling test.
void load(const ModelKind& kind, const std::string& path, Ogre::SceneNode* node)
{
    ASSERT_TRUE(qem::loadModelByType(kind.type, path, &qem::test::GlOgre::instance().root(), node, nullptr));
}

/// What hangs below `node`: one line per node below it, depth first in the order of the children, its name
/// indented two blanks a level, then each of its entities after " + ": its name and its mesh's, in brackets.
std::vector<std::string> shapeBelow(const Ogre::SceneNode* node, const std::string& indent = "")
{
    std::vector<std::string> lines;
    for (const Ogre::Node* child : node->getChildren()) {
        // Assumes every child of a scene node is itself a scene node.
        const auto* below = static_cast<const Ogre::SceneNode*>(child);
        std::string line = indent + below->getName();
        // Only entities are listed; other attached objects leave no trace in the line.
        for (const Ogre::MovableObject* object : below->getAttachedObjects())
            if (object->getMovableType() == "Entity")
                line += " + " + object->getName() + " [" +
                        static_cast<const Ogre::Entity*>(object)->getMesh()->getName() + "]";
        lines.push_back(line);
        // The node's own line goes in before its children's, so the result is depth first in
        // pre-order.
        for (std::string& deeper : shapeBelow(below, indent + "  "))
            lines.push_back(std::move(deeper));
    }
    return lines;
}

// Appends the entities of the node and of every node below it, in pre-order, to the caller's
// vector without clearing it.
void collectEntities(const Ogre::SceneNode* node, std::vector<Ogre::Entity*>& entities)
{
    for (Ogre::MovableObject* object : node->getAttachedObjects())
        if (object->getMovableType() == "Entity")
            entities.push_back(static_cast<Ogre::Entity*>(object));
    for (const Ogre::Node* child : node->getChildren())
        collectEntities(static_cast<const Ogre::SceneNode*>(child), entities);
}

class SharedModelTest : public qem::test::GlOgreTest, public ::testing::WithParamInterface<ModelKind>
{
protected:
    void SetUp() override
    {
        GlOgreTest::SetUp();
        qem::test::ensureLoadingOverlay();
        // TearDown releases the sweeper before the base teardown, the reverse of the order made
        // here.
        sweeper = std::make_unique<qem::test::NewGroupSweeper>();
        qem::test::writePicture(dir / "wood.png", 16, 16, [](unsigned, unsigned) { return kWoodColour; });
        // White ambient light lets the picture show without any light placed in the scene.
        sm->setAmbientLight(Ogre::ColourValue::White);
    }
    void TearDown() override
    {
        sweeper.reset();
        GlOgreTest::TearDown();
    }

    // The name matters: the checks below expect a model's materials and textures in a resource
    // group named after its node.
    Ogre::SceneNode* addNode(const std::string& name)
    {
        return sm->getRootSceneNode()->createChildSceneNode(name);
    }

    TempDir dir;
    std::unique_ptr<qem::test::NewGroupSweeper> sweeper;
};

TEST_P(SharedModelTest, UnloadingOneOfTwoLoadsLeavesTheOtherItsMaterialsAndTextures)
{
    const std::string path = GetParam().write(dir);
    Ogre::SceneNode* first = addNode("First");
    Ogre::SceneNode* second = addNode("Second");
    load(GetParam(), path, first);
    load(GetParam(), path, second);

    // The camera sits 3 units in front of the second copy at x = 10 and looks at it, while the
    // first stays at the origin.
    second->setPosition(10, 0, 0);
    Ogre::Camera* camera = sm->createCamera("QEM test camera");
    camera->setNearClipDistance(0.1f);
    scopelet::poseCamera(camera, Ogre::Vector3(10, 0, 3), Ogre::Vector3(10, 0, 0), Ogre::Radian(0),
                         Ogre::Degree(30));
    const auto shown = qem::test::renderPixels(camera, 32, 32, kBackground);
    // Pixel (16, 16) of a 32-wide picture at 4 bytes a pixel starts at byte (16 * 32 + 16) * 4 =
    // 2112; bytes 0, 1 and 2 are compared as red, green and blue.
    const unsigned char* centre = &shown[(16 * 32 + 16) * 4];
    ASSERT_GT(centre[1], centre[0]) << "the second model shows its picture";
    ASSERT_GT(centre[1], centre[2]);

    qem::unloadModel(first);
    // The whole picture must match byte for byte, so anything of the second copy lost with the
    // first shows up.
    EXPECT_TRUE(qem::test::renderPixels(camera, 32, 32, kBackground) == shown) << "drawn as before";

    std::vector<Ogre::Entity*> entities;
    collectEntities(second, entities);
    // Without entities the checks below would pass vacuously.
    ASSERT_FALSE(entities.empty());
    unsigned textures = 0;
    for (Ogre::Entity* entity : entities) {
        SCOPED_TRACE(entity->getName());
        for (std::size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            const Ogre::MaterialPtr& material = entity->getSubEntity(i)->getMaterial();
            EXPECT_EQ(material->getGroup(), "Second");
            // The manager must still hand back this very material, not merely a material of the
            // same name.
            EXPECT_EQ(Ogre::MaterialManager::getSingleton().getByName(material->getName(), "Second"),
                      material)
                << "a material the renderer still has";
            // Every frame of every texture unit in every pass of every technique is checked.
            for (const Ogre::Technique* technique : material->getTechniques())
                for (const Ogre::Pass* pass : technique->getPasses())
                    for (const Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
                        for (unsigned frame = 0; frame < unit->getNumFrames(); ++frame) {
                            const Ogre::TexturePtr& texture = unit->_getTexturePtr(frame);
                            ASSERT_TRUE(texture);
                            ++textures;
                            EXPECT_EQ(texture->getGroup(), "Second");
                            EXPECT_EQ(
                                Ogre::TextureManager::getSingleton().getByName(texture->getName(), "Second"),
                                texture)
                                << "a texture the renderer still has";
                            EXPECT_TRUE(texture->isLoaded());
                        }
        }
    }
    // At least one texture must have been seen, so a material that lost all its textures fails.
    EXPECT_GT(textures, 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SharedModelTest, ::testing::ValuesIn(kKinds), qem::test::CaseName());

// Each type goes to its own loader: the nodes and entities below the model's node are the ones that loader
// makes of the file.
class ModelTypeLoadTest : public SharedModelTest
{
};

TEST_P(ModelTypeLoadTest, TheModelHangsBelowItsNodeAsItsTypesLoaderMakesIt)
{
    Ogre::SceneNode* node = addNode("Model");
    load(GetParam(), GetParam().write(dir), node);
    EXPECT_EQ(shapeBelow(node), GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ModelTypeLoadTest, ::testing::ValuesIn(kKinds), qem::test::CaseName());

// The file's content is never read, since no loader takes these types.
TEST_F(SharedModelTest, ATypeNoLoaderReadsLeavesTheNodeEmpty)
{
    const std::string document = writeFileIn(dir, "show.qem", "<scene/>");
    for (const qem::ModelType type : {qem::ModelVrml, qem::ModelX3d, qem::ModelDocument, qem::ModelOther}) {
        SCOPED_TRACE(int(type));
        EXPECT_FALSE(qem::hasModelLoader(type));
        Ogre::SceneNode* node = addNode("Model " + std::to_string(int(type)));
        EXPECT_FALSE(
            qem::loadModelByType(type, document, &qem::test::GlOgre::instance().root(), node, nullptr));
        // Neither children nor attached objects may be left behind by a refused load.
        EXPECT_EQ(node->numChildren(), 0u);
        EXPECT_EQ(node->numAttachedObjects(), 0u);
    }
}

} // namespace

// A texture made of several pictures (a cube map of six faces) is copied with all of them.
class LayeredTextureTest : public SharedModelTest
{
};

TEST_F(LayeredTextureTest, ACubeMapOfSixPicturesIsCopiedWithAllSix)
{
    std::string faces;
    for (const char* face : {"fr", "bk", "lf", "rt", "up", "dn"}) {
        qem::test::writePicture(dir / (std::string("sky_") + face + ".png"), 8, 8,
                                [](unsigned, unsigned) { return kWoodColour; });
        // Builds " sky_fr.png sky_bk.png ... sky_dn.png", which cubic_texture with combinedUVW
        // reads as the six faces of one cube map.
        faces += std::string(" sky_") + face + ".png";
    }
    qem::test::writeBoxMesh(dir / "box.mesh", "Sky");
    qem::test::writeFile(dir / "sky.material",
                         "material Sky\n{\n    technique\n    {\n        pass\n        {\n"
                         "            texture_unit\n            {\n                cubic_texture" +
                             faces + " combinedUVW\n            }\n        }\n    }\n}\n");
    const std::string path =
        writeFileIn(dir, "model.osm",
                    R"(<oe_scene><entities><entity name="Box" filename="box.mesh"/></entities></oe_scene>)");
    Ogre::SceneNode* first = addNode("First");
    // The OSM loader is called directly here rather than through loadModelByType.
    OSMScene::createScene(path, first, nullptr);
    OSMScene::createScene(path, addNode("Second"), nullptr);
    qem::unloadModel(first);

    // The group check below requires "Box (0)" to be the second load's entity; the chain reaches
    // its first texture unit's texture.
    const Ogre::TexturePtr& texture = sm->getEntity("Box (0)")
                                          ->getSubEntity(0)
                                          ->getMaterial()
                                          ->getTechnique(0)
                                          ->getPass(0)
                                          ->getTextureUnitState(0)
                                          ->_getTexturePtr();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getGroup(), "Second");
    EXPECT_EQ(texture->getTextureType(), Ogre::TEX_TYPE_CUBE_MAP);
    EXPECT_TRUE(texture->isLoaded());
    EXPECT_EQ(texture->getNumFaces(), 6u);
    // Each face was written 8 by 8, so the copy must keep that width.
    EXPECT_EQ(texture->getWidth(), 8u);
}
