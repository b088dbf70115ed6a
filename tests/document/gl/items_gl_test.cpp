// Items where only a renderer shows them: thumbnails of each kind of model, pictures, collision objects that
// follow the placement, clones, and two models that define one material name in their scripts.

#include "CaseNames.h"
#include "ElementGlScene.h"
#include "ExhibitionFiles.h"
#include "GlOgre.h"
#include "LoaderTestSupport.h"
#include "RuntimeScene.h"
#include "VectorExpect.h"

#include "Cameras.h"
#include "ImageFile.h"
#include "Items.h"
#include "RuntimeState.h"

#include "MgrIntersectionTest.h"

#include <CameraPose.h>

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgrePass.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <tinyxml.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using qem::test::expectVectorNear;
using qem::test::folderNames;
using qem::test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

/// A COLLADA box 1 m a side centred on its origin, every face showing the picture `image`.
std::string colladaBox(const std::string& image)
{
    // Each of the six faces gets its own four corners, so the box has 24 vertices (72 position
    // floats, 48 UV floats) and 12 triangles. Two faces never share a vertex, which lets each face
    // carry its own UVs.
    std::ostringstream positions, uvs, indices;
    const Ogre::Vector3 normals[6] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X,
                                      Ogre::Vector3::UNIT_Y, Ogre::Vector3::NEGATIVE_UNIT_Y,
                                      Ogre::Vector3::UNIT_Z, Ogre::Vector3::NEGATIVE_UNIT_Z};
    int base = 0;
    // u and v are unit vectors at right angles to the face normal n, with u × v = n. The corner
    // order below therefore runs counter-clockwise seen from outside, so every face is
    // front-facing outward.
    for (const Ogre::Vector3& n : normals) {
        const Ogre::Vector3 u = n.perpendicular(), v = n.crossProduct(u);
        for (const auto& [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            // Each corner is 0.5 × (n ± u ± v). For n = UNIT_X, each corner has x = 0.5 and y and
            // z of ±0.5, so the box spans -0.5 to 0.5 on every axis.
            const Ogre::Vector3 p = (n + u * float(a) + v * float(b)) * 0.5f;
            positions << p.x << ' ' << p.y << ' ' << p.z << ' ';
            // The integer division maps -1 to 0 and 1 to 1, so every face shows the whole picture
            // once.
            uvs << (a + 1) / 2 << ' ' << (b + 1) / 2 << ' ';
        }
        // This is two triangles per face, (base, base+1, base+2) and (base, base+2, base+3). The
        // COLLADA input gives position and texcoord the same offset 0, so one index selects both.
        indices << base << ' ' << base + 1 << ' ' << base + 2 << ' ' << base << ' ' << base + 2 << ' '
                << base + 3 << ' ';
        base += 4;
    }
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
  <library_images><image id="img"><init_from>)" +
           image + R"(</init_from></image></library_images>
  <library_effects><effect id="fx"><profile_COMMON>
    <newparam sid="surface"><surface type="2D"><init_from>img</init_from></surface></newparam>
    <newparam sid="sampler"><sampler2D><source>surface</source></sampler2D></newparam>
    <technique sid="common"><lambert><emission><color>0.2 0.2 0.2 1</color></emission>
      <diffuse><texture texture="sampler" texcoord="UV"/></diffuse></lambert></technique>
  </profile_COMMON></effect></library_effects>
  <library_materials><material id="Box" name="Box"><instance_effect url="#fx"/></material></library_materials>
  <library_geometries><geometry id="box"><mesh>
    <source id="pos"><float_array id="pos-a" count="72">)" +
           positions.str() + R"(</float_array>
      <technique_common><accessor source="#pos-a" count="24" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common></source>
    <source id="uv"><float_array id="uv-a" count="48">)" +
           uvs.str() + R"(</float_array>
      <technique_common><accessor source="#uv-a" count="24" stride="2">
        <param name="S" type="float"/><param name="T" type="float"/>
      </accessor></technique_common></source>
    <vertices id="vtx"><input semantic="POSITION" source="#pos"/></vertices>
    <triangles material="mat" count="12">
      <input semantic="VERTEX" source="#vtx" offset="0"/>
      <input semantic="TEXCOORD" source="#uv" offset="0" set="0"/>
      <p>)" +
           indices.str() +
           R"(</p>
    </triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="scene"><node id="Box" name="Box">
    <instance_geometry url="#box"><bind_material><technique_common>
      <instance_material symbol="mat" target="#Box"><bind_vertex_input semantic="UV" input_semantic="TEXCOORD"
        input_set="0"/></instance_material>
    </technique_common></bind_material></instance_geometry>
  </node></visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

