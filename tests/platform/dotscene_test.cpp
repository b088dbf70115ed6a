#include "DotSceneFile.h"
#include "HeadlessOgre.h"
#include "TempDir.h"

#include <OgreEntity.h>
#include <OgreMesh.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace {

// A headless scene and a temporary folder; the resource groups the loads make go with the test.
class DotSceneTest : public qem::test::HeadlessOgreTest
{
protected:
    void TearDown() override
    {
        HeadlessOgreTest::TearDown();
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        for (const std::string& group : mGroups)
            if (groups.resourceGroupExists(group))
                groups.destroyResourceGroup(group);
    }

    // Loads `document` below a new child of the root named `name`, with its resources in the group `name`.
    Ogre::SceneNode* load(const std::string& name, const std::string& document)
    {
        const std::filesystem::path file = dir / "model.scene";
        EXPECT_TRUE(qem::test::writeFile(file, document));
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(name);
        mGroups.push_back(name);
        qem::dotscene::loadDotScene(file.string(), node, nullptr, name);
        return node;
    }

    qem::test::TempDir dir;

private:
    std::vector<std::string> mGroups;
};

// Two planes of one name and one of none: the plug-in makes an entity of the plane's name and a mesh named
// after it.
const char* const kFloors = R"(<scene formatVersion="1.1">
  <nodes>
    <node name="Floor">
      <plane name="Ground" distance="0" width="4" height="4" xSegments="1" ySegments="1" numTexCoordSets="1"
             uTile="1" vTile="1" material="BaseWhite" hasNormals="true">
        <normal x="0" y="1" z="0"/><upVector x="0" y="0" z="1"/>
      </plane>
    </node>
    <node name="Ceiling">
      <position x="0" y="3" z="0"/>
      <plane name="Ground" distance="0" width="4" height="4" xSegments="1" ySegments="1" numTexCoordSets="1"
             uTile="1" vTile="1" material="BaseWhite" hasNormals="true">
        <normal x="0" y="-1" z="0"/><upVector x="0" y="0" z="1"/>
      </plane>
    </node>
    <node name="Rug">
      <plane distance="0" width="1" height="1" xSegments="1" ySegments="1" numTexCoordSets="1" uTile="1"
             vTile="1" material="BaseWhite" hasNormals="true">
        <normal x="0" y="1" z="0"/><upVector x="0" y="0" z="1"/>
      </plane>
    </node>
  </nodes>
</scene>)";

TEST_F(DotSceneTest, PlanesOfOneFileLoadTwiceWithoutAClash)
{
    ASSERT_NO_THROW(load("Hall", kFloors));
    ASSERT_NO_THROW(load("Hall (copy)", kFloors));

    const struct
    {
        const char* entity;
        const char* node;
        const char* group;
    } planes[] = {
        {"Ground", "Floor", "Hall"},
        {"Ground (0)", "Ceiling", "Hall"},
        {"Plane", "Rug", "Hall"},
        {"Ground (1)", "Floor (0)", "Hall (copy)"},
        {"Ground (2)", "Ceiling (0)", "Hall (copy)"},
        {"Plane (0)", "Rug (0)", "Hall (copy)"},
    };
    for (const auto& plane : planes) {
        SCOPED_TRACE(plane.entity);
        ASSERT_TRUE(sm->hasEntity(plane.entity));
        const Ogre::Entity* entity = sm->getEntity(plane.entity);
        EXPECT_EQ(entity->getParentSceneNode()->getName(), plane.node);
        EXPECT_EQ(entity->getMesh()->getGroup(), plane.group);
    }
}

} // namespace
