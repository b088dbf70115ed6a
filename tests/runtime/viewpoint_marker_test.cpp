// The markers that show the stops' viewpoints in the scene.

#include "ViewpointScene.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace {

using qem::test::ViewpointSceneTest;

// Markers are named "Viewpoint N", with N the lowest number no scene node or entity already holds.
TEST_F(ViewpointSceneTest, MarkersTakeTheFirstFreeNumber)
{
    auto first = read("no_problem.xml");
    auto second = read("no_problem.xml");
    EXPECT_EQ(first->getMarker()->getName(), "Viewpoint 0");
    EXPECT_EQ(second->getMarker()->getName(), "Viewpoint 1");

    // Releasing a viewpoint takes its marker node and entity out of the scene, so number 0 is free
    // again.
    first.reset();
    EXPECT_FALSE(sm->hasSceneNode("Viewpoint 0"));
    EXPECT_FALSE(sm->hasEntity("Viewpoint 0"));
    EXPECT_EQ(stops->numChildren(), 1u);
    auto third = read("no_problem.xml");
    EXPECT_EQ(third->getMarker()->getName(), "Viewpoint 0");

    // A name an entity of the scene already has is passed over.
    sm->createEntity("Viewpoint 2", "VOI.mesh");
    // Numbers 0 and 1 belong to the third and second viewpoints' markers and 2 to the new entity,
    // so 3 is the first free number.
    EXPECT_EQ(qem::nextMarkerName(sm), "Viewpoint 3");
}

TEST_F(ViewpointSceneTest, TheMarkerStandsAtThePoseBelowTheStops)
{
    auto viewpoint = read("hall.xml");
    Ogre::SceneNode* marker = viewpoint->getMarker();
    EXPECT_EQ(marker->getParentSceneNode(), stops);
    EXPECT_EQ(marker->getPosition(), Ogre::Vector3(1.5f, 1.7f, -2.0f));
    EXPECT_TRUE(marker->getOrientation().equals(viewpoint->getPose().orientation, Ogre::Degree(0.01f)));
    ASSERT_EQ(marker->numAttachedObjects(), 1u);
    // The cast holds because the node's one attached object is the marker entity.
    auto* entity = static_cast<Ogre::Entity*>(marker->getAttachedObject(0));
    EXPECT_EQ(entity->getName(), "Viewpoint 0");
    EXPECT_EQ(entity->getMesh()->getName(), "VOI.mesh");
}

TEST_F(ViewpointSceneTest, NoMarkerMeshLeavesNoMarker)
{
    // Without the mesh the marker's entity cannot be made; the read throws and leaves no node
    // behind under the stops.
    Ogre::MeshManager::getSingleton().remove("VOI.mesh", Ogre::RGN_DEFAULT);
    EXPECT_ANY_THROW(read("no_problem.xml"));
    EXPECT_FALSE(sm->hasSceneNode("Viewpoint 0"));
    EXPECT_EQ(stops->numChildren(), 0u);
}

} // namespace