/// A picture in four colours, one per quarter.
void writeQuarters(const fs::path& file, unsigned width, unsigned height)
{
    // With width 16, columns 0 to 7 are left and 8 to 15 are right, and the same split applies to
    // rows. The quarters are (0.2, 0.2, 0.8) top left, (1, 0.2, 0.8) top right, (0.2, 1, 0.8)
    // bottom left and (1, 1, 0.2) bottom right.
    qem::test::writePicture(file, width, height, [=](unsigned x, unsigned y) {
        const bool right = x >= width / 2, low = y >= height / 2;
        return Ogre::ColourValue(right ? 1.0f : 0.2f, low ? 1.0f : 0.2f, right && low ? 0.2f : 0.8f);
    });
}

// Counts how many different pixel values an image holds, so a flat or blank picture gives 1.
std::size_t distinctColours(const Ogre::Image& image)
{
    std::set<std::uint32_t> colours;
    // Each pixel is read as one 32-bit word, so the image must have a four-byte pixel format for
    // the count to mean anything.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.getData());
    for (std::size_t i = 0; i < image.getWidth() * image.getHeight(); ++i)
        colours.insert(pixels[i]);
    return colours.size();
}

bool alike(const Ogre::ColourValue& a, const Ogre::ColourValue& b)
{
    // Alpha is ignored, and each colour channel may differ by up to 0.02, about five steps of 255,
    // to allow for filtering and rounding in the renderer.
    return std::abs(a.r - b.r) <= 0.02f && std::abs(a.g - b.g) <= 0.02f && std::abs(a.b - b.b) <= 0.02f;
}

class ItemsGlTest : public qem::test::ElementGlTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because it creates the scene manager `sm` that Items is
        // given.
        ElementGlTest::SetUp();
        items = std::make_unique<Items>(&listener, sm);
        // The viewer at eye height at the origin, looking along -Z.
        jumpToPose(Ogre::Vector3(0, 1.7f, 0), Ogre::Quaternion::IDENTITY);
    }
    // Teardown is the reverse of SetUp: Items holds the scene manager, so it is destroyed before
    // the base tears the scene down.
    void TearDown() override
    {
        items.reset();
        ElementGlTest::TearDown();
    }

    Item* add(const std::string& name, const std::string& model)
    {
        // Adds through the shared renderer root with no parent, and returns null when the model
        // cannot be loaded, which the corrupt-picture test relies on.
        return items->add(&qem::test::GlOgre::instance().root(), sm, nullptr, name, files(), model);
    }

    /// The colour drawn at the middle of the view of a camera at `eye` looking at `target`, on black.
    Ogre::ColourValue colourSeen(const Ogre::Vector3& eye, const Ogre::Vector3& target)
    {
        // The camera is looked up by name before being created, because Ogre refuses a second
        // camera with the same name and this helper runs several times per test.
        Ogre::Camera* camera = sm->hasCamera("QEM test camera") ? sm->getCamera("QEM test camera")
                                                                : sm->createCamera("QEM test camera");
        camera->setNearClipDistance(0.05f);
        scopelet::poseCamera(camera, eye, target, Ogre::Radian(0), Ogre::Degree(20));
        const std::vector<unsigned char> pixels =
            qem::test::renderPixels(camera, 16, 16, Ogre::ColourValue::Black);
        // The centre pixel of the 16 × 16 render is row 8, column 8. At four bytes a pixel its
        // offset is (8 × 16 + 8) × 4 = 528, and its first three bytes are read as red, green and
        // blue.
        const unsigned char* centre = &pixels[(8 * 16 + 8) * 4];
        return Ogre::ColourValue(centre[0] / 255.0f, centre[1] / 255.0f, centre[2] / 255.0f);
    }

    // Records each notification as text such as "itemAdded(Vase)", which the clone test compares.
    qem::test::RecordingListener listener;
    std::unique_ptr<Items> items;
};

