// The static scene export of whole exhibitions, headless: the oFusion and dotScene forms load again through
// the program's own loaders with every entity, their meshes read back, the VRML97 world and its element files
// with the names they are given, the X3D document, and exports that cannot be made.

#include "ExhibitionExportTest.h"

#include "CaseNames.h"
#include "ModelLoaders.h"
#include "SceneHelpers.h"

#include <OgreDataStream.h>
#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>

namespace qem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;

// The tests below show its two entities as Vase_0 and Vase_1 once it is added as "Vase".
const fs::path kNested = fixturesDir() / "loaders" / "nested.dae"; // two entities, a light and a camera

class ExportSceneTest : public ExhibitionExportTest
{
protected:
    qem::ExportStatus exportAs(const std::string& format)
    {
        // The format text goes to exportScene as given; the cases below use "OSM", "SCENE", "VRML"
        // and "X3D".
        return doc().exportScene(destination.path().string(), format);
    }

    /// The entities below `node`, at any depth.
    static int entitiesBelow(const Ogre::SceneNode* node)
    {
        int count = 0;
        // The bool comparison adds 1 for each attached object whose movable type is "Entity".
        for (const Ogre::MovableObject* object : node->getAttachedObjects())
            count += object->getMovableType() == "Entity";
        for (const Ogre::Node* child : node->getChildren())
            count += entitiesBelow(static_cast<const Ogre::SceneNode*>(child));
        return count;
    }
};

// Exports that cannot be made say why and write nothing, not even the destination folder.
struct RefusedCase
{
    std::string name;
    // The values used are "osm", "scene" and "dae"; any other value leaves the document without an
    // environment.
    std::string environment; ///< the model's extension; empty: no environment
    std::string format;
    // When false, the export gets an empty destination path.
    bool destination = true;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class RefusedExportTest : public ExportSceneTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// A fresh "Show" gets the environment named by the case. Exporting into destination/out must then
// fail with at least one problem, create no target folder and leave the destination folder empty.
TEST_P(RefusedExportTest, SaysWhyAndWritesNothing)
{
    const RefusedCase& c = GetParam();
    builder->create();
    if (c.environment == "osm") {
        ASSERT_TRUE(doc().changeEnvironment(builder->boxOsm("hall", "Hall")));
    } else if (c.environment == "scene") {
        ASSERT_TRUE(doc().changeEnvironment(builder->boxScene("hall", "Hall")));
    } else if (c.environment == "dae") {
        ASSERT_TRUE(doc().changeEnvironment(kNested.string()));
    }
    // The target lies inside destination, so any folder a failed export makes would also show in
    // namesIn.
    const fs::path target = destination / "out";

    const qem::ExportStatus status = doc().exportScene(c.destination ? target.string() : "", c.format);
    EXPECT_FALSE(status.done());
    EXPECT_THAT(status.problems(), Not(IsEmpty()));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_THAT(namesIn(destination.path()), IsEmpty());
}

// "osm in lower case" shows the format text is matched by case. The two crossed cases show OSM
// needs an oFusion environment and SCENE needs a dotScene one.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedExportTest,
                         ::testing::ValuesIn(std::vector<RefusedCase>{
                             {"no environment", "", "VRML"},
                             {"no destination", "osm", "OSM", false},
                             {"osm in lower case", "osm", "osm"},
                             {"OSM for a dotScene environment", "scene", "OSM"},
                             {"SCENE for an oFusion environment", "osm", "SCENE"},
                             {"the format of a COLLADA environment", "dae", "DAE"},
                             {"no format", "osm", ""},
                         }),
                         CaseName());

// The environment's own scene document, gaining the items' entries, loads again with every entity.
class DocumentFormTest : public ExportSceneTest, public ::testing::WithParamInterface<DocumentForm>
{
};

