/*
 * Tests that OSMScene::createScene builds, below a given node, the entities, nodes, lights,
 * cameras, node animations and scene settings that an oe_scene XML text describes. In SetUp each
 * test writes a box mesh "chair.mesh" and the "Wood" material it uses into the fixture's folder.
 * The test then writes its scene text through osm(), loads it into a node made by addNode, and
 * inspects the scene manager sm. Some tests load the same text twice to check that clashing names
 * get a numbered suffix. Others check that broken input throws and that recordScene's snapshot is
 * unchanged afterwards.
 */
#include "LoaderTestSupport.h"

#include <ModelLoaders.h>
#include <OSMScene.h>

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreKeyFrame.h>
#include <OgreLight.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>

#include <gmock/gmock.h>

using qem::test::childNames;
using qem::test::recordScene;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The script written as chair.material. The per-entity material copies are expected to keep its
// diffuse 0.6 0.4 0.2.
const char* const kWood =
    "material Wood\n{\n technique\n {\n  pass\n  {\n   diffuse 0.6 0.4 0.2\n  }\n }\n}\n";

// Two entities of one name, one of them casting no shadow.
const char* const kTwoChairs = R"(<oe_scene>
  <entities>
    <entity name="Chair" filename="chair.mesh" CastShadows="no"><position x="1" y="0" z="0"/></entity>
    <entity name="Chair" filename="chair.mesh"><position x="2" y="0" z="0"/></entity>
  </entities>
</oe_scene>)";

// A table whose chair names it as parent before the table itself comes, an animated lamp aimed at the
// table, and a camera looking at it.
const char* const kRoom = R"(<oe_scene>
  <entities>
    <entity name="Chair" filename="chair.mesh" parent="Table"><position x="0" y="0" z="1"/></entity>
    <entity name="Table" filename="chair.mesh"><position x="5" y="0" z="0"/>
      <animations>
        <animation name="Slide" length="2">
          <keyframe time="0"><position x="5" y="0" z="0"/></keyframe>
          <keyframe time="2"><position x="7" y="0" z="0"/><scale x="2" y="2" z="2"/></keyframe>
        </animation>
      </animations>
    </entity>
  </entities>
  <lights>
    <light name="Lamp" type="spot" on="true" hotspot="30" falloff="60"><position x="0" y="4" z="0"/>
      <target name="Table"/>
    </light>
  </lights>
  <cameras>
    <camera name="View" FOV="0.8"><position x="0" y="2" z="10"/><target name="Table"/></camera>
  </cameras>
</oe_scene>)";

// Adds a loading overlay, the box mesh and its material to what LoaderTest provides (dir, write,
// addNode, sm).
class OsmSceneTest : public qem::test::LoaderTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the steps below use dir and write from it.
        LoaderTest::SetUp();
        // Loading a file with entities needs this overlay. Without it such files throw, as
        // TheLoadingBarIsNeededOnlyByAFileWithEntities shows.
        qem::test::ensureLoadingOverlay();
        // The mesh names the material "Wood", which chair.material below defines.
        qem::test::writeBoxMesh(dir / "chair.mesh", "Wood");
        write("chair.material", kWood);
    }

    // Returns the path of the written scene.osm, which createScene takes as its first argument.
    std::string osm(const std::string& text) { return write("scene.osm", text); }
};

