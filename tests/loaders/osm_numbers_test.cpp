// The numbers a scene file hands the renderer. Some the renderer stops on with an assertion, which ends the
// program (a sky plane or dome of no segments, a sky or a field of view that is not a number); some make it
// build without end or fill the scene's bounds with what is not a number. Whatever a file holds, the scene
// loads with the renderer's own defaults in place of such numbers (or is refused in words), and its bounds,
// cameras and animations can be worked out.

#include "CaseNames.h"
#include "LoaderTestSupport.h"

#include <ModelLoaders.h>
#include <OSMScene.h>

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class ModelNumbers : public qem::test::LoaderTest
{
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        qem::test::ensureLoadingOverlay();
        qem::test::writeBoxMesh(dir / "box.mesh", "BaseWhite");
    }

    /// Loads `text` as the file `file` below a new node: true when it loaded, false when it was refused in
    /// words. Then works out what the renderer works out each frame from what was loaded: every node's
    /// bounds, every camera's projection and frustum, every animation at a time within and beyond its length.
    bool load(const std::string& file, const std::string& text)
    {
        const std::string path = write(file, text);
        bool loaded = true;
        try {
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".osm") == 0)
                OSMScene::createScene(path, addNode("Model"), nullptr);
            else
                qem::loadDotSceneModel(path, addNode("Model"), nullptr);
        } catch (const Ogre::Exception& refused) {
            refusal = refused.getDescription();
            EXPECT_FALSE(refusal.empty());
            loaded = false;
        }
        for (const auto& [name, animation] : sm->getAnimations()) {
            Ogre::AnimationState* state = sm->createAnimationState(name);
            state->setEnabled(true);
            state->addTime(0.5f);
        }
        sm->_applySceneAnimations();
        sm->getRootSceneNode()->_update(true, false);
        sm->getRootSceneNode()->_getWorldAABB();
        for (const auto& [name, camera] : sm->getCameras()) {
            camera->getProjectionMatrix();
            camera->getWorldSpaceCorners();
            camera->isVisible(Ogre::AxisAlignedBox(0, 0, 0, 1, 1, 1));
        }
        return loaded;
    }

    std::string refusal; ///< what the last load that was refused said
};

struct SkyCase
{
    const char* name;
    const char* sky; ///< the attributes of "skyTechnique"
    std::function<void(const Ogre::SceneManager&)> check;
};

void PrintTo(const SkyCase& c, std::ostream* out)
{
    *out << c.name;
}

void planeIs(const Ogre::SceneManager& sm, float scale, float tiling, float bow, int x, int y)
{
    ASSERT_TRUE(sm.isSkyPlaneEnabled());
    const Ogre::SceneManager::SkyPlaneGenParameters& plane = sm.getSkyPlaneGenParameters();
    EXPECT_FLOAT_EQ(plane.skyPlaneScale, scale);
    EXPECT_FLOAT_EQ(plane.skyPlaneTiling, tiling);
    EXPECT_FLOAT_EQ(plane.skyPlaneBow, bow);
    EXPECT_EQ(plane.skyPlaneXSegments, x);
    EXPECT_EQ(plane.skyPlaneYSegments, y);
}

void domeIs(const Ogre::SceneManager& sm, float curvature, float tiling, float distance, int x, int y)
{
    ASSERT_TRUE(sm.isSkyDomeEnabled());
    const Ogre::SceneManager::SkyDomeGenParameters& dome = sm.getSkyDomeGenParameters();
    EXPECT_FLOAT_EQ(dome.skyDomeCurvature, curvature);
    EXPECT_FLOAT_EQ(dome.skyDomeTiling, tiling);
    EXPECT_FLOAT_EQ(dome.skyDomeDistance, distance);
    EXPECT_EQ(dome.skyDomeXSegments, x);
    EXPECT_EQ(dome.skyDomeYSegments, y);
}

void boxIs(const Ogre::SceneManager& sm, float distance)
{
    ASSERT_TRUE(sm.isSkyBoxEnabled());
    EXPECT_FLOAT_EQ(sm.getSkyBoxGenParameters().skyBoxDistance, distance);
}