// Picked in a folder of downloads, a model brings what it uses and nothing of what lies beside it, and loads
// from its copy with its pictures; what it names that is not there is reported once it has loaded.
TEST_F(ItemsGlTest, AnImportBringsTheModelsFilesAndNamesWhatIsMissing)
{
    const fs::path downloads = dir / "downloads";
    fs::copy(qem::test::fixturesDir() / "import", downloads, fs::copy_options::recursive);
    // Each picture is a 4 × 4 white square, and that width is what proves below that the copied
    // wall picture was the one read.
    const auto white = [](unsigned, unsigned) { return Ogre::ColourValue::White; };
    qem::test::writePicture(downloads / "collada" / "duckCM.png", 4, 4, white);
    qem::test::writePicture(downloads / "collada" / "other.png", 4, 4, white);
    qem::test::writePicture(downloads / "dotscene" / "wall.png", 4, 4, white);
    qem::test::writePicture(downloads / "dotscene" / "unused" / "poster.png", 4, 4, white);
    // The hall mesh names the material "Wall", and the material checked below must end with that
    // name.
    qem::test::writeBoxMesh(downloads / "dotscene" / "hall.mesh", "Wall");

    Item* duck = add("Duck", (downloads / "collada" / "duck.dae").string());
    ASSERT_TRUE(duck);
    // The extra picture beside the duck stays behind, and screen.png is the thumbnail written for
    // every item.
    EXPECT_THAT(folderNames(dir / "Show" / "Duck"), ElementsAre("duck.dae", "duckCM.png", "screen.png"));
    // The item still loads although one named picture is missing; the absence is reported rather
    // than fatal.
    ASSERT_EQ(errors->list.size(), 1u) << "the second picture it names is not there";
    EXPECT_THAT(errors->list.front().second, ::testing::HasSubstr("./maps/bill.png: there is no such file"));
    ASSERT_FALSE(duck->getEntities().empty());

    Item* hall = add("Hall", (downloads / "dotscene" / "hall.scene").string());
    ASSERT_TRUE(hall);
    // The hall adds no report of its own. If it does, the newest message is printed.
    EXPECT_EQ(errors->list.size(), 1u) << errors->list.back().second;
    EXPECT_THAT(folderNames(dir / "Show" / "Hall"),
                ElementsAre("hall.material", "hall.mesh", "hall.scene", "screen.png", "wall.png"));
    ASSERT_EQ(hall->getEntities().size(), 1u);
    const Ogre::MaterialPtr& material = hall->getEntities().front()->getSubEntity(0)->getMaterial();
    // Only the ending is checked, because the loaded material's name may carry a prefix before
    // "Wall".
    EXPECT_THAT(material->getName(), ::testing::EndsWith("Wall"));
    const Ogre::TextureUnitState* unit = material->getTechnique(0)->getPass(0)->getTextureUnitState(0);
    ASSERT_TRUE(unit->_getTexturePtr());
    EXPECT_EQ(unit->_getTexturePtr()->getWidth(), 4u) << "the picture came along and was read";
}

// One kind of model for the parameterised test. `name` labels the test instance and the saved
// thumbnail.
struct ImportCase
{
    const char* name;
    std::function<std::string(const fs::path& folder)> write; ///< writes the model there; its path
    std::vector<std::string> files;                           ///< the item's folder afterwards
};

// Lets gtest print a case by its name alone instead of dumping the struct's bytes.
void PrintTo(const ImportCase& c, std::ostream* out)
{
    *out << c.name;
}