// The first "Chair" keeps the plain name and the second becomes "Chair (0)". Each entity gets a
// node of its own name and a material copy named after the entity followed by "0", for example
// "Chair (0)0".
TEST_F(OsmSceneTest, EntitiesOfOneNameGetNumberedNamesTheirOwnNodesAndMaterialCopies)
{
    // The node's name "Hall" is expected as the resource group of the loaded meshes and material
    // copies.
    Ogre::SceneNode* hall = addNode("Hall");
    EXPECT_TRUE(OSMScene::createScene(osm(kTwoChairs), hall, nullptr));

    // Children come in file order, one node per entity.
    EXPECT_THAT(childNames(hall), ElementsAre("Chair", "Chair (0)"));
    // Each tuple holds the expected name, the x read from the file, and shadow casting.
    // CastShadows="no" on the first chair gives false, and leaving the attribute out on the second
    // leaves it true.
    for (const auto& [name, x, shadows] :
         {std::tuple{"Chair", 1.0f, false}, std::tuple{"Chair (0)", 2.0f, true}}) {
        SCOPED_TRACE(name);
        Ogre::Entity* entity = sm->getEntity(name);
        ASSERT_TRUE(entity->isAttached());
        EXPECT_EQ(entity->getParentSceneNode()->getName(), name);
        EXPECT_EQ(entity->getParentSceneNode()->getPosition(), Ogre::Vector3(x, 0, 0));
        EXPECT_EQ(entity->getCastShadows(), shadows);
        const Ogre::MaterialPtr& material = entity->getSubEntity(0)->getMaterial();
        EXPECT_EQ(material->getName(), std::string(name) + "0");
        EXPECT_EQ(material->getGroup(), "Hall");
        EXPECT_EQ(material->getTechnique(0)->getPass(0)->getDiffuse(), Ogre::ColourValue(0.6f, 0.4f, 0.2f));
        EXPECT_EQ(entity->getMesh()->getGroup(), "Hall");
    }
    // The group made for the load is expected in the global pool.
    EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().isResourceGroupInGlobalPool("Hall"));
}

TEST_F(OsmSceneTest, FileNamesOfNodesReferToThisLoadsNodesOnly)
{
    // A node of the table's name elsewhere in the scene is neither taken nor moved.
    Ogre::SceneNode* other = addNode("Table");
    // Added after "Table", so the table entity in kRoom finds that name already taken.
    Ogre::SceneNode* room = addNode("Room");
    OSMScene::createScene(osm(kRoom), room, nullptr);

    EXPECT_TRUE(childNames(other).empty());
    // The outside "Table" node holds the plain name, so the loaded table's node becomes "Table
    // (0)".
    EXPECT_EQ(sm->getEntity("Table")->getParentSceneNode()->getName(), "Table (0)");
    Ogre::SceneNode* table = sm->getSceneNode("Table (0)");
    EXPECT_EQ(table->getParent(), room);
    EXPECT_EQ(table->getPosition(), Ogre::Vector3(5, 0, 0));
    // The chair's parent was made below the target before the table itself came and took it over.
    Ogre::SceneNode* chair = sm->getEntity("Chair")->getParentSceneNode();
    EXPECT_EQ(chair->getParent(), table);
    // The chair's local (0, 0, 1) plus the table's (5, 0, 0) gives (5, 0, 1). This shows the chair
    // ended up below the loaded table rather than the outside node.
    EXPECT_EQ(chair->_getDerivedPosition(), Ogre::Vector3(5, 0, 1));
}