TEST_P(DocumentFormTest, LoadsAgainWithEveryEntityAndLeavesWhatTheDestinationHeld)
{
    const DocumentForm& form = GetParam();
    builder->create();
    // boxFor writes the environment as an oFusion scene or a dotScene document, matching the form
    // under test.
    ASSERT_TRUE(doc().changeEnvironment(builder->boxFor(form, "hall", "Hall", 10)));
    Item* vase = doc().addItem("Vase", kNested.string());
    ASSERT_TRUE(vase);
    // The crate gets a distinct position and a quarter turn, and it is hidden, so its entry shows
    // each of these attributes.
    Item* crate = doc().addItem("Crate", builder->boxScene("crate", "Crate", 0.5f));
    ASSERT_TRUE(crate);
    crate->getNode()->setPosition(2, 0.25f, -3);
    crate->getNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    crate->hide();
    // Named like the environment's mesh: its own mesh must not take the environment's place.
    ASSERT_TRUE(doc().addItem("Hall", builder->boxScene("box", "Box", 0.2f)));
    // A file that was already in the destination must survive the export unchanged.
    ASSERT_TRUE(writeFile(destination / "keep.txt", "the author's"));
    // This is the environment's mesh as copied into the exhibition; the exported Hall.mesh must
    // equal it byte for byte.
    const std::string hallMesh = readFile(builder->show() / "Environment" / "Hall.mesh");

    const qem::ExportStatus status = exportAs(form.name);
    ASSERT_TRUE(status.done()) << status.text();
    EXPECT_EQ(readFile(destination / "keep.txt"), "the author's");
    EXPECT_EQ(readFile(destination / "Hall.mesh"), hallMesh);

    // The entries, after the environment's own.
    TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile((destination / form.document).string().c_str()));
    // The list element is "entities" for oFusion and "nodes" for dotScene.
    const TiXmlElement* list = saved.RootElement()->FirstChildElement(form.list());
    ASSERT_TRUE(list);
    std::vector<std::string> names, meshes;
    const TiXmlElement* crateEntry = nullptr;
    for (const TiXmlElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        names.push_back(attributeText(entry, "name"));
        // An oFusion entry is the entity element itself. A dotScene entry is a node whose child
        // entity names the mesh.
        const TiXmlElement* entity = form.osm ? entry : entry->FirstChildElement("entity");
        meshes.push_back(attributeText(entity, form.osm ? "filename" : "meshFile"));
        if (names.back() == "Crate")
            crateEntry = entry;
    }
    // The environment's own entry comes first, then the items in the order they were added. The
    // item named "Hall" keeps its name, but its mesh file becomes Hall_0.mesh so that it does not
    // overwrite the environment's Hall.mesh.
    EXPECT_THAT(names, ElementsAre("Hall", "Vase_0", "Vase_1", "Crate", "Hall"));
    EXPECT_THAT(meshes, ElementsAre("Hall.mesh", "Vase_0.mesh", "Vase_1.mesh", "Crate.mesh", "Hall_0.mesh"));
    ASSERT_TRUE(crateEntry);
    if (form.osm) {
        EXPECT_EQ(xmlShape(*crateEntry),
                  (std::vector<std::string>{"entity", "@name", "@filename", "@hidden", "@CastShadows",
                                            "@ReceiveShadows", "position", "rotation", "scale"}));
        EXPECT_EQ(attributeText(crateEntry, "hidden"), "true");
        // 90 degrees about Y gives w = cos 45° ≈ 0.707107, printed to six significant digits. The
        // dotScene check reads qy = sin 45°, which is the same value.
        EXPECT_EQ(attributeText(crateEntry->FirstChildElement("rotation"), "w"), "0.707107");
    } else {
        EXPECT_EQ(xmlShape(*crateEntry),
                  (std::vector<std::string>{"node", "@name", "entity", "position", "rotation", "scale"}));
        EXPECT_EQ(
            xmlShape(*crateEntry->FirstChildElement("entity")),
            (std::vector<std::string>{"entity", "@name", "@meshFile", "@castShadows", "@receiveShadows"}));
        EXPECT_EQ(xmlShape(*crateEntry->FirstChildElement("rotation")),
                  (std::vector<std::string>{"rotation", "@qx", "@qy", "@qz", "@qw"}));
        EXPECT_EQ(attributeText(crateEntry->FirstChildElement("rotation"), "qy"), "0.707107");
    }
    // The position must come back exactly as it was set.
    EXPECT_EQ(vectorFromXml(crateEntry->FirstChildElement("position")), Ogre::Vector3(2, 0.25f, -3));

    // Every mesh written reads back as the mesh it came from.
    for (const Item* item : {vase, crate}) {
        const auto& entities = item->getEntities();
        for (std::size_t i = 0; i < entities.size(); ++i) {
            // The crate's single entity was written as Crate.mesh. The vase's entity i was written
            // as Vase_i.mesh, matching the names in the list above.
            const std::string file = item == crate ? "Crate.mesh" : "Vase_" + std::to_string(i) + ".mesh";
            SCOPED_TRACE(file);
            // A manual mesh in "General" takes the imported data without a loader, and its name
            // prefix keeps it apart from the meshes already in the scene.
            Ogre::MeshPtr read = Ogre::MeshManager::getSingleton().createManual("read " + file, "General");
            std::ifstream bytes(destination / file, std::ios::binary);
            // false keeps ownership of the local ifstream with this scope, so the stream does not
            // delete it.
            Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&bytes, false));
            Ogre::MeshSerializer().importMesh(stream, read.get());
            const Ogre::MeshPtr& original = entities[i]->getMesh();
            // Each sub-mesh's index and vertex counts must match the original's. This reads each
            // sub-mesh's own vertexData.
            ASSERT_EQ(read->getNumSubMeshes(), original->getNumSubMeshes());
            for (unsigned short s = 0; s < read->getNumSubMeshes(); ++s) {
                EXPECT_EQ(read->getSubMesh(s)->indexData->indexCount,
                          original->getSubMesh(s)->indexData->indexCount);
                EXPECT_EQ(read->getSubMesh(s)->vertexData->vertexCount,
                          original->getSubMesh(s)->vertexData->vertexCount);
            }
            // A manual mesh that was never loaded keeps its sub-meshes through its unloading: they go here.
            while (read->getNumSubMeshes() > 0)
                read->destroySubMesh(0);
            // Removing the read mesh from the manager leaves only the scene's own meshes for the
            // later steps.
            Ogre::MeshManager::getSingleton().remove(read);
        }
    }

    // Loaded by the program's own loader into a fresh scene, it holds every entity.
    Ogre::SceneManager* fresh = HeadlessOgre::instance().createSceneManager();
    Ogre::SceneNode* node = fresh->getRootSceneNode()->createChildSceneNode("Reloaded");
    const std::string path = (destination / form.document).string();
    if (form.osm)
        EXPECT_TRUE(OSMScene::createScene(path, node, nullptr));
    else
        EXPECT_TRUE(qem::loadDotSceneModel(path, node, nullptr));
    // The environment box counts 1, the two-entity vase 2, the hidden crate still 1, and the item
    // named "Hall" 1, for 5 in all.
    EXPECT_EQ(entitiesBelow(node), 1 + 2 + 1 + 1);
    qem::unloadModel(node);
    // The model is unloaded before its scene manager is destroyed.
    HeadlessOgre::instance().destroySceneManager(fresh);
}