const ImportCase kImports[] = {
    {"COLLADA",
     [](const fs::path& folder) {
         writeQuarters(folder / "wood.png", 16, 16);
         qem::test::writeFile(folder / "box.dae", colladaBox("wood.png"));
         return (folder / "box.dae").string();
     },
     {"box.dae", "wood.png", "screen.png"}},
    {"picture",
     [](const fs::path& folder) {
         writeQuarters(folder / "photo.png", 32, 16);
         // A file beside the picture which must not follow it into the item's folder.
         qem::test::writeFile(folder / "notes.txt", "not copied with a picture");
         return (folder / "photo.png").string();
     },
     {"photo.png", "screen.png"}},
    {"dotScene",
     [](const fs::path& folder) {
         // The box scene writes its own mesh and material files next to it, and all of them are
         // copied.
         return qem::test::writeBoxScene(folder, "box", Ogre::ColourValue(0.9f, 0.5f, 0.1f));
     },
     {"box.scene", "box.mesh", "box.material", "screen.png"}},
};

class ImportGlTest : public ItemsGlTest, public ::testing::WithParamInterface<ImportCase>
{
};

TEST_P(ImportGlTest, TheItemGetsAThumbnailAndItsCollisionObjectsFollowItsPlacement)
{
    const std::string model = GetParam().write(dir / "models");
    Item* item = add("Vase", model);
    ASSERT_TRUE(item);
    EXPECT_TRUE(errors->list.empty());
    // The expected list is sorted so it compares with folderNames whatever order the case lists
    // the files in.
    std::vector<std::string> files = GetParam().files;
    std::sort(files.begin(), files.end());
    EXPECT_EQ(folderNames(dir / "Show" / "Vase"), files) << "what was copied, and the thumbnail";

    // The thumbnail: 96 x 96, the item on a clear background, and the same in its file.
    const Ogre::Image thumbnail = item->getThumbnail();
    ASSERT_EQ(thumbnail.getWidth(), 96u);
    ASSERT_EQ(thumbnail.getHeight(), 96u);
    // More than two colours means the thumbnail shows a textured or shaded item, not just a
    // background with one flat patch.
    EXPECT_GT(distinctColours(thumbnail), 2u);
    Ogre::Image written;
    ASSERT_TRUE(qem::readImageFile((dir / "Show" / "Vase" / "screen.png").string(), written));
    EXPECT_EQ(written.getWidth(), 96u);
    EXPECT_GT(distinctColours(written), 2u);
    // A copy of each kind's thumbnail is left in gtest's temporary folder, named after the case,
    // for a person to look at.
    const std::string artefact = ::testing::TempDir() + "item-thumbnail-" + GetParam().name + ".png";
    fs::copy_file(dir / "Show" / "Vase" / "screen.png", artefact, fs::copy_options::overwrite_existing);

    // In front of the viewer, where a ray along the view meets it; nothing is left where it was loaded.
    expectVectorNear(item->getPosition(), Ogre::Vector3(0, 1.7f, -3.09861f), 1e-3f);
    // The ray from the eye straight ahead meets the item about 3.1 m away, near the front of an
    // item placed about 3.1 m out.
    const ClosestRayCastHit along = MgrIntersectionTest::RayCheck(
        Ogre::Ray(Ogre::Vector3(0, 1.7f, 0), Ogre::Vector3::NEGATIVE_UNIT_Z), 10);
    ASSERT_TRUE(along.hit);
    EXPECT_NEAR(along.distance, 3.1f, 0.6f);
    EXPECT_THAT(item->getEntities(), ::testing::Contains(along.entity));
    // Both rays cross the origin, where the model was loaded, along Z and X. Missing both shows
    // the collision objects moved with the item.
    EXPECT_FALSE(MgrIntersectionTest::RayCheck(Ogre::Vector3(0, 0, 2), Ogre::Vector3(0, 0, -2)).hit);
    EXPECT_FALSE(MgrIntersectionTest::RayCheck(Ogre::Vector3(-2, 0, 0), Ogre::Vector3(2, 0, 0)).hit);
}

// CaseName turns each case's name into the test instance name.
INSTANTIATE_TEST_SUITE_P(Kinds, ImportGlTest, ::testing::ValuesIn(kImports), qem::test::CaseName());

