/*
 * Tests the COLLADA import: what it builds below a node, how it names and reports what it makes,
 * how it turns polygons into triangles, and how it refuses broken plain and zipped documents. Each
 * test runs on the LoaderTest fixture, with its scene manager `sm`, `addNode`, `write`, `dir` and
 * the `colladaObjects` list the import fills. Tests load the fixture documents, or copies of them
 * with one piece of text replaced. `refusal` loads such a copy as "broken.dae" and checks that the
 * refused load left the scene record and the object list as they were. It then returns the
 * exception's description for the test to match.
 */
#include "LoaderTestSupport.h"

#include <ColladaImpExp.h>
#include <ModelLoaders.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <gmock/gmock.h>

#include <map>
#include <set>

using qem::test::childNames;
using qem::test::fixturesDir;
using qem::test::readFile;
using qem::test::recordScene;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Built once from the fixtures folder; the polygon cases below keep references to these strings,
// which stay valid because they live for the whole program.
const std::string kNested = (fixturesDir() / "loaders" / "nested.dae").string();
const std::string kQuads = (fixturesDir() / "loaders" / "quads.dae").string();
const std::string kPolygons = (fixturesDir() / "loaders" / "polygons.dae").string();

// Counts each submesh's indices as a triangle list, three per triangle: six quads split into
// twelve triangles give 36 indices, so 12.
unsigned triangles(const Ogre::Entity* entity)
{
    unsigned count = 0;
    for (const Ogre::SubMesh* sub : entity->getMesh()->getSubMeshes())
        count += static_cast<unsigned>(sub->indexData->indexCount / 3);
    return count;
}

/// Collects the warnings the renderer's log receives while it lives.
class LogWarnings : public Ogre::LogListener
{
public:
    // The listener is added on construction and removed on destruction, so it hears only what is
    // logged while the object exists; messages below warning level are dropped.
    LogWarnings() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogWarnings() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                       bool&) override
    {
        if (level == Ogre::LML_WARNING)
            lines.push_back(message);
    }
    std::vector<std::string> lines;
};

class ColladaImportTest : public qem::test::LoaderTest
{
protected:
    // Uses the headless renderer's root and the fixture's scene manager; tests check the returned
    // flag where they expect success and catch Ogre::Exception where they expect a refusal.
    bool load(Ogre::SceneNode* node, const std::string& path = kNested)
    {
        return loadColladaScene(&qem::test::HeadlessOgre::instance().root(), sm, node, path);
    }

    /// Loads `text` as the document "broken.dae" below a new node and returns why it was refused (empty
    /// when it loaded). A refusal leaves the scene, and the list of imported objects, as they were.
    std::string refusal(const std::string& name, const std::string& text)
    {
        // A node of its own per case keeps the cases of a loop apart, and the scene is recorded
        // after the node is added, so the comparison covers the load alone.
        Ogre::SceneNode* exhibit = addNode("Exhibit " + name);
        const auto before = recordScene(sm);
        try {
            load(exhibit, write("broken.dae", text));
            // An empty result cannot contain the file name the callers look for, so a document
            // that wrongly loads fails their match.
            return "";
        } catch (const Ogre::Exception& e) {
            // Checked inside the handler: a refused load must roll back every node and object it
            // had begun to make.
            EXPECT_EQ(recordScene(sm), before);
            EXPECT_TRUE(colladaObjects.empty());
            return e.getDescription();
        }
    }
};

// Counts what the importer tells, by kind.
struct Tally : qem::collada::IResourceNotification
{
    // Movable objects are both counted and kept in a set, so a pointer reported twice is counted
    // twice but kept once; materials and meshes are only counted.
    void entityCreated(Ogre::MovableObject* o, const std::string&) override { add("entity", o); }
    void lightCreated(Ogre::MovableObject* o, const std::string&) override { add("light", o); }
    void materialCreated(const Ogre::MaterialPtr&, const std::string&) override { ++counts["material"]; }
    void cameraCreated(Ogre::MovableObject* o, const std::string&) override { add("camera", o); }
    void meshCreated(const Ogre::MeshPtr&, const std::string&) override { ++counts["mesh"]; }
    void importFinished(const std::string&) override { ++counts["finished"]; }
    void add(const std::string& kind, Ogre::MovableObject* object)
    {
        ++counts[kind];
        objects.insert(object);
    }
    std::map<std::string, int> counts;
    std::set<Ogre::MovableObject*> objects;
};

