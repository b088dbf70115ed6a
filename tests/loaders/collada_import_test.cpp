#include "LoaderTestSupport.h"

#include <ColladaImpExp.h>
#include <ModelLoaders.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <gmock/gmock.h>

#include <map>
#include <set>

using qem::test::childNames;
using qem::test::fixturesDir;
using qem::test::readFile;
using qem::test::recordScene;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

const std::string kNested = (fixturesDir() / "loaders" / "nested.dae").string();

class ColladaImportTest : public qem::test::LoaderTest
{
protected:
    bool load(Ogre::SceneNode* node, const std::string& path = kNested)
    {
        return loadColladaScene(&qem::test::HeadlessOgre::instance().root(), sm, node, path);
    }
};

// Counts what the importer tells, by kind.
struct Tally : qem::collada::IResourceNotification
{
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
    auto* importer = qem::collada::createImpExp(&qem::test::HeadlessOgre::instance().root(), sm);
    importer->setResourceNotificationListener(&tally);
    importer->setResourceGroupName("Tallied");
    EXPECT_TRUE(importer->importCollada(kNested, "", -1));
    EXPECT_EQ(
        tally.counts,
        (std::map<std::string, int>{
            {"entity", 2}, {"light", 1}, {"camera", 1}, {"material", 1}, {"mesh", 1}, {"finished", 1}}));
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
    EXPECT_NO_THROW(load(second));

    EXPECT_THAT(childNames(second), ElementsAre("Outer (0)", "Inner (0)", "LampNode (0)", "CameraNode (0)"));
    EXPECT_EQ(sm->getEntity("Outer (0)")->getSubEntity(0)->getMaterial()->getName(), "Exhibit (copy)/Red");
    EXPECT_TRUE(sm->getSceneNode("Inner (0)")->getPosition().positionEquals(Ogre::Vector3(1, 2, -1), 1e-4f));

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
    EXPECT_TRUE(load(exhibit, write("empty.dae", text)));
    EXPECT_TRUE(childNames(exhibit).empty());
}

TEST_F(ColladaImportTest, BrokenDocumentsRaiseAnErrorAndLeaveTheSceneAsItWas)
{
    std::string nested = readFile(kNested);
    std::string missingMesh = nested;
    missingMesh.replace(missingMesh.find("url=\"#quad\""), 11, "url=\"#gone\"");
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not XML", "this is no document"},
        {"missing mesh", missingMesh},
        {"truncated", nested.substr(0, nested.size() * 2 / 3)},
        {"not COLLADA", "<scene formatVersion=\"1.0\"/>"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        Ogre::SceneNode* exhibit = addNode(std::string("Exhibit ") + name);
        const auto before = recordScene(sm);
        try {
            load(exhibit, write("broken.dae", text));
            ADD_FAILURE() << "imported";
        } catch (const Ogre::Exception& e) {
            EXPECT_THAT(e.getDescription(), HasSubstr("broken.dae"));
        }
        EXPECT_EQ(recordScene(sm), before);
        EXPECT_TRUE(colladaObjects.empty());
    }
    EXPECT_THROW(load(addNode("Nowhere"), (dir / "nowhere.dae").string()), Ogre::Exception);
}

} // namespace