TEST_F(ItemsGlTest, ACloneKeepsTheScaleButNoRestSideInAFolderOfItsOwn)
{
    const std::string model =
        qem::test::writeBoxScene(dir / "models", "box", Ogre::ColourValue(0.9f, 0.5f, 0.1f));
    Item* original = add("Vase", model);
    ASSERT_TRUE(original);
    // The original is given a rest side, contact point, normal and half scale. The clone must copy
    // only the scale.
    original->restSide = qem::RestBottom;
    original->contactPoint = Ogre::Vector3(0, 0, -6);
    original->surfaceNormal = Ogre::Vector3::UNIT_Y;
    original->setUniformScale(0.5f);
    // The collision objects are rebuilt at the new scale before cloning.
    original->updateCollision();

    Item* clone =
        items->clone(&qem::test::GlOgre::instance().root(), nullptr, "Vase copy", *original, files());
    ASSERT_TRUE(clone);
    // The listener sees both additions in order, so a clone reports itself like any added item.
    EXPECT_THAT(listener.calls, ElementsAre("itemAdded(Vase)", "itemAdded(Vase copy)"));
    EXPECT_EQ(clone->getFile(), "Vase copy/box.scene");
    EXPECT_EQ(clone->getNode()->getName(), "Vase copy");
    expectVectorNear(clone->getScale(), Ogre::Vector3(0.5f, 0.5f, 0.5f), 1e-6f);
    // Half of a 1 m box at scale 0.5 is 0.25 on each axis.
    expectVectorNear(clone->getHalfSize(), Ogre::Vector3(0.25f, 0.25f, 0.25f), 1e-6f);
    // The rest state belongs to the original's placement and is reset on the clone.
    EXPECT_EQ(clone->restSide, qem::RestNone);
    expectVectorNear(clone->contactPoint, Ogre::Vector3::ZERO, 0);
    EXPECT_EQ(clone->getThumbnail().getWidth(), 96u);
    EXPECT_TRUE(fs::exists(dir / "Show" / "Vase copy" / "screen.png"));
    EXPECT_GT(distinctColours(clone->getThumbnail()), 1u);

    // In front of the viewer, as far as an item of its size lands (ln(4 x 0.25 + 1) + 2 m); its collision
    // object has the clone's size: a ray 0.3 m beside its centre, which a box 1 m wide would meet, passes it.
    expectVectorNear(clone->getPosition(), Ogre::Vector3(0, 1.7f, -2.69315f), 1e-3f);
    const Ogre::Vector3 at = clone->getPosition();
    // The box at scale 0.5 reaches 0.25 m from its centre, so a vertical ray 0.2 m aside meets it
    // and one 0.3 m aside does not.
    EXPECT_TRUE(
        MgrIntersectionTest::RayCheck(at + Ogre::Vector3(0.2f, 2, 0), at + Ogre::Vector3(0.2f, -2, 0)).hit);
    EXPECT_FALSE(
        MgrIntersectionTest::RayCheck(at + Ogre::Vector3(0.3f, 2, 0), at + Ogre::Vector3(0.3f, -2, 0)).hit);
}

TEST_F(ItemsGlTest, TwoModelsDefiningOneMaterialNameEachShowTheirOwnColour)
{
    // Pure red and pure blue differ by a full channel, far beyond the 0.02 tolerance of alike.
    const Ogre::ColourValue red(1, 0, 0), blue(0, 0, 1);
    // Two models exported apart: the same file names, the same material name "Wood", two colours.
    Item* first = add("Red", qem::test::writeBoxScene(dir / "models" / "red", "box", red));
    Item* second = add("Blue", qem::test::writeBoxScene(dir / "models" / "blue", "box", blue));
    ASSERT_TRUE(first && second);
    // The two boxes are placed 1 m left and right of the view axis, 5 m ahead of an eye at the
    // origin, each looked at straight on.
    first->getNode()->setPosition(-1, 0, -5);
    second->getNode()->setPosition(1, 0, -5);
    const Ogre::Vector3 eye(0, 0, 0);
    EXPECT_TRUE(alike(colourSeen(eye, {-1, 0, -5}), red)) << colourSeen(eye, {-1, 0, -5});
    EXPECT_TRUE(alike(colourSeen(eye, {1, 0, -5}), blue)) << colourSeen(eye, {1, 0, -5});

    // Removing the first model must not take away the material the second one shows under the same
    // name.
    items->remove("Red", files());
    EXPECT_TRUE(alike(colourSeen(eye, {1, 0, -5}), blue)) << "after the other is removed";

    // The clone is placed where the red box stood, so that spot must now show blue.
    Item* clone = items->clone(&qem::test::GlOgre::instance().root(), nullptr, "Blue copy", *second, files());
    ASSERT_TRUE(clone);
    clone->getNode()->setPosition(-1, 0, -5);
    EXPECT_TRUE(alike(colourSeen(eye, {-1, 0, -5}), blue)) << "the clone";
    EXPECT_TRUE(alike(colourSeen(eye, {1, 0, -5}), blue));
    EXPECT_TRUE(errors->list.empty());
}