TEST_F(ColladaImportTest, EachObjectHangsBelowTheNodeWithItsWorldTransform)
{
    Ogre::SceneNode* exhibit = addNode("Exhibit");
    EXPECT_TRUE(load(exhibit));

    // The document's nesting is flattened: all four nodes hang directly below the given node, in
    // document order, and Inner's node carries its composed world transform instead of one
    // relative to Outer.
    EXPECT_THAT(childNames(exhibit), ElementsAre("Outer", "Inner", "LampNode", "CameraNode"));
    Ogre::SceneNode* outer = sm->getSceneNode("Outer");
    EXPECT_TRUE(outer->getPosition().positionEquals(Ogre::Vector3(1, 2, 3)));
    EXPECT_TRUE(outer->getOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Degree(0.01f)));
    EXPECT_EQ(outer->getAttachedObject(0), sm->getEntity("Outer"));

    // Inside the outer node: moved, turned a quarter about Y and doubled.
    Ogre::SceneNode* inner = sm->getSceneNode("Inner");
    EXPECT_EQ(inner->getParent(), exhibit);
    EXPECT_TRUE(inner->getPosition().positionEquals(Ogre::Vector3(1, 2, -1), 1e-4f));
    EXPECT_TRUE(inner->getOrientation().equals(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y),
                                               Ogre::Degree(0.01f)));
    EXPECT_TRUE(inner->getScale().positionEquals(Ogre::Vector3(2, 2, 2), 1e-4f));

    Ogre::Light* lamp = sm->getLight("LampNode");
    EXPECT_EQ(lamp->getType(), Ogre::Light::LT_POINT);
    EXPECT_EQ(lamp->getDiffuseColour(), Ogre::ColourValue(1, 1, 0.5f));
    EXPECT_TRUE(lamp->getParentSceneNode()->getPosition().positionEquals(Ogre::Vector3(0, 5, 0)));

    Ogre::Camera* viewer = sm->getCamera("CameraNode");
    EXPECT_EQ(viewer->getParentSceneNode()->getParent(), exhibit);
    EXPECT_TRUE(viewer->getDerivedPosition().positionEquals(Ogre::Vector3(0, 1, 10)));
    EXPECT_TRUE(
        viewer->getDerivedDirection().directionEquals(Ogre::Vector3::NEGATIVE_UNIT_Z, Ogre::Degree(0.1f)));
    EXPECT_NEAR(viewer->getFOVy().valueDegrees(), 45, 0.01);
    EXPECT_FLOAT_EQ(viewer->getNearClipDistance(), 0.5f);

    // The mesh and material go into a resource group named after the node, and the material name
    // is prefixed with it, as "Exhibit/Red".
    Ogre::Entity* entity = sm->getEntity("Inner");
    EXPECT_EQ(entity->getMesh()->getGroup(), "Exhibit");
    EXPECT_EQ(entity->getSubEntity(0)->getMaterial()->getName(), "Exhibit/Red");
    EXPECT_EQ(entity->getSubEntity(0)->getMaterial()->getGroup(), "Exhibit");
    EXPECT_TRUE(entity->getBoundingBox().getSize().positionEquals(Ogre::Vector3(1, 1, 0)));
    EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().isResourceGroupInGlobalPool("Exhibit"));
}

TEST_F(ColladaImportTest, EveryObjectIsReportedOnce)
{
    Tally tally;
    // The importer is driven directly here, with its own listener and group, and destroyed before
    // the fixture's load below, which must fill `colladaObjects` with the same four objects once
    // each.
    auto* importer = qem::collada::createImpExp(&qem::test::HeadlessOgre::instance().root(), sm);
    importer->setResourceNotificationListener(&tally);
    importer->setResourceGroupName("Tallied");
    EXPECT_TRUE(importer->importCollada(kNested, "", -1));
    EXPECT_EQ(
        tally.counts,
        (std::map<std::string, int>{
            {"entity", 2}, {"light", 1}, {"camera", 1}, {"material", 1}, {"mesh", 1}, {"finished", 1}}));
    // Two entities, one light and one camera: four distinct objects, matching the four reports the
    // kinds above add up to.
    EXPECT_EQ(tally.objects.size(), 4u);
    qem::collada::destroyImpExp(importer);

    Ogre::SceneNode* exhibit = addNode("Exhibit");
    load(exhibit);
    const std::set<Ogre::MovableObject*> distinct(colladaObjects.begin(), colladaObjects.end());
    EXPECT_EQ(colladaObjects.size(), 4u);
    EXPECT_EQ(distinct.size(), 4u);
}