TEST_F(OsmSceneTest, LightsAreShownOnlyWhenOnIsTrueAndTakeTheirKindAndColours)
{
    // Bulb has no "on" attribute, so it stays hidden. "TRUE" on Spot switches it on, while "yes"
    // on Sun does not. Type names match in any case ("OMNI", "Spot"), and the last light has no
    // name.
    const std::string text = R"(<oe_scene><lights>
      <light name="Bulb" type="OMNI"><color r="1" g="0.5" b="0"/>
        <attenuation range="50" constant="1" linear="0.1" quadratic="0.01"/></light>
      <light name="Spot" type="Spot" on="TRUE" hotspot="30" falloff="60" CastShadows="no"/>
      <light name="Sun" type="directional" on="yes"><specular r="0.5" g="0.5" b="0.5"/></light>
      <light type="omni" on="true"/>
    </lights></oe_scene>)";
    OSMScene::createScene(osm(text), addNode("Hall"), nullptr);

    Ogre::Light* bulb = sm->getLight("Bulb");
    EXPECT_EQ(bulb->getType(), Ogre::Light::LT_POINT);
    EXPECT_FALSE(bulb->getVisible());
    EXPECT_EQ(bulb->getDiffuseColour(), Ogre::ColourValue(1, 0.5f, 0));
    EXPECT_FLOAT_EQ(bulb->getAttenuationRange(), 50);
    // The file's "quadratic" is read back through getAttenuationQuadric.
    EXPECT_FLOAT_EQ(bulb->getAttenuationQuadric(), 0.01f);
    EXPECT_TRUE(bulb->getCastShadows());

    Ogre::Light* spot = sm->getLight("Spot");
    EXPECT_EQ(spot->getType(), Ogre::Light::LT_SPOTLIGHT);
    EXPECT_TRUE(spot->getVisible());
    EXPECT_FLOAT_EQ(spot->getSpotlightInnerAngle().valueDegrees(), 30);
    EXPECT_FLOAT_EQ(spot->getSpotlightOuterAngle().valueDegrees(), 60);
    EXPECT_FALSE(spot->getCastShadows());
    // Spot has neither target nor rotation, so it keeps Ogre's default direction, -Z.
    EXPECT_TRUE(spot->getDerivedDirection().positionEquals(Ogre::Vector3::NEGATIVE_UNIT_Z));

    Ogre::Light* sun = sm->getLight("Sun");
    EXPECT_EQ(sun->getType(), Ogre::Light::LT_DIRECTIONAL);
    EXPECT_FALSE(sun->getVisible()) << "only \"true\" switches a light on";
    EXPECT_EQ(sun->getSpecularColour(), Ogre::ColourValue(0.5f, 0.5f, 0.5f));

    // Bulb, Spot and Sun make three lights, and the nameless one makes none.
    EXPECT_EQ(sm->getMovableObjects("Light").size(), 3u) << "a light without a name is skipped";
}

TEST_F(OsmSceneTest, ALampTracksItsTargetAndACameraLooksAtIt)
{
    OSMScene::createScene(osm(kRoom), addNode("Room"), nullptr);
    Ogre::Light* lamp = sm->getLight("Lamp");
    Ogre::SceneNode* lampNode = lamp->getParentSceneNode();
    // In this test no other "Table" exists, so the loaded table keeps the plain name.
    EXPECT_EQ(lampNode->getAutoTrackTarget(), sm->getSceneNode("Table"));
    // Auto-tracking is applied only during a frame, so the test runs it and updates the node tree
    // itself.
    lampNode->_autoTrack(); // as a frame does
    sm->getRootSceneNode()->_update(true, false);
    // The lamp at (0, 4, 0) aimed at the table at (5, 0, 0) points along (5, -4, 0), normalised.
    EXPECT_TRUE(lamp->getDerivedDirection().directionEquals((Ogre::Vector3(5, -4, 0)).normalisedCopy(),
                                                            Ogre::Degree(0.1f)));

    Ogre::Camera* view = sm->getCamera("View");
    ASSERT_TRUE(view->isAttached()) << "scene cameras are posed through a node of their own";
    // The camera's node is not hung below the load's node "Room".
    EXPECT_NE(view->getParentSceneNode()->getParent(), sm->getSceneNode("Room"));
    // The file gives no near clip distance, so 5 comes from the loader.
    EXPECT_FLOAT_EQ(view->getNearClipDistance(), 5.0f);
    // FOV="0.8" is read as radians.
    EXPECT_FLOAT_EQ(view->getFOVy().valueRadians(), 0.8f);
    EXPECT_TRUE(view->getDerivedPosition().positionEquals(Ogre::Vector3(0, 2, 10)));
    // From (0, 2, 10) towards the table at (5, 0, 0), the direction is (5, -2, -10), normalised.
    EXPECT_TRUE(view->getDerivedDirection().directionEquals((Ogre::Vector3(5, -2, -10)).normalisedCopy(),
                                                            Ogre::Degree(0.1f)));
}