// A number the renderer cannot take is replaced by the renderer's default for it (plane: scale 1000, tiling
// 10, bow 0, 1 x 1 segments; dome: curvature 10, tiling 8, distance 4000, 16 x 16 segments; box: distance
// 5000); the others are kept as written.
const SkyCase kSkies[] = {
    {"a plane of nothing but its material", R"(type="1" material="BaseWhite")",
     [](const auto& sm) { planeIs(sm, 1000, 10, 0, 1, 1); }},
    {"a plane of no segments written out", R"(type="1" material="BaseWhite" xSegments="0" ySegments="0")",
     [](const auto& sm) { planeIs(sm, 1000, 10, 0, 1, 1); }},
    {"a plane of negative segments and what it can take",
     R"(type="1" material="BaseWhite" xSegments="-3" ySegments="4" scale="50" tiling="2" dist="300" bow="1")",
     [](const auto& sm) { planeIs(sm, 50, 2, 1, 1, 4); }},
    {"a plane of a million segments",
     R"(type="1" material="BaseWhite" xSegments="1000000" ySegments="8" scale="5" tiling="1")",
     [](const auto& sm) { planeIs(sm, 5, 1, 0, 1, 8); }},
    {"a plane of numbers that are not numbers",
     R"(type="1" material="BaseWhite" xSegments="2" ySegments="2" scale="nan" tiling="inf" dist="nan" bow="nan")",
     [](const auto& sm) { planeIs(sm, 1000, 10, 0, 2, 2); }},
    {"a plane of absurd sizes",
     R"(type="1" material="BaseWhite" xSegments="255" ySegments="255" scale="3e38" tiling="-1" dist="3e38" bow="1e30")",
     [](const auto& sm) { planeIs(sm, 1000, 10, 0, 255, 255); }},
    {"a dome of nothing but its material", R"(type="3" material="BaseWhite")",
     [](const auto& sm) { domeIs(sm, 10, 8, 4000, 16, 16); }},
    {"a dome of no segments and what it can take",
     R"(type="3" material="BaseWhite" xSegments="0" ySegments="-2" bow="20" tiling="3" dist="900")",
     [](const auto& sm) { domeIs(sm, 20, 3, 900, 16, 16); }},
    {"a dome of numbers that are not numbers",
     R"(type="3" material="BaseWhite" xSegments="8" ySegments="8" bow="nan" tiling="nan" dist="-inf")",
     [](const auto& sm) { domeIs(sm, 10, 8, 4000, 8, 8); }},
    {"a dome of absurd sizes",
     R"(type="3" material="BaseWhite" xSegments="9" ySegments="1000000" bow="200" tiling="3e38" dist="-5")",
     [](const auto& sm) { domeIs(sm, 10, 8, 4000, 9, 16); }},
    {"a box without a distance", R"(type="2" material="BaseWhite")", [](const auto& sm) { boxIs(sm, 5000); }},
    {"a box at a distance", R"(type="2" material="BaseWhite" dist="250")",
     [](const auto& sm) { boxIs(sm, 250); }},
    {"a box at a negative distance", R"(type="2" material="BaseWhite" dist="-1")",
     [](const auto& sm) { boxIs(sm, 5000); }},
    {"a box at a distance that is not a number", R"(type="2" material="BaseWhite" dist="nan")",
     [](const auto& sm) { boxIs(sm, 5000); }},
    {"a box beyond every distance", R"(type="2" material="BaseWhite" dist="inf")",
     [](const auto& sm) { boxIs(sm, 5000); }},
};

class OsmSky : public ModelNumbers, public ::testing::WithParamInterface<SkyCase>
{
};

TEST_P(OsmSky, LoadsWithTheRenderersDefaultsInPlaceOfWhatItCannotTake)
{
    ASSERT_TRUE(load("sky.osm", std::string("<oe_scene><skyTechnique ") + GetParam().sky + "/></oe_scene>"))
        << refusal;
    GetParam().check(*sm);
}

INSTANTIATE_TEST_SUITE_P(Skies, OsmSky, ::testing::ValuesIn(kSkies), qem::test::CaseName());