TEST_F(ColladaImportTest, TheSameDocumentLoadsTwiceWithoutAClashAndUnloadsOnceEach)
{
    Ogre::SceneNode* first = addNode("Exhibit");
    Ogre::SceneNode* second = addNode("Exhibit (copy)");
    load(first);
    // The second load finds the names taken and suffixes them with " (0)", and its material is
    // prefixed with its own node's name.
    EXPECT_NO_THROW(load(second));

    EXPECT_THAT(childNames(second), ElementsAre("Outer (0)", "Inner (0)", "LampNode (0)", "CameraNode (0)"));
    EXPECT_EQ(sm->getEntity("Outer (0)")->getSubEntity(0)->getMaterial()->getName(), "Exhibit (copy)/Red");
    EXPECT_TRUE(sm->getSceneNode("Inner (0)")->getPosition().positionEquals(Ogre::Vector3(1, 2, -1), 1e-4f));

    // Unloading the first copy removes its group and objects, while the copy's mesh, in its own
    // group, stays loaded.
    qem::unloadModel(first);
    EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("Exhibit"));
    EXPECT_FALSE(sm->hasEntity("Outer"));
    EXPECT_TRUE(sm->getEntity("Outer (0)")->getMesh()->isLoaded());
    EXPECT_EQ(childNames(second).size(), 4u);
}

TEST_F(ColladaImportTest, ADocumentOfNothingLeavesTheNodeEmpty)
{
    const std::string text = R"(<?xml version="1.0"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><up_axis>Y_UP</up_axis></asset>
  <library_visual_scenes><visual_scene id="s"><node id="Empty"/></visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>)";
    Ogre::SceneNode* exhibit = addNode("Exhibit");
    // A scene of one empty node is a valid document: the load succeeds and nothing is added.
    EXPECT_TRUE(load(exhibit, write("empty.dae", text)));
    EXPECT_TRUE(childNames(exhibit).empty());
}

