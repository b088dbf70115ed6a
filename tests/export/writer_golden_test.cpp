// The VRML97 and X3D text of small scenes, each against the golden texts in tests/fixtures/export/<case>/:
// "scene.wrl" (vrmlTransform of the case's node) and "scene.x3d" (x3dTransform, as TinyXML prints it). Run
// with QEM_UPDATE_GOLDENS=1 to write the goldens from the current output (then read them before committing).

#include "CaseNames.h"
#include "ExportScene.h"
#include "NodeWriters.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreManualObject.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace qem::test {
namespace {

using Ogre::Vector2;
using Ogre::Vector3;

// Declared ahead so that Build can name the fixture its lambdas receive, before the fixture's
// definition.
class WriterGoldenTest;
using Build = std::function<Ogre::SceneNode*(WriterGoldenTest&)>;

// One parameter of the suite: the case's name, which picks its fixture folder, and the code that
// builds its scene.
struct GoldenCase
{
    std::string name;
    // Called on the running fixture, so each case builds into that test's own scene and gets its
    // helpers.
    Build build; // the node whose tree is written
};

// Googletest finds this through the parameter's namespace and prints the case by its name alone in
// failure messages, in place of the raw bytes of the struct and its std::function.
void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each test is one GoldenCase: it builds through the helpers below, then writes and compares the
// two texts.
class WriterGoldenTest : public ExportTest, public ::testing::WithParamInterface<GoldenCase>
{
public:
    // Without a parent the node hangs under the scene manager's root node, so a case's top node
    // and its children share one tree.
    Ogre::SceneNode* node(const std::string& name, Ogre::SceneNode* parent = nullptr)
    {
        return (parent ? parent : sm->getRootSceneNode())->createChildSceneNode(name);
    }

    /// A square of two triangles facing +Z, with one texture-coordinate set unless `uv` is false.
    SubMeshSpec square(const std::string& material, bool uv = true)
    {
        // Vertices run (0,0), (1,0), (1,1), (0,1) around the square; the indices split it along
        // the 0-2 diagonal into triangles 0,1,2 and 0,2,3, both counter-clockwise seen from +Z.
        SubMeshSpec spec;
        spec.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        if (uv)
            spec.texCoords = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
        spec.indices = {0, 1, 2, 0, 2, 3};
        spec.material = material;
        return spec;
    }

    /// A material whose pass shows the picture `picture` (written to the source folder).
    Ogre::MaterialPtr texturedMaterial(const std::string& name, const std::string& picture)
    {
        // The picture is written before the material names it.
        writeSourcePicture(picture);
        Ogre::MaterialPtr material = makeMaterial(name);
        material->getTechnique(0)->getPass(0)->createTextureUnitState(picture);
        return material;
    }

    // Makes a node under the root and attaches one entity of a mesh built from the given
    // sub-meshes, mesh and entity named after the node.
    Ogre::SceneNode* shapeNode(const std::string& name, const std::vector<SubMeshSpec>& subMeshes)
    {
        Ogre::SceneNode* n = node(name);
        addEntity(n, name + " entity", makeMesh(name + ".mesh", subMeshes));
        return n;
    }