// A folder may hold, beside a picture or a model, a material script that declares a GPU program and shared
// parameters, which the renderer knows by their names alone. A picture item of such a folder loads again
// after it went (another exhibition, the same one reopened), and a model whose material that script defines
// imports twice (the script and the program's source come along), each time without declaring them twice.
TEST_F(ItemsGlTest, AFolderDeclaringGpuProgramsLoadsAgainAndImportsTwice)
{
    const fs::path poster = dir / "Show" / "Poster";
    fs::create_directories(poster);
    // The fixture's files are placed beside the picture in the item's folder, as an earlier save
    // would leave them.
    fs::copy(qem::test::fixturesDir() / "loaders" / "tinted-poster", poster);
    writeQuarters(poster / "poster.png", 16, 16);
    TiXmlDocument document;
    // One visible item whose file is the picture, relative to the exhibition folder.
    document.Parse(R"(<items><item name="Poster" hidden="false" file="Poster/poster.png" /></items>)");
    for (const char* round : {"first", "after it went"}) {
        SCOPED_TRACE(round);
        // The previous Items is destroyed before the next is built from the same XML, so the
        // second round loads the folder again after its declarations were seen once.
        items.reset();
        items = std::make_unique<Items>(document.RootElement(), &qem::test::GlOgre::instance().root(), sm,
                                        nullptr, exhibition(), nullptr);
        ASSERT_EQ(items->getItems().size(), 1u);
        EXPECT_FALSE(items->getItems()[0]->getEntities().empty());
    }

    const fs::path models = dir / "models";
    const std::string model =
        qem::test::writeBoxScene(models, "box", Ogre::ColourValue(0.9f, 0.5f, 0.1f), 1.0f, "Tint");
    fs::remove(models / "box.material"); // the script of the folder defines the box's material
    fs::copy(qem::test::fixturesDir() / "loaders" / "tinted-poster", models);
    // The same model is imported twice under two names. Each copy must bring the script and the
    // program source, and the second must not fail on names already declared.
    for (const char* name : {"Box", "Box copy"}) {
        SCOPED_TRACE(name);
        const Item* item = add(name, model);
        ASSERT_TRUE(item);
        EXPECT_TRUE(fs::exists(dir / "Show" / name / "tint.material"));
        EXPECT_TRUE(fs::exists(dir / "Show" / name / "tint.vert"));
        EXPECT_FALSE(item->getEntities().empty());
    }
    EXPECT_TRUE(errors->list.empty());
}

TEST_F(ItemsGlTest, ACorruptPictureIsReportedOnceAndMakesNoItem)
{
    // The file starts like a PNG but is cut short, so reading it fails.
    qem::test::writeFile(dir / "models" / "photo.png", "\x89PNG\r\n\x1a\n truncated");
    EXPECT_FALSE(add("Photo", (dir / "models" / "photo.png").string()));
    ASSERT_EQ(errors->list.size(), 1u);
    // A single report with the title "Error", whose text opens with the loading message and names
    // the file's path.
    EXPECT_EQ(errors->list.front().first, "Error");
    EXPECT_THAT(errors->list.front().second, ::testing::StartsWith("Error in loading the 3D model.\n"));
    EXPECT_THAT(errors->list.front().second, ::testing::HasSubstr((dir / "models" / "photo.png").string()));
    // A failed import leaves no folder and no item name behind.
    EXPECT_FALSE(fs::exists(dir / "Show" / "Photo"));
    EXPECT_THAT(items->getNames(), IsEmpty());
}

} // namespace