TEST_F(OsmSceneTest, ACameraWithoutTargetTakesItsNodesOrientation)
{
    // The quaternion w = y = 0.7071068 turns 90° about Y. That rotates the default view direction
    // -Z onto -X, which the test expects because no target is given.
    const std::string text = R"(<oe_scene><cameras>
      <camera name="Side" FOV="1"><position x="1" y="2" z="3"/><rotation w="0.7071068" x="0" y="0.7071068" z="0"/>
      </camera></cameras></oe_scene>)";
    OSMScene::createScene(osm(text), addNode("Hall"), nullptr);
    Ogre::Camera* side = sm->getCamera("Side");
    EXPECT_TRUE(side->getDerivedPosition().positionEquals(Ogre::Vector3(1, 2, 3)));
    EXPECT_TRUE(
        side->getDerivedDirection().directionEquals(Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Degree(0.1f)));
}

TEST_F(OsmSceneTest, NodeAnimationsAreMadeLinearWithTheirKeyFramesAndNotStarted)
{
    OSMScene::createScene(osm(kRoom), addNode("Room"), nullptr);
    ASSERT_TRUE(sm->hasAnimation("Slide"));
    Ogre::Animation* slide = sm->getAnimation("Slide");
    EXPECT_FLOAT_EQ(slide->getLength(), 2);
    // The file names no interpolation, so linear comes from the loader.
    EXPECT_EQ(slide->getInterpolationMode(), Ogre::Animation::IM_LINEAR);
    ASSERT_TRUE(slide->hasNodeTrack(1));
    Ogre::NodeAnimationTrack* track = slide->getNodeTrack(1);
    EXPECT_EQ(track->getAssociatedNode(), sm->getSceneNode("Table"));
    // One keyframe for each of the times 0 and 2.
    ASSERT_EQ(track->getNumKeyFrames(), 2u);
    EXPECT_EQ(track->getNodeKeyFrame(1)->getTranslate(), Ogre::Vector3(7, 0, 0));
    EXPECT_EQ(track->getNodeKeyFrame(1)->getScale(), Ogre::Vector3(2, 2, 2));
    // The first keyframe gives only a position, so its scale stays at the unit default.
    EXPECT_EQ(track->getNodeKeyFrame(0)->getScale(), Ogre::Vector3::UNIT_SCALE) << "absent: left as it is";
    // No animation state is created, so the animation is not running.
    EXPECT_FALSE(sm->hasAnimationState("Slide"));
}

// A second load keeps its lights under free names, so that it is lit as the first is and stays lit when the
// first goes (a new environment loaded beside the old one); its cameras, whose names are taken, are skipped.
TEST_F(OsmSceneTest, ASecondLoadIntoAnotherNodeMakesItsOwnNamedSetAndSkipsCameras)
{
    Ogre::SceneNode* first = addNode("Room");
    Ogre::SceneNode* second = addNode("Room (copy)");
    // The first load takes the plain names "Table", "Chair", "Slide" and "Lamp". The second load
    // gets "(0)" names.
    OSMScene::createScene(osm(kRoom), first, nullptr);
    OSMScene::createScene(osm(kRoom), second, nullptr);

    EXPECT_TRUE(sm->hasEntity("Table (0)"));
    EXPECT_TRUE(sm->hasEntity("Chair (0)"));
    EXPECT_TRUE(sm->hasAnimation("Slide (0)"));
    // The renamed animation drives the second table's node, not the first.
    EXPECT_EQ(sm->getAnimation("Slide (0)")->getNodeTrack(1)->getAssociatedNode(),
              sm->getEntity("Table (0)")->getParentSceneNode());
    // The second chair hangs below the second table, and everything of the second load below its node.
    Ogre::SceneNode* secondTable = sm->getEntity("Table (0)")->getParentSceneNode();
    EXPECT_EQ(secondTable->getParent(), second);
    EXPECT_EQ(sm->getEntity("Chair (0)")->getParentSceneNode()->getParent(), secondTable);
    // Both loads' lamps exist: "Lamp" and "Lamp (0)".
    EXPECT_EQ(sm->getMovableObjects("Light").size(), 2u);
    // Only the first load's "View" exists, because the second load skips a camera whose name is
    // taken.
    EXPECT_EQ(sm->getCameras().size(), 1u);
    EXPECT_EQ(sm->getLight("Lamp")->getParentSceneNode()->getParent(), first);
    ASSERT_TRUE(sm->hasLight("Lamp (0)"));
    EXPECT_EQ(sm->getLight("Lamp (0)")->getParentSceneNode()->getParent(), second);
}

