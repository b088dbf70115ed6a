/*
 * Loads one dotScene document, kept as a string, through qem::loadDotSceneModel and checks where
 * its nodes, entities, light and camera land below a given scene node. Before each test the
 * fixture writes a box mesh and the document into the test folder. The tests cover three cases.
 * The first is a single load. The second is two loads of the same file below separate nodes, where
 * clashing names must get numbered suffixes and each copy keeps its own resource group. The third
 * is a set of broken documents that must throw and leave the scene as it was recorded before the
 * load.
 */
#include "LoaderTestSupport.h"

#include <ModelLoaders.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <gmock/gmock.h>

using qem::test::childNames;
using qem::test::recordScene;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Two entities of one name, a lamp, and a camera that looks at a node named before it.
const char* const kRoom = R"(<scene formatVersion="1.1">
  <nodes>
    <node name="Base">
      <position x="1" y="0" z="0"/>
      <entity name="Box" meshFile="box.mesh"/>
      <node name="Top">
        <position x="0" y="2" z="0"/>
        <entity name="Box" meshFile="box.mesh"/>
      </node>
    </node>
    <node name="LampNode">
      <position x="0" y="5" z="0"/>
      <light name="Lamp" type="point"/>
    </node>
    <node name="Eye">
      <position x="0" y="1" z="10"/>
      <camera name="Eye" fov="0.8"><clipping near="0.5" far="100"/></camera>
      <lookTarget nodeName="Base"/>
    </node>
  </nodes>
  <environment><colourAmbient r="0.2" g="0.2" b="0.2"/></environment>
</scene>)";

// Adds to the shared loader fixture the two files every test here reads; the base SetUp runs
// before they are written into `dir`.
class DotSceneLoadTest : public qem::test::LoaderTest
{
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        // The one mesh that both Box entities of the document name, made with the BaseWhite
        // material.
        qem::test::writeBoxMesh(dir / "box.mesh", "BaseWhite");
        // Holds the path `write` returns, which each test hands to the loader.
        scene = write("room.scene", kRoom);
    }
    std::string scene;
};

TEST_F(DotSceneLoadTest, TheSceneLandsBelowTheNodeWithItsResourcesInTheNodesGroup)
{
    Ogre::SceneNode* room = addNode("Room");
    EXPECT_TRUE(qem::loadDotSceneModel(scene, room, nullptr));

    // Only the three top-level nodes hang directly on the target node, in document order; Top
    // stays under Base.
    EXPECT_THAT(childNames(room), ElementsAre("Base", "LampNode", "Eye"));
    EXPECT_THAT(childNames(sm->getSceneNode("Base")), ElementsAre("Top"));
    // Positions are relative to the parent: Base's (1,0,0) plus Top's own (0,2,0) gives a derived
    // (1,2,0).
    EXPECT_TRUE(sm->getSceneNode("Top")->_getDerivedPosition().positionEquals(Ogre::Vector3(1, 2, 0)));
    EXPECT_EQ(sm->getEntity("Box")->getParentSceneNode()->getName(), "Base");
    // Both entities are called Box in the document; the first keeps the name and the one under Top
    // gets the suffix ` (0)`.
    EXPECT_EQ(sm->getEntity("Box (0)")->getParentSceneNode()->getName(), "Top");
    // The mesh is loaded into a resource group named after the target node, Room.
    EXPECT_EQ(sm->getEntity("Box")->getMesh()->getGroup(), "Room");
    EXPECT_EQ(sm->getLight("Lamp")->getParentSceneNode()->getName(), "LampNode");
    EXPECT_EQ(sm->getCamera("Eye")->getParentSceneNode()->getName(), "Eye");
    EXPECT_EQ(sm->getAmbientLight(), Ogre::ColourValue(0.2f, 0.2f, 0.2f));
    EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().isResourceGroupInGlobalPool("Room"));
}