TEST_F(ColladaImportTest, PolygonMeshesLoadAsTriangles)
{
    struct Case
    {
        const char* name;
        const std::string& path;
        const char* entity;
        unsigned triangles;
        Ogre::Vector3 min, max;
    };
    // Six quads make 12 triangles; a pentagon (3) and a quad (2) make 5.
    const Case cases[] = {
        {"a polylist of six quads", kQuads, "Cube", 12, {9, -1, -1}, {11, 1, 1}},
        {"polygons: a pentagon and a quad", kPolygons, "Front", 5, {0, 0, -5}, {3, 3, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ogre::SceneNode* exhibit = addNode(std::string("Exhibit ") + c.entity);
        ASSERT_TRUE(load(exhibit, c.path));
        ASSERT_TRUE(sm->hasEntity(c.entity));
        Ogre::Entity* entity = sm->getEntity(c.entity);
        EXPECT_EQ(triangles(entity), c.triangles);
        // Derived transforms are brought up to date first, or the world bounding box would use
        // stale node positions.
        sm->getRootSceneNode()->_update(true, false);
        const Ogre::AxisAlignedBox box = entity->getWorldBoundingBox(true);
        EXPECT_TRUE(box.getMinimum().positionEquals(c.min, 1e-4f)) << box.getMinimum();
        EXPECT_TRUE(box.getMaximum().positionEquals(c.max, 1e-4f)) << box.getMaximum();
    }
}

TEST_F(ColladaImportTest, FullTransparencyAskedForNowhereElseIsDrawnOpaque)
{
    // Listening starts before the load so the warning about the cube's material is caught.
    LogWarnings warnings;
    load(addNode("Cube"), kQuads);
    const Ogre::Pass* cube =
        sm->getEntity("Cube")->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0);
    // The cube's material asks for full transparency without an opacity mode; it is drawn opaque
    // with alpha 1, and a warning names the material.
    EXPECT_FALSE(cube->isTransparent());
    EXPECT_EQ(cube->getDiffuse().a, 1.0f);
    EXPECT_THAT(warnings.lines, ::testing::Contains(HasSubstr("Cube/Grey")));

    // An explicit opacity mode asks for the transparency: it stands.
    load(addNode("Front"), kPolygons);
    const Ogre::Pass* glass =
        sm->getEntity("Front")->getSubEntity(0)->getMaterial()->getTechnique(0)->getPass(0);
    EXPECT_TRUE(glass->isTransparent());
    EXPECT_EQ(glass->getDiffuse().a, 0.0f);
}

// The reader below the import trusts the counts a document declares and reads past its buffers where they
// are wrong; such documents are refused, naming the file and what is wrong.
TEST_F(ColladaImportTest, CountsThatDisagreeWithTheDataAreRefused)
{
    const std::string quads = readFile(kQuads);
    // Replaces only the first occurrence in a copy of the quads document; a pattern not found
    // fails the test and leaves the text unchanged.
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string text = quads;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Nine triangles read 27 indices from a list of 24.
    std::string triangles = changed("<vcount>4 4 4 4 4 4</vcount>", "");
    // 35 is the length of the polylist opening tag, and 11 that of its closing tag; without
    // vcount, nine triangles need 27 indices where the list holds the 24 of six quads.
    triangles.replace(triangles.find("<polylist material=\"mat\" count=\"6\">"), 35,
                      "<triangles material=\"mat\" count=\"9\">");
    triangles.replace(triangles.find("</polylist>"), 11, "</triangles>");
    struct Case
    {
        const char* name;
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"array shorter than its count", changed("count=\"24\"", "count=\"240\""),
         "holds 24 values but declares 240"},
        {"array longer than its count", changed("count=\"24\"", "count=\"12\""),
         "holds 24 values but declares 12"},
        {"accessor past its array", changed("count=\"8\" stride=\"3\"", "count=\"80\" stride=\"3\""),
         "reaches past the 24 values"},
        {"accessor offset past its array", changed("stride=\"3\">", "stride=\"3\" offset=\"3\">"),
         "reaches past"},
        {"more parameters than the stride", changed("stride=\"3\"", "stride=\"2\""),
         "3 parameters in a stride of 2"},
        {"accessor of no array", changed("source=\"#cube-pos-array\"", "source=\"#elsewhere\""),
         "no array of the document"},
        {"index beyond the source", changed("0 4 7 3</p>", "0 4 7 30</p>"), "the index 30 of a source of 8"},
        {"index that is no number", changed("0 4 7 3</p>", "0 4 7 x</p>"), "'x', which is no index"},
        {"index list shorter than its polygons", changed("0 4 7 3</p>", "</p>"), "declares 24 vertices"},
        {"fewer sides than polygons", changed("<vcount>4 4 4 4 4 4</vcount>", "<vcount>4 4</vcount>"),
         "declares 6 polygons but gives the sides of 2"},
        {"triangles past their list", triangles, "declares 27 vertices but its index list holds 24"},
        {"input of no source", changed("source=\"#cube-vtx\"", "source=\"#nowhere\""),
         "no source of the document"},
    };
    // Each case must fail with both the file name and its own reason in the description.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(refusal(c.name, c.text), AllOf(HasSubstr("broken.dae"), HasSubstr(c.why)));
    }
}

TEST_F(ColladaImportTest, BrokenDocumentsRaiseAnErrorAndLeaveTheSceneAsItWas)
{
    std::string nested = readFile(kNested);
    std::string missingMesh = nested;
    // 11 is the length of the url attribute, so only the mesh reference changes and it points at
    // an id the document lacks.
    missingMesh.replace(missingMesh.find("url=\"#quad\""), 11, "url=\"#gone\"");
    // Geometry of points and lines alone yields no surface to show.
    std::string lines = readFile(kQuads);
    // `to` is just past the closing tag, so the whole polylist is replaced by a lines element with
    // two segments.
    const std::size_t from = lines.find("<polylist material"), to = lines.find("</polylist>") + 11;
    lines.replace(from, to - from, R"(<lines material="mat" count="2">
          <input semantic="VERTEX" source="#cube-vtx" offset="0"/><p>0 1 1 2</p></lines>)");
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not XML", "this is no document"},
        {"missing mesh", missingMesh},
        {"truncated", nested.substr(0, nested.size() * 2 / 3)},
        {"not COLLADA", "<scene formatVersion=\"1.0\"/>"},
        {"lines alone", lines},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THAT(refusal(name, text), HasSubstr("broken.dae"));
    }
    // A missing file is also refused with an Ogre::Exception.
    EXPECT_THROW(load(addNode("Nowhere"), (dir / "nowhere.dae").string()), Ogre::Exception);
}