INSTANTIATE_TEST_SUITE_P(Forms, DocumentFormTest, ::testing::ValuesIn(kDocumentForms), CaseName());

// The copied environment document is cut short after loading. The export must then report exactly
// one problem naming that file, while still copying the environment's folder.
TEST_F(ExportSceneTest, AnUnreadableCopiedSceneDocumentSkipsTheItemsAndSaysSo)
{
    builder->create();
    ASSERT_TRUE(doc().changeEnvironment(builder->boxOsm("hall", "Hall")));
    ASSERT_TRUE(doc().addItem("Vase", kNested.string()));
    // Changed on disk after it was loaded.
    ASSERT_TRUE(writeFile(builder->show() / "Environment" / "Hall.osm", "<oe_scene><entities>"));

    const qem::ExportStatus status = exportAs("OSM");
    ASSERT_EQ(status.problems().size(), 1u) << status.text();
    EXPECT_THAT(status.text(), HasSubstr("Hall.osm"));
    // The environment's folder is there, no entry of an item and no document of the exhibition.
    const std::vector<std::string> names = namesIn(destination.path());
    // The environment's files still arrive, but no exhibition document and no file of the vase are
    // written.
    EXPECT_THAT(names, IsSupersetOf({"Hall.material", "Hall.mesh", "Hall.osm"}));
    EXPECT_THAT(names, Not(Contains("Show.osm")));
    EXPECT_THAT(names, Not(Contains(HasSubstr("Vase"))));
}