TEST_F(DotSceneLoadTest, TheSameFileLoadsBelowTwoNodesWithoutAClash)
{
    Ogre::SceneNode* first = addNode("Room");
    Ogre::SceneNode* second = addNode("Room (copy)");
    qem::loadDotSceneModel(scene, first, nullptr);
    ASSERT_NO_THROW(qem::loadDotSceneModel(scene, second, nullptr));

    // Each name the first load already used gets a suffix, so the second copy's nodes end in `
    // (0)`.
    EXPECT_THAT(childNames(second), ElementsAre("Base (0)", "LampNode (0)", "Eye (0)"));
    // Box and Box (0) belong to the first load, so the copy's two boxes take the next numbers, 1
    // and 2.
    EXPECT_EQ(sm->getEntity("Box (1)")->getParentSceneNode()->getName(), "Base (0)");
    EXPECT_EQ(sm->getEntity("Box (2)")->getParentSceneNode()->getName(), "Top (0)");
    EXPECT_EQ(sm->getLight("Lamp (0)")->getParentSceneNode()->getParent(), second);
    EXPECT_EQ(sm->getCamera("Eye (0)")->getParentSceneNode()->getParent(), second);
    // The copy's camera looks at the copy's base, not the first one's.
    sm->getRootSceneNode()->_update(true, false);
    // Base (0) at (1,0,0) and the copy's Eye at (0,1,10) share the second node as parent, so the
    // expected direction is (1,-1,-10) normalised.
    const Ogre::Vector3 toBase = Ogre::Vector3(1, 0, 0) - Ogre::Vector3(0, 1, 10);
    EXPECT_TRUE(sm->getCamera("Eye (0)")->getDerivedDirection().directionEquals(toBase.normalisedCopy(),
                                                                                Ogre::Degree(0.1f)));

    Ogre::Entity* copy = sm->getEntity("Box (1)");
    EXPECT_EQ(copy->getMesh()->getGroup(), "Room (copy)");
    // Unloading the first copy must drop its entities while the copy's mesh, in its own group,
    // keeps its vertex data.
    qem::unloadModel(first);
    EXPECT_FALSE(sm->hasEntity("Box"));
    EXPECT_TRUE(copy->getMesh()->isLoaded());
    EXPECT_EQ(copy->getMesh()->getSubMesh(0)->vertexData->vertexCount, 24u);
}

TEST_F(DotSceneLoadTest, BrokenDocumentsRaiseAnErrorAndLeaveTheSceneAsItWas)
{
    const std::string room = kRoom;
    std::string missingMesh = room;
    // rfind picks the last box.mesh, the entity under Top, and 8 is that name's length, so only
    // the nested entity names a missing file.
    missingMesh.replace(missingMesh.rfind("box.mesh"), 8, "gone.mesh");
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not XML", "this is no scene"},
        {"missing mesh", missingMesh},
        {"truncated", room.substr(0, room.size() / 2)},
        {"not a dotScene", "<oe_scene/>"},
        {"no format version", "<scene><nodes/></scene>"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // A new target node per case keeps the cases' group names apart; it is made before the
        // snapshot, so it counts as part of the scene as it was.
        Ogre::SceneNode* node = addNode(std::string("Room ") + name);
        const auto before = recordScene(sm);
        try {
            // Every case is written as broken.scene, so the error text must name that file; a load
            // that returns instead of throwing fails the case.
            qem::loadDotSceneModel(write("broken.scene", text), node, nullptr);
            ADD_FAILURE() << "loaded";
        } catch (const Ogre::Exception& e) {
            EXPECT_THAT(e.getDescription(), HasSubstr("broken.scene"));
        }
        // Nothing the loader made before failing may remain in the scene.
        EXPECT_EQ(recordScene(sm), before);
    }
    EXPECT_THROW(qem::loadDotSceneModel((dir / "nowhere.scene").string(), addNode("Nowhere"), nullptr),
                 Ogre::Exception);
}

} // namespace