    // Lets the case lambdas, which are not members, reach the scene manager to create cameras,
    // lights and manual objects.
    Ogre::SceneManager* scene() { return sm; }
};

// The order here is the order the instantiated tests run in; each lambda returns the node whose
// tree both writers receive.
const std::vector<GoldenCase> kCases = {
    {"one-triangle",
     [](WriterGoldenTest& t) {
         t.makeMaterial("Plain");
         SubMeshSpec spec;
         spec.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
         spec.indices = {0, 1, 2};
         spec.material = "Plain";
         return t.shapeNode("Panel", {spec});
     }},
    {"empty-sub-mesh",
     [](WriterGoldenTest& t) {
         t.makeMaterial("Plain");
         SubMeshSpec empty;
         empty.material = "Plain";
         // A sub-mesh spec with a material and nothing else: no positions, texture coordinates or
         // indices.
         return t.shapeNode("Nothing", {empty});
     }},
    {"flipped-v",
     [](WriterGoldenTest& t) {
         t.texturedMaterial("Wood", "wood.png");
         SubMeshSpec spec;
         spec.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
         // The first vertex's texture coordinate is (0.25, 0.25), off the corners, so a change to
         // the coordinates shows in its numbers.
         spec.texCoords = {{{0.25f, 0.25f}, {1, 0}, {0, 1}}};
         spec.indices = {0, 1, 2};
         spec.material = "Wood";
         return t.shapeNode("Board", {spec});
     }},
    {"ambient-and-shininess",
     [](WriterGoldenTest& t) {
         // Ambient is half the diffuse in each channel (0.2/0.4, 0.4/0.8, 0.6/1.2), and the blue
         // diffuse lies above 1.
         Ogre::Pass* pass = t.makeMaterial("Shiny")->getTechnique(0)->getPass(0);
         pass->setAmbient(0.2f, 0.4f, 0.6f);
         pass->setDiffuse(0.4f, 0.8f, 1.2f, 1);
         pass->setSelfIllumination(0.1f, 0, 0);
         pass->setSpecular(1, 1, 1, 1);
         pass->setShininess(25);
         return t.shapeNode("Vase", {t.square("Shiny", false)});
     }},
    {"no-diffuse-channel",
     [](WriterGoldenTest& t) {
         // A channel without diffuse light has no ambient ratio: it counts as 0.
         Ogre::Pass* pass = t.makeMaterial("Blue")->getTechnique(0)->getPass(0);
         // Red has diffuse 0; green's ambient over diffuse is 0.25/0.5 = 0.5 and blue's 0.5/1 =
         // 0.5.
         pass->setAmbient(0.3f, 0.25f, 0.5f);
         pass->setDiffuse(0, 0.5f, 1, 1);
         return t.shapeNode("Sky", {t.square("Blue", false)});
     }},
    {"material-without-pass",
     [](WriterGoldenTest& t) {
         // Technique 0 keeps no pass at all, though the square still carries texture coordinates.
         t.makeMaterial("Bare")->getTechnique(0)->removeAllPasses();
         return t.shapeNode("Ghost", {t.square("Bare")});
     }},
    {"texture-transform",
     [](WriterGoldenTest& t) {
         // Scaled twice: translation 0 0, rotation 0, scale 0.5 0.5. The plain unit has no transform.
         t.texturedMaterial("Tiles", "tiles.png")
             ->getTechnique(0)
             ->getPass(0)
             ->getTextureUnitState(0)
             ->setTextureScale(2, 2);
         t.texturedMaterial("Plain", "plain.png");
         // Two sub-meshes of one mesh, the first with the scaled unit and the second with the
         // plain one.
         return t.shapeNode("Floor", {t.square("Tiles"), t.square("Plain")});
     }},
    {"texture-transform-turned",
     [](WriterGoldenTest& t) {
         // Scrolled, turned by 0.5 rad, scaled by 2 and by 0: a scale of 0 gives scale 1, still a number.
         Ogre::TextureUnitState* unit =
             t.texturedMaterial("Turned", "turned.png")->getTechnique(0)->getPass(0)->getTextureUnitState(0);
         unit->setTextureScroll(0.25f, 0.5f);
         unit->setTextureRotate(Ogre::Radian(0.5f));
         unit->setTextureScale(2, 0);
         return t.shapeNode("Wall", {t.square("Turned")});
     }},
    {"three-units",
     [](WriterGoldenTest& t) {
         Ogre::Pass* pass = t.texturedMaterial("Layers", "base.png")->getTechnique(0)->getPass(0);
         t.writeSourcePicture("detail.png");
         t.writeSourcePicture("dirt.png");
         // The second argument is the texture-coordinate set, so the detail unit reads set 1 and
         // the dirt unit set 2, the sets pushed below after the square's own set 0.
         pass->createTextureUnitState("detail.png", 1)->setTextureScale(4, 4);
         pass->createTextureUnitState("dirt.png", 2);
         SubMeshSpec spec = t.square("Layers");
         spec.texCoords.push_back({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
         spec.texCoords.push_back({{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}});
         return t.shapeNode("Ground", {spec});
     }},
    {"invisible-entity",
     [](WriterGoldenTest& t) {
         t.makeMaterial("Plain");
         Ogre::SceneNode* n = t.shapeNode("Hidden", {t.square("Plain")});
         // The entity shapeNode attached is the node's only attached object, so index 0 is that
         // entity.
         static_cast<Ogre::Entity*>(n->getAttachedObject(0))->setVisible(false);
         return n;
     }},
    {"invisible-sub-entity",
     [](WriterGoldenTest& t) {
         t.makeMaterial("Plain");
         Ogre::SceneNode* n = t.shapeNode("Half", {t.square("Plain"), t.square("Plain")});
         // Only the first of the two sub-entities is hidden; the second stays shown.
         static_cast<Ogre::Entity*>(n->getAttachedObject(0))->getSubEntity(0)->setVisible(false);
         return n;
     }},
    {"w-minus-one",
     [](WriterGoldenTest& t) {
         // Not the identity by an exact comparison: written, with no axis to turn about.
         Ogre::SceneNode* n = t.node("Flipped");
         // Ogre's constructor takes w first: w is -1 and the vector part is zero.
         n->setOrientation(Ogre::Quaternion(-1, 0, 0, 0));
         return n;
     }},
    {"quarter-turn-about-y",
     [](WriterGoldenTest& t) {
         Ogre::SceneNode* n = t.node("Turned");
         n->setPosition(1, 2.5f, -3);
         n->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Vector3::UNIT_Y));
         n->setScale(2, 2, 2);
         // A child whose y has seven digits, placed under a parent that is moved, turned and
         // scaled by 2.
         t.node("Child", n)->setPosition(0, 1234567, 0);
         return n;
     }},
    {"camera",
     [](WriterGoldenTest& t) {
         Ogre::SceneNode* n = t.node("Cameras");
         Ogre::Camera* camera = t.scene()->createCamera("Cam 01.b");
         // 0.785398 radians is a quarter of pi, a 45-degree vertical field of view.
         camera->setFOVy(Ogre::Radian(0.785398f));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
         camera->setPosition(1, 2, 3);
         camera->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Vector3::UNIT_Y));
#pragma GCC diagnostic pop
         n->attachObject(camera);
         return n;
     }},
    {"lights",
     [](WriterGoldenTest& t) {
         Ogre::SceneNode* n = t.node("Lights");
         // Each light gets the same colour, position, direction and attenuation (range 250,
         // constant 1, no linear or quadratic term), so the three differ only by type.
         const auto add = [&](const std::string& name, Ogre::Light::LightTypes type) {
             Ogre::Light* light = t.scene()->createLight(name);
             light->setType(type);
             light->setDiffuseColour(1, 0.5f, 0.25f);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
             light->setPosition(0, 3, 0);
             light->setDirection(0, -1, 0);
#pragma GCC diagnostic pop
             light->setAttenuation(250, 1, 0, 0);
             n->attachObject(light);
         };
         add("Lamp", Ogre::Light::LT_POINT);
         add("Sun", Ogre::Light::LT_DIRECTIONAL);
         add("Spot", Ogre::Light::LT_SPOTLIGHT);
         return n;
     }},
    {"light-switched-off",
     [](WriterGoldenTest& t) {
         Ogre::SceneNode* n = t.node("Headlight");
         Ogre::Light* light = t.scene()->createLight("Off");
         light->setType(Ogre::Light::LT_DIRECTIONAL);
         // A directional light attached but hidden.
         light->setVisible(false);
         n->attachObject(light);
         return n;
     }},
    {"manual-object-skipped",
     [](WriterGoldenTest& t) {
         t.makeMaterial("Plain");
         Ogre::SceneNode* n = t.node("Mixed");
         Ogre::ManualObject* lines = t.scene()->createManualObject("Path");
         // A line list of two points, drawn with the Plain material; the same node also holds an
         // ordinary entity, Box.
         lines->begin("Plain", Ogre::RenderOperation::OT_LINE_LIST, ExportTest::kGroup);
         lines->position(0, 0, 0);
         lines->position(1, 0, 0);
         lines->end();
         n->attachObject(lines);
         t.addEntity(n, "Box", t.makeMesh("Box.mesh", {t.square("Plain", false)}));
         return n;
     }},
    {"empty-node-name",
     [](WriterGoldenTest& t) {
         // Created with no name argument; its child keeps a name.
         Ogre::SceneNode* unnamed = t.scene()->getRootSceneNode()->createChildSceneNode();
         t.node("Named", unnamed);
         return unnamed;
     }},
    {"names-that-break-scenes",
     [](WriterGoldenTest& t) {
         // The name holds a leading digit, blanks, braces, a comma, double quotes, a hash,
         // brackets and a backslash; the camera's name has quotes, a backslash and a hash too.
         Ogre::SceneNode* n = t.node("1st Hall {east}, \"wing\" #2 [a\\b]");
         n->attachObject(t.scene()->createCamera("Say \"cheese\" \\ #1"));
         return n;
     }},
    {"start-offsets",
     [](WriterGoldenTest& t) {
         // Vertices and indices of other parts lie in front of each sub-mesh's own; the second one draws from
         // the shared vertices with 32-bit indices.
         t.makeMaterial("Plain");
         SubMeshSpec own = t.square("Plain");
         // Both start offsets are non-zero, so the sub-mesh's own data begins past other parts'
         // vertices and indices.
         own.vertexStart = 2;
         own.indexStart = 3;
         SubMeshSpec shared = t.square("Plain");
         shared.sharedVertices = true;
         shared.vertexStart = 1;
         // A single triangle over shared vertices, counted from vertexStart 1.
         shared.indices = {3, 2, 1};
         shared.indexStart = 4;
         shared.wideIndices = true;
         return t.shapeNode("Parts", {own, shared});
     }},
    {"not-indexed",
     [](WriterGoldenTest& t) {
         t.makeMaterial("Plain");
         SubMeshSpec spec;
         // Seven positions, not a multiple of three: two whole triangles and (9,9,9) left over.
         spec.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}, {9, 9, 9}};
         spec.indexed = false;
         spec.material = "Plain";
         return t.shapeNode("Loose", {spec});
     }},
    {"not-a-triangle-list",
     [](WriterGoldenTest& t) {
         t.makeMaterial("Plain");
         SubMeshSpec strip = t.square("Plain", false);
         // Beside the strip, an identical square kept as a triangle list.
         strip.operation = Ogre::RenderOperation::OT_TRIANGLE_STRIP;
         return t.shapeNode("Strip", {strip, t.square("Plain", false)});
     }},
    {"no-texture-coordinates",
     [](WriterGoldenTest& t) {
         t.texturedMaterial("Wood", "wood.png");
         // The material shows a picture but the square has no texture coordinates.
         return t.shapeNode("Plank", {t.square("Wood", false)});
     }},
    {"missing-picture",
     [](WriterGoldenTest& t) {
         // Unlike texturedMaterial, nothing writes nowhere.png to the source folder.
         t.makeMaterial("Lost")->getTechnique(0)->getPass(0)->createTextureUnitState("nowhere.png");
         return t.shapeNode("Frame", {t.square("Lost")});
     }},
    {"last-technique-last-pass",
     [](WriterGoldenTest& t) {
         Ogre::MaterialPtr material = t.texturedMaterial("Passes", "first.png");
         t.writeSourcePicture("second.png");
         // A second technique with two passes: the first pass bare, the second green with
         // second.png, while technique 0 keeps first.png.
         Ogre::Technique* last = material->createTechnique();
         last->createPass();
         Ogre::Pass* shown = last->createPass();
         shown->setDiffuse(0, 1, 0, 1);
         shown->setAmbient(0, 0.5f, 0);
         shown->createTextureUnitState("second.png");
         return t.shapeNode("Layered", {t.square("Passes")});
     }},
};

TEST_P(WriterGoldenTest, WritesTheGoldenText)
{
    Ogre::SceneNode* top = GetParam().build(*this);
    // The cases set only local transforms; this recomputes the derived transform of every node
    // under the root before writing.
    sm->getRootSceneNode()->_update(true, false);

    const std::string vrml = vrmlTransform(*top, *textures);
    // The X3D writer returns an XML tree; printed turns it into the text the golden holds.
    const std::string x3d = printed(*x3dTransform(*top, *textures));

    // Each case reads and writes its goldens in its own folder, named after the case.
    const std::filesystem::path golden = fixturesDir() / "export" / GetParam().name;
    expectGolden(golden / "scene.wrl", vrml);
    expectGolden(golden / "scene.x3d", x3d);

    // Every picture a url names was copied beside the scene.
    for (const std::string& text : {vrml, x3d})
        for (const std::string& url : urlsIn(text))
            EXPECT_TRUE(std::filesystem::is_regular_file(destination / url)) << url;
}

// CaseName turns each GoldenCase into the test's name.
INSTANTIATE_TEST_SUITE_P(Cases, WriterGoldenTest, ::testing::ValuesIn(kCases), CaseName());

} // namespace
} // namespace qem::test