// A zipped document loads as the plain one does, wherever the archive keeps it: the document its manifest
// names (a url, escaped), or its one document when it has no manifest. (The pictures it shows: the loaders'
// display tests.)
TEST_F(ColladaImportTest, ZippedDocumentsLoadTheDocumentTheyHold)
{
    const std::string nested = readFile(kNested);
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    // The manifest names its document relative to the archive and with an escaped space; a second
    // document stands beside it, so the manifest decides which one loads.
    const Case cases[] = {
        {"a manifest",
         {{"manifest.xml", "<?xml version=\"1.0\"?><dae_root>./models/nested%20model.dae</dae_root>"},
          {"models/other.dae", "<COLLADA/>"},
          {"models/nested model.dae", nested}}},
        {"no manifest", {{"notes.txt", "not a document"}, {"models/nested.DAE", nested}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps the archives apart; the upper-case extensions here and in the
        // second case's entry still load.
        const std::filesystem::path archive = dir / c.name / "nested.ZAE";
        qem::test::writeZip(archive, c.entries);
        Ogre::SceneNode* exhibit = addNode(std::string("Zipped ") + c.name);
        ASSERT_NO_THROW(load(exhibit, archive.string()));
        // Four children, as the plain document gives.
        EXPECT_EQ(childNames(exhibit).size(), 4u);
        qem::unloadModel(exhibit);
    }
}

// An archive that holds no document the import can take, or a broken one, is refused with the reason, as a
// broken plain document is; so is a file named as an archive that is none, or one that begins as an archive
// but cannot be read as one.
TEST_F(ColladaImportTest, ZippedDocumentsThatCannotBeTakenAreRefused)
{
    const std::string nested = readFile(kNested);
    std::string miscounted = nested;
    // 10 is the length of count="12"; declaring 13 for an array of 12 values must be refused from
    // inside the archive as from a plain file.
    miscounted.replace(miscounted.find("count=\"12\""), 10, "count=\"13\"");
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* why;
    };
    const Case cases[] = {
        {"no document", {{"picture.png", "not a picture"}}, "holds no COLLADA document"},
        {"two documents", {{"a.dae", nested}, {"b.dae", nested}}, "holds 2 COLLADA documents"},
        {"a manifest naming nothing there",
         {{"manifest.xml", "<dae_root>./gone.dae</dae_root>"}, {"a.dae", nested}},
         "'gone.dae' that the archive's manifest names is missing"},
        {"a broken document", {{"a.dae", miscounted}}, "holds 12 values but declares 13"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path archive = dir / c.name / "model.zae";
        qem::test::writeZip(archive, c.entries);
        Ogre::SceneNode* exhibit = addNode(std::string("Zipped ") + c.name);
        const auto before = recordScene(sm);
        try {
            load(exhibit, archive.string());
            // Reached only when the load did not throw; the scene is compared after either
            // outcome.
            ADD_FAILURE() << "loaded";
        } catch (const Ogre::Exception& e) {
            EXPECT_THAT(e.getDescription(), AllOf(HasSubstr("model.zae"), HasSubstr(c.why)));
        }
        EXPECT_EQ(recordScene(sm), before);
    }
    const struct
    {
        const char* name;
        const char* content;
        const char* why;
    } unzipped[] = {
        {"text.zae", "some text", "not a zip archive"},
        {"broken.zae", "PK\x03\x04 and then no archive", "the archive cannot be read"},
    };
    for (const auto& c : unzipped) {
        SCOPED_TRACE(c.name);
        Ogre::SceneNode* exhibit = addNode(c.name);
        const auto before = recordScene(sm);
        try {
            load(exhibit, write(c.name, c.content));
            ADD_FAILURE() << "loaded";
        } catch (const Ogre::Exception& e) {
            EXPECT_THAT(e.getDescription(), HasSubstr(c.why));
        }
        EXPECT_EQ(recordScene(sm), before);
    }
}

} // namespace