TEST_F(OsmSceneTest, UnloadingOneOfTwoLoadsLeavesTheOtherWhole)
{
    Ogre::SceneNode* first = addNode("Room");
    OSMScene::createScene(osm(kRoom), first, nullptr);
    OSMScene::createScene(osm(kRoom), addNode("Room (copy)"), nullptr);

    // Unloading the first load removes its group, entities and animation, and the checks below
    // find the second load intact.
    qem::unloadModel(first);

    EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceGroupExists("Room"));
    EXPECT_FALSE(sm->hasEntity("Table"));
    EXPECT_FALSE(sm->hasAnimation("Slide"));
    Ogre::Entity* table = sm->getEntity("Table (0)");
    EXPECT_EQ(table->getMesh()->getGroup(), "Room (copy)");
    EXPECT_TRUE(table->getMesh()->isLoaded());
    // The second table's mesh still holds the box mesh's vertex data after the first group is
    // destroyed.
    EXPECT_EQ(table->getMesh()->getSubMesh(0)->vertexData->vertexCount, 24u);
    // The material copy may be unloaded but must still be registered under "Table (0)0" in the
    // second group.
    EXPECT_TRUE(table->getSubEntity(0)->getMaterial()->isLoaded() ||
                Ogre::MaterialManager::getSingleton().resourceExists("Table (0)0", "Room (copy)"));
    // The surviving animation keeps its single track.
    EXPECT_EQ(sm->getAnimation("Slide (0)")->getNumNodeTracks(), 1u);
}

TEST_F(OsmSceneTest, AnEntityWithAMissingMeshIsSkippedAndTheOthersLoad)
{
    // Ghost's mesh is missing, and the third entity has no name. Only Chair is expected to load,
    // and no mesh resource for ghost.mesh is left behind.
    const std::string text = R"(<oe_scene><entities>
      <entity name="Ghost" filename="ghost.mesh"/>
      <entity name="Chair" filename="chair.mesh"/>
      <entity filename="chair.mesh"/>
    </entities></oe_scene>)";
    Ogre::SceneNode* hall = addNode("Hall");
    OSMScene::createScene(osm(text), hall, nullptr);
    EXPECT_FALSE(sm->hasEntity("Ghost"));
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().getByName("ghost.mesh", "Hall"));
    EXPECT_THAT(childNames(hall), ElementsAre("Chair"));
    EXPECT_EQ(sm->getMovableObjects("Entity").size(), 1u);
}

TEST_F(OsmSceneTest, AnElementThatWouldBecomeItsOwnAncestorIsSkipped)
{
    const std::string text = R"(<oe_scene><entities>
      <entity name="A" filename="chair.mesh" parent="B"/>
      <entity name="B" filename="chair.mesh" parent="A"/>
    </entities></oe_scene>)";
    // A names B as its parent before B exists, so a node "B" is made for it. B then names A, which
    // already hangs below "B", so B would become its own ancestor and is skipped.
    OSMScene::createScene(osm(text), addNode("Hall"), nullptr);
    EXPECT_TRUE(sm->hasEntity("A"));
    EXPECT_FALSE(sm->hasEntity("B"));
    EXPECT_EQ(sm->getEntity("A")->getParentSceneNode()->getParent(), sm->getSceneNode("B"));
}

// Shadows need a render system: see the display tests.
TEST_F(OsmSceneTest, FogAndAmbientLightAreApplied)
{
    // Fog type 3 is Ogre's FOG_LINEAR. No fog colour is given, so white is expected. The empty
    // staticGeometry element is accepted.
    const std::string text = R"(<oe_scene>
      <fogMode type="3" density="0.5" linearStart="10" linearEnd="100"/>
      <lightColor r="0.3" g="0.3" b="0.4"/>
      <staticGeometry/>
    </oe_scene>)";
    OSMScene::createScene(osm(text), addNode("Hall"), nullptr);
    EXPECT_EQ(sm->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_EQ(sm->getFogColour(), Ogre::ColourValue::White);
    EXPECT_FLOAT_EQ(sm->getFogEnd(), 100);
    EXPECT_EQ(sm->getAmbientLight(), Ogre::ColourValue(0.3f, 0.3f, 0.4f));
}