TEST_F(ExportSceneTest, VrmlInlinesOneFileOfOneComponentPerElement)
{
    builder->create();
    ASSERT_TRUE(doc().changeEnvironment(builder->boxScene("hall", "Hall", 10)));
    const std::string box = builder->boxScene("box", "Box", 0.5f);
    // The names hold a space and a dot, the exhibition's own name, non-ASCII letters and a
    // parent-folder path.
    const char* const names[] = {"Main Hall.East", "Show", "Sala Ñandú", "../Evil"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        ASSERT_TRUE(doc().addItem("Item", box));
    // Names as older documents may hold them; the editor refuses some of them now.
    for (std::size_t i = 0; i < 4; ++i)
        doc().getItems().getItems()[i]->setName(names[i]);

    const qem::ExportStatus status = exportAs("VRML");
    ASSERT_TRUE(status.done()) << status.text();
    // DEF names turn spaces, dots and the leading dots into underscores. URLs percent-encode
    // spaces and UTF-8 bytes. "Show" is written as Show_0.wrl because Show.wrl is the world
    // itself, and "../Evil" is written as Evil.wrl inside the destination. The world ends with a
    // "\r\n" line.
    EXPECT_EQ(readFile(destination / "Show.wrl"),
              "#VRML V2.0 utf8\n\n"
              "DEF Environment Inline { url \"Environment.wrl\" }\n"
              "DEF Main_Hall_East Inline { url \"Main%20Hall.East.wrl\" }\n"
              "DEF Show Inline { url \"Show_0.wrl\" }\n"
              "DEF Sala_Ñandú Inline { url \"Sala%20%C3%91and%C3%BA.wrl\" }\n"
              "DEF __/Evil Inline { url \"Evil.wrl\" }\n"
              "\r\n");
    EXPECT_THAT(namesIn(destination.path()), ElementsAre("Environment.wrl", "Evil.wrl", "Main Hall.East.wrl",
                                                         "Sala Ñandú.wrl", "Show.wrl", "Show_0.wrl"));
    // Nothing may be written into the destination's parent folder.
    EXPECT_FALSE(fs::exists(destination.path().parent_path() / "Evil.wrl"));
    const std::string element = readFile(destination / "Main Hall.East.wrl");
    // rfind with position 0 checks for a prefix: each element file opens with the VRML header and
    // a Transform with DEF Item.
    EXPECT_EQ(element.rfind("#VRML V2.0 utf8\n\nDEF Item Transform {\n", 0), 0u) << element;
    // The last five characters close the children list and the Transform, then end with "\n\r\n".
    EXPECT_EQ(element.substr(element.size() - 5), "]}\n\r\n");
}

TEST_F(ExportSceneTest, X3dHoldsTheWholeSceneInOneVersionedDocument)
{
    builder->create();
    ASSERT_TRUE(doc().changeEnvironment(builder->boxScene("hall", "Hall", 10)));
    ASSERT_TRUE(doc().addItem("Crate", builder->boxScene("crate", "Crate", 0.5f)));

    const qem::ExportStatus status = exportAs("X3D");
    ASSERT_TRUE(status.done()) << status.text();
    // X3D writes a single file that holds the environment and every item.
    EXPECT_THAT(namesIn(destination.path()), ElementsAre("Show.x3d"));
    const std::string written = readFile(destination / "Show.x3d");
    // Another prefix check: the root names the Full profile and version 3.0, and TinyXML indents
    // four blanks per level.
    EXPECT_EQ(written.rfind("<X3D profile=\"Full\" version=\"3.0\">\n    <Scene>\n        <Transform", 0),
              0u);
    const std::unique_ptr<TiXmlElement> root = parseElement(written);
    ASSERT_TRUE(root);
    const TiXmlElement* scene = root->FirstChildElement("Scene");
    ASSERT_TRUE(scene);
    // Scene has one Transform child; the DEF names for the environment, the items group and the
    // crate appear nested below it.
    EXPECT_EQ(xmlShape(*scene), (std::vector<std::string>{"Scene", "Transform"}));
    for (const char* node : {"DEF=\"Environment\"", "DEF=\"Items\"", "DEF=\"Crate\""})
        EXPECT_THAT(written, HasSubstr(node));
}

} // namespace
} // namespace qem::test