TEST_F(ModelNumbers, OsmSettingsCamerasLightsAndAnimationsTakeDefaultsForWhatTheRendererCannotTake)
{
    ASSERT_TRUE(load("scene.osm", R"(<oe_scene>
      <shadowTechnique type="4" tex_size="0" tex_count="-1"/>
      <fogMode type="3" density="nan" linearStart="-inf" linearEnd="1e30"/>
      <entities>
        <entity name="Box" filename="box.mesh"><position x="nan" y="3e38" z="1"/><scale x="inf" y="1" z="1"/>
          <animations><animation name="Slide" length="nan">
            <keyframe time="nan"><position x="1e30" y="0" z="0"/></keyframe><keyframe time="-2"/>
          </animation></animations>
        </entity>
      </entities>
      <lights>
        <light name="Lamp" type="spot" on="true" hotspot="nan" falloff="400">
          <attenuation range="-1" constant="nan" linear="-1" quadratic="inf"/></light>
      </lights>
      <cameras>
        <camera name="Wide" FOV="4"><position x="3e38" y="0" z="0"/></camera>
        <camera name="Flat" FOV="0"/>
        <camera name="Unknown" FOV="nan"/>
      </cameras>
    </oe_scene>)"))
        << refusal;

    EXPECT_EQ(sm->getShadowTextureConfigList().size(), 1u);
    EXPECT_EQ(sm->getShadowTextureConfigList().front().width, 512u);
    EXPECT_FLOAT_EQ(sm->getFogDensity(), 0.001f);
    EXPECT_FLOAT_EQ(sm->getFogStart(), 0.0f);
    EXPECT_FLOAT_EQ(sm->getFogEnd(), 1.0f);
    Ogre::SceneNode* box = sm->getEntity("Box")->getParentSceneNode();
    EXPECT_EQ(box->getPosition(), Ogre::Vector3::ZERO) << "a position beyond reach is left out";
    EXPECT_EQ(box->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_FLOAT_EQ(sm->getAnimation("Slide")->getLength(), 0.0f);
    const Ogre::Light* lamp = sm->getLight("Lamp");
    EXPECT_FLOAT_EQ(lamp->getSpotlightInnerAngle().valueDegrees(), 30);
    EXPECT_FLOAT_EQ(lamp->getSpotlightOuterAngle().valueDegrees(), 40);
    EXPECT_FLOAT_EQ(lamp->getAttenuationRange(), 100000);
    EXPECT_FLOAT_EQ(lamp->getAttenuationConstant(), 1);
    EXPECT_FLOAT_EQ(lamp->getAttenuationLinear(), 0);
    EXPECT_FLOAT_EQ(lamp->getAttenuationQuadric(), 0);
    for (const char* camera : {"Wide", "Flat", "Unknown"}) {
        SCOPED_TRACE(camera);
        EXPECT_FLOAT_EQ(sm->getCamera(camera)->getFOVy().valueRadians(), Ogre::Math::PI / 4);
    }
    EXPECT_TRUE(sm->getCamera("Wide")->getDerivedPosition().positionEquals(Ogre::Vector3::ZERO));
}

// The dotScene plug-in hands on what it reads as it stands: a number that is not finite, or beyond a
// million, is left out of the copy it reads (it takes its own default, or 0), a plane's segments below one
// or in the millions become one.
TEST_F(ModelNumbers, DotSceneNumbersTheRendererCannotTakeAreLeftOut)
{
    ASSERT_TRUE(load("scene.scene", R"(<scene formatVersion="1.1">
      <environment>
        <skyPlane material="BaseWhite" planeX="nan" planeY="-1" planeZ="0" planeD="3e38" scale="nan" bow="3e38" tiling="inf"/>
        <fog mode="linear" linearStart="nan" linearEnd="-inf"/>
      </environment>
      <nodes>
        <node name="Box"><position x="nan" y="3e38" z="2"/><scale x="inf" y="1" z="1"/>
          <rotation qw="nan" qx="0" qy="0" qz="0"/><entity name="Box" meshFile="box.mesh"/></node>
        <node name="Eye"><camera name="Eye" aspectRatio="inf"><clipping near="nan" far="3e38"/></camera></node>
        <node name="Floor"><plane name="Floor" distance="0" width="nan" height="10" xSegments="-5" ySegments="100000"
          material="BaseWhite"><normal x="0" y="1" z="0"/><upVector x="0" y="0" z="1"/></plane></node>
      </nodes>
    </scene>)"))
        << refusal;
    EXPECT_TRUE(sm->isSkyPlaneEnabled());
    EXPECT_FLOAT_EQ(sm->getCamera("Eye")->getNearClipDistance(), 100);
    Ogre::SceneNode* box = sm->getEntity("Box")->getParentSceneNode();
    EXPECT_EQ(box->getPosition(), Ogre::Vector3(0, 0, 2));
    EXPECT_TRUE(std::isfinite(box->getScale().x));
    EXPECT_TRUE(sm->hasEntity("Floor"));
}

} // namespace