TEST_F(OsmSceneTest, AFogModeThatNamesNoneReadsAsNoFog)
{
    // 5 and -1 name no fog mode and "fog" is no number, so each reads as no fog. Fog is set to
    // FOG_EXP before each load so that the reset is visible.
    for (const char* type : {"5", "-1", "fog"}) {
        SCOPED_TRACE(type);
        sm->setFog(Ogre::FOG_EXP);
        OSMScene::createScene(
            osm(std::string("<oe_scene><fogMode type=\"") + type + "\" density=\"0.5\"/></oe_scene>"),
            addNode(std::string("Hall ") + type), nullptr);
        EXPECT_EQ(sm->getFogMode(), Ogre::FOG_NONE);
    }
}

TEST_F(OsmSceneTest, ColoursMissingAComponentAreBlack)
{
    // Because b is missing, the whole colour reads as black rather than (1, 1, 0).
    const std::string text = R"(<oe_scene><lightColor r="1" g="1"/></oe_scene>)";
    sm->setAmbientLight(Ogre::ColourValue::White);
    OSMScene::createScene(osm(text), addNode("Hall"), nullptr);
    EXPECT_EQ(sm->getAmbientLight(), Ogre::ColourValue::Black);
}

TEST_F(OsmSceneTest, TheSkyFollowsItsTypeUnlessTheMaterialIsABlank)
{
    // The sky cases need an existing material to name.
    Ogre::MaterialManager::getSingleton().create("Clouds", Ogre::RGN_DEFAULT);
    struct Case
    {
        const char* name;
        const char* sky;
        bool plane, box, dome;
    };
    // Types 1, 2 and 3 give plane, box and dome, and 4 gives no sky. A material of only a space
    // disables the sky even with a valid type.
    const Case cases[] = {
        {"blank material", R"(type="2" material=" ")", false, false, false},
        {"unknown type", R"(type="4" material="Clouds")", false, false, false},
        {"plane",
         R"(type="1" material="Clouds" dist="100" scale="10" tiling="2" xSegments="2" ySegments="2")", true,
         false, false},
        {"box", R"(type="2" material="Clouds" dist="500" drawFirst="true")", false, true, false},
        {"dome", R"(type="3" material="Clouds" dist="500" bow="10" tiling="8" xSegments="8" ySegments="8")",
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a fresh scene manager, so a sky left enabled by an earlier case cannot
        // show.
        Ogre::SceneManager* scene = qem::test::HeadlessOgre::instance().createSceneManager();
        OSMScene::createScene(osm(std::string("<oe_scene><skyTechnique ") + c.sky + "/></oe_scene>"),
                              scene->getRootSceneNode()->createChildSceneNode(c.name), nullptr);
        EXPECT_EQ(scene->isSkyPlaneEnabled(), c.plane);
        EXPECT_EQ(scene->isSkyBoxEnabled(), c.box);
        EXPECT_EQ(scene->isSkyDomeEnabled(), c.dome);
        qem::test::HeadlessOgre::instance().destroySceneManager(scene);
    }
}

TEST_F(OsmSceneTest, TheLoadingBarIsNeededOnlyByAFileWithEntities)
{
    qem::test::dropLoadingOverlay();
    EXPECT_NO_THROW(OSMScene::createScene(osm("<oe_scene><lights/></oe_scene>"), addNode("Hall"), nullptr));
    // An entities element, even an empty one, needs the overlay that was just dropped.
    EXPECT_THROW(OSMScene::createScene(osm("<oe_scene><entities/></oe_scene>"), addNode("Hall 2"), nullptr),
                 Ogre::RuntimeAssertionException);

    qem::test::ensureLoadingOverlay();
    EXPECT_NO_THROW(
        OSMScene::createScene(osm("<oe_scene><entities/></oe_scene>"), addNode("Hall 3"), nullptr));
    // After a load with entities, the special-case queue mode is expected to be exclude, with the
    // main queue still processed.
    EXPECT_EQ(sm->getSpecialCaseRenderQueueMode(), Ogre::SceneManager::SCRQM_EXCLUDE);
    EXPECT_TRUE(sm->isRenderQueueToBeProcessed(Ogre::RENDER_QUEUE_MAIN));
}

TEST_F(OsmSceneTest, AMissingLoadingOverlayFailsTheEntitiesAndLeavesTheSceneAsItWas)
{
    qem::test::dropLoadingOverlay();
    Ogre::SceneNode* hall = addNode("Hall");
    const auto before = recordScene(sm);
    try {
        OSMScene::createScene(osm(kRoom), hall, nullptr);
        FAIL() << "loaded without the loading overlay";
    } catch (const Ogre::RuntimeAssertionException& e) {
        // The failure is reported with this description and source.
        EXPECT_EQ(e.getDescription(), "oSceneLoader: Error while loading entities");
        EXPECT_EQ(e.getSource(), "OSMScene::createScene");
    }
    EXPECT_EQ(recordScene(sm), before);
    // The main render queue is still processed after the failed load.
    EXPECT_TRUE(sm->isRenderQueueToBeProcessed(Ogre::RENDER_QUEUE_MAIN));
}

TEST_F(OsmSceneTest, BrokenFilesRaiseAnErrorAndLeaveTheSceneAsItWas)
{
    const std::string room = kRoom;
    struct Case
    {
        const char* name;
        std::string text;
        const char* error;
    };
    // The first four cases fail with descriptions starting "oSceneLoader". The last case's empty
    // prefix matches any description. In that case the light colour and fog are applied before the
    // failure, and the snapshot comparison expects no trace of them.
    const Case cases[] = {
        {"empty", "", "oSceneLoader"},
        {"not XML", "this is no scene", "oSceneLoader"},
        {"truncated", room.substr(0, room.size() / 2), "oSceneLoader"},
        {"only a comment", "<!-- nothing -->", "oSceneLoader"},
        // Settings are applied before the world geometry, which the generic scene manager refuses.
        {"unknown world geometry",
         R"(<s><lightColor r="1" g="0" b="0"/><fogMode type="1" density="0.1"/><sceneManager worldGeometry="w.cfg"/>
            <entities><entity name="Chair" filename="chair.mesh"/></entities></s>)",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ogre::SceneNode* hall = addNode(std::string("Hall ") + c.name);
        const auto before = recordScene(sm);
        try {
            OSMScene::createScene(osm(c.text), hall, nullptr);
            ADD_FAILURE() << "loaded";
        } catch (const Ogre::Exception& e) {
            EXPECT_THAT(e.getDescription(), StartsWith(c.error));
        }
        EXPECT_EQ(recordScene(sm), before);
    }
    try {
        // A missing file raises FileNotFoundException naming that file.
        OSMScene::createScene((dir / "nowhere.osm").string(), addNode("Nowhere"), nullptr);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const Ogre::FileNotFoundException& e) {
        EXPECT_THAT(e.getDescription(), HasSubstr("nowhere.osm"));
    }
}

TEST_F(OsmSceneTest, EntityNamesAndAnimationNamesCountFromZero)
{
    // A free name is returned as it is.
    EXPECT_EQ(uniqueEntityName(sm, "Vase"), "Vase");
    addCube("Vase", Ogre::Vector3::ZERO);
    addCube("Vase (0)", Ogre::Vector3::ZERO);
    // "Vase" and "Vase (0)" are taken, so counting from zero gives "Vase (1)".
    EXPECT_EQ(uniqueEntityName(sm, "Vase"), "Vase (1)");
    sm->createAnimation("Walk", 1);
    EXPECT_EQ(uniqueAnimationName(sm, "Walk"), "Walk (0)");
    EXPECT_EQ(uniqueAnimationName(sm, "Run"), "Run");
}

} // namespace
