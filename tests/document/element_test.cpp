// Scene elements and the environment, headless: the document form, import into folders of their own, loading
// by type with its failures, showing and hiding in the collision world, viewer mode, unloading, the
// environment's structure and the paths through it.

#include "CaseNames.h"
#include "ElementScene.h"
#include "TwoRoomsTest.h"
#include "VectorExpect.h"

#include "Connectivity.h"
#include "Element.h"
#include "Env.h"
#include "Process.h"

#include "MgrIntersectionTest.h"

#include <OgreEntity.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gmock/gmock.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using qem::test::collisionObjects;
using qem::test::parseElement;
using qem::test::readFile;
using qem::test::writeFile;
using qem::test::xmlShape;
using qem::test::xmlText;
using ::testing::ElementsAre;

namespace {

// Builds each Element from XML text under the scene's root node, with the inherited fixture's
// exhibition folder as its base.
class ElementTest : public qem::test::ElementTest
{
protected:
    /// The model "Vase/vase.scene" of the exhibition: a box 1 m a side.
    void SetUp() override
    {
        qem::test::ElementTest::SetUp();
        qem::test::writeBoxScene(dir / "Show" / "Vase", "vase", Ogre::ColourValue::Red);
    }

    std::unique_ptr<Element> read(const std::string& xml)
    {
        // A failure here is recorded but does not stop the method: the Element is still built,
        // from a null element if the text did not parse, which the constructor accepts as the
        // null-element test shows.
        std::unique_ptr<TiXmlElement> element = parseElement(xml);
        EXPECT_TRUE(element) << xml;
        return std::make_unique<Element>(element.get(), &qem::test::HeadlessOgre::instance().root(),
                                         sm->getRootSceneNode(), nullptr, exhibition());
    }
};

// One parse case: the XML and what reading it should give, `entities` being the number of entities
// loaded.
struct XmlCase
{
    const char* name;
    const char* xml;
    bool hidden;
    const char* file;
    std::size_t entities;
    Ogre::Vector3 position;
    Ogre::Vector3 scale;
    Ogre::Quaternion orientation;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const XmlCase& c, std::ostream* out)
{
    *out << c.name;
}

// The cases cover attribute and child order, a backslash separator kept as written, and a missing
// or loosely spelled hidden flag ("Yes" reads as true). They also cover a missing file, which
// loads no entity, and missing vectors.
const XmlCase kXmlCases[] = {
    {"complete",
     R"(<element name="Vase" hidden="true" file="Vase/vase.scene"><position x="1" y="2" z="3"/>
        <scale x="2" y="2" z="2"/><orientation w="0" x="0" y="1" z="0"/></element>)",
     true,
     "Vase/vase.scene",
     1,
     {1, 2, 3},
     {2, 2, 2},
     {0, 0, 1, 0}},
    {"children in any order",
     R"(<element name="Vase" hidden="false" file="Vase/vase.scene"><orientation w="1" x="0" y="0" z="0"/>
        <scale x="1" y="1" z="1"/><position x="0" y="0" z="-4"/></element>)",
     false,
     "Vase/vase.scene",
     1,
     {0, 0, -4},
     {1, 1, 1},
     Ogre::Quaternion::IDENTITY},
    {"windows separator",
     R"(<element name="Vase" hidden="false" file="Vase\vase.scene"><scale x="1" y="1" z="1"/></element>)",
     false,
     "Vase\\vase.scene",
     1,
     Ogre::Vector3::ZERO,
     {1, 1, 1},
     Ogre::Quaternion::IDENTITY},
    {"no hidden attribute",
     R"(<element name="Vase" file="Vase/vase.scene"><scale x="1" y="1" z="1"/></element>)",
     false,
     "Vase/vase.scene",
     1,
     Ogre::Vector3::ZERO,
     {1, 1, 1},
     Ogre::Quaternion::IDENTITY},
    {"hidden read by its first letters",
     R"(<element name="Vase" hidden="Yes" file="Vase/vase.scene"><scale x="1" y="1" z="1"/></element>)",
     true,
     "Vase/vase.scene",
     1,
     Ogre::Vector3::ZERO,
     {1, 1, 1},
     Ogre::Quaternion::IDENTITY},
    {"no file",
     R"(<element name="Vase" hidden="false"><position x="1" y="0" z="0"/></element>)",
     false,
     "",
     0,
     {1, 0, 0},
     Ogre::Vector3::ZERO,
     Ogre::Quaternion::IDENTITY},
    // Documents always carry the vectors; without them the node stands at the origin, unturned, at scale 0.
    {"no vectors", R"(<element name="Vase" hidden="false" file="Vase/vase.scene"/>)", false,
     "Vase/vase.scene", 1, Ogre::Vector3::ZERO, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY},
};

class ElementXmlTest : public ElementTest, public ::testing::WithParamInterface<XmlCase>
{
};

TEST_P(ElementXmlTest, ReadsTheElementAndWritesItBackInItsOrder)
{
    const XmlCase& c = GetParam();
    std::unique_ptr<Element> element = read(c.xml);

    EXPECT_EQ(element->getName(), "Vase");
    EXPECT_EQ(element->isHidden(), c.hidden);
    EXPECT_EQ(element->getFile(), c.file);
    ASSERT_TRUE(element->getNode());
    EXPECT_EQ(element->getNode()->getName(), "Vase");
    EXPECT_EQ(element->getEntities().size(), c.entities);
    qem::test::expectVectorNear(element->getPosition(), c.position, 1e-5f);
    qem::test::expectVectorNear(element->getScale(), c.scale, 1e-5f);
    EXPECT_TRUE(element->getOrientation().equals(c.orientation, Ogre::Radian(1e-4f)))
        << element->getOrientation();
    // reported() holds the (title, text) messages raised during the test; a readable model raises
    // none.
    EXPECT_TRUE(reported().empty());

    // Writing puts attributes and children in one fixed order, whatever order they were read in.
    // Hidden is written as the word true or false, so "Yes" comes back as "true".
    std::unique_ptr<TiXmlElement> written(element->toXml());
    EXPECT_THAT(xmlShape(*written),
                ElementsAre("element", "@name", "@hidden", "@file", "position", "scale", "orientation"));
    EXPECT_STREQ(written->Attribute("hidden"), c.hidden ? "true" : "false");
    // Destroys the first element before reading back, so the node name "Vase" is free again;
    // otherwise the second element's node would get a numbered name, as the unnamed-element test
    // shows.
    element.reset();
    std::unique_ptr<TiXmlElement> again(read(xmlText(*written))->toXml());
    // A second read and write yields the same text, so the written form is stable.
    EXPECT_EQ(xmlText(*again), xmlText(*written)) << "read back as written";
}

INSTANTIATE_TEST_SUITE_P(Cases, ElementXmlTest, ::testing::ValuesIn(kXmlCases), qem::test::CaseName());

TEST_F(ElementTest, NoElementGivesAnElementWithoutNodeOrModel)
{
    Element element(nullptr, &qem::test::HeadlessOgre::instance().root(), sm->getRootSceneNode(), nullptr,
                    exhibition());
    EXPECT_EQ(element.getName(), "");
    EXPECT_EQ(element.getFile(), "");
    EXPECT_FALSE(element.getNode());
    // With an empty file, the folder path is the base with a slash added.
    EXPECT_EQ(element.getFolderPath("/Exh/Show"), "/Exh/Show/");
}

TEST_F(ElementTest, AnElementWithoutANameStillGetsANodeOfItsOwn)
{
    std::unique_ptr<Element> first =
        read(R"(<element file="Vase/vase.scene"><scale x="1" y="1" z="1"/></element>)");
    std::unique_ptr<Element> second =
        read(R"(<element file="Vase/vase.scene"><scale x="1" y="1" z="1"/></element>)");
    EXPECT_EQ(first->getName(), "");
    // An empty name gives the node name "Element"; the next element finding it taken gets "Element
    // (0)", as named elements do.
    EXPECT_EQ(first->getNode()->getName(), "Element");
    EXPECT_EQ(second->getNode()->getName(), "Element (0)");
    EXPECT_EQ(second->getEntities().size(), 1u);
    // Destroying the first element leaves the second's entity in place, though both load the same
    // model file.
    first.reset();
    EXPECT_EQ(second->getEntities().size(), 1u);
    EXPECT_TRUE(reported().empty());
}

TEST_F(ElementTest, PathsAreTheBaseFolderAndTheFileOrItsFolderPart)
{
    std::unique_ptr<Element> element = read(R"(<element name="Vase" file="Vase\vase.scene"/>)");
    // The file's backslash becomes a slash, and a slash is put between base and file; a base
    // already ending in a slash gets no second one.
    EXPECT_EQ(element->getFilePath("/Exh/Show"), "/Exh/Show/Vase/vase.scene");
    EXPECT_EQ(element->getFolderPath("/Exh/Show/"), "/Exh/Show/Vase/");
}

TEST_F(ElementTest, HalfSizeIsHalfTheMergedLocalBoxesTimesTheNodesScale)
{
    std::unique_ptr<Element> element =
        read(R"(<element name="Vase" file="Vase/vase.scene"><scale x="1" y="2" z="3"/></element>)");
    // Half of the 1 m box is 0.5 on each axis; times the scale (1, 2, 3) that gives (0.5, 1, 1.5).
    qem::test::expectVectorNear(element->getHalfSize(), Ogre::Vector3(0.5f, 1.0f, 1.5f), 1e-5f);
}

TEST_F(ElementTest, ShowAndHideChangeTheCollisionWorldOnceEachWay)
{
    std::unique_ptr<Element> element =
        read(R"(<element name="Vase" file="Vase/vase.scene"><scale x="1" y="1" z="1"/></element>)");
    // Loading a shown element with one entity adds one collision object.
    ASSERT_EQ(collisionObjects(), 1);

    // Show and hide change the collision world only on a real change of state; repeated calls do
    // nothing.
    element->show();
    EXPECT_EQ(collisionObjects(), 1) << "showing a shown element adds nothing";
    element->hide();
    EXPECT_EQ(collisionObjects(), 0);
    EXPECT_TRUE(element->isHidden());
    element->hide();
    EXPECT_EQ(collisionObjects(), 0);
    element->show();
    element->show();
    EXPECT_EQ(collisionObjects(), 1);
    EXPECT_FALSE(element->isHidden());

    // Unloading takes the collision object and the scene node away.
    element->unload();
    EXPECT_EQ(collisionObjects(), 0);
    EXPECT_FALSE(sm->hasSceneNode("Vase"));
    element->unload(); // nothing more happens
}

TEST_F(ElementTest, AHiddenElementIsInTheCollisionWorldAfterLoading)
{
    std::unique_ptr<Element> element = read(
        R"(<element name="Vase" hidden="true" file="Vase/vase.scene"><scale x="1" y="1" z="1"/></element>)");
    EXPECT_EQ(collisionObjects(), 1);
    // Shown, it keeps one set of collision objects, so that hiding it again leaves it colliding nowhere.
    element->show();
    EXPECT_EQ(collisionObjects(), 1);
    element->hide();
    EXPECT_EQ(collisionObjects(), 0);
    element->show();
    EXPECT_EQ(collisionObjects(), 1);
}

TEST_F(ElementTest, VisibilityFollowsTheHiddenFlagOnlyInViewerMode)
{
    struct Case
    {
        bool viewer;
        const char* hidden;
        bool visible;
    };
    for (const Case& c : {Case{true, "true", false}, Case{true, "false", true}, Case{false, "true", true},
                          Case{false, "false", true}}) {
        SCOPED_TRACE(std::string(c.viewer ? "viewer" : "editor") + ", hidden " + c.hidden);
        // viewerMode is read while the element loads. It is set back to false right after, before
        // any assertion can end the case early, so later cases and tests start in editor mode.
        viewerMode = c.viewer;
        std::unique_ptr<Element> element =
            read(std::string(R"(<element name="Vase" hidden=")") + c.hidden +
                 R"(" file="Vase/vase.scene"><scale x="1" y="1" z="1"/></element>)");
        viewerMode = false;
        ASSERT_EQ(element->getEntities().size(), 1u);
        // Only viewer mode with hidden="true" makes the entity invisible; the editor shows hidden
        // elements.
        EXPECT_EQ(element->getEntities().front()->isVisible(), c.visible);
    }
}

TEST_F(ElementTest, HighlightShowsTheBoxesOfTheNodeAndEveryNodeBelow)
{
    std::unique_ptr<Element> element =
        read(R"(<element name="Vase" file="Vase/vase.scene"><scale x="1" y="1" z="1"/></element>)");
    // The first node under the element's node, one level down, must be highlighted too.
    Ogre::SceneNode* below = static_cast<Ogre::SceneNode*>(element->getNode()->getChild(0));
    // setHighlight is static and works on any node, turning bounding boxes on and off down the
    // whole subtree.
    Element::setHighlight(element->getNode(), true);
    EXPECT_TRUE(element->getNode()->getShowBoundingBox());
    EXPECT_TRUE(below->getShowBoundingBox());
    Element::setHighlight(element->getNode(), false);
    EXPECT_FALSE(below->getShowBoundingBox());
}

// Importing: folders of their own, numbered when taken; a model with the files it uses, a picture alone.
using ImportTest = qem::test::ElementTest;

TEST_F(ImportTest, ImportingOneNameTwiceGivesNumberedFoldersAndNodes)
{
    // The source folder also holds a text file and a picture the model does not use; neither is
    // copied.
    const fs::path models = dir / "models" / "vase";
    const std::string model = qem::test::writeBoxScene(models, "vase", Ogre::ColourValue::Red);
    writeFile(models / "textures" / "notes.txt", "nothing the model uses");
    writeFile(models / "photo.png", "a picture the model does not use");
    Ogre::Root* root = &qem::test::HeadlessOgre::instance().root();

    // This constructor imports: it copies the model into a new folder under the exhibition, named
    // after the element.
    Element first(root, sm->getRootSceneNode(), nullptr, "Vase", files(), model);
    Element second(root, sm->getRootSceneNode(), nullptr, "Vase", files(), model);

    EXPECT_EQ(first.getFile(), "Vase/vase.scene");
    // The second import finds folder "Vase" taken and gets "Vase_0", while its node gets the
    // suffix " (0)"; the element name itself stays "Vase".
    EXPECT_EQ(second.getFile(), "Vase_0/vase.scene");
    EXPECT_EQ(first.getName(), "Vase");
    EXPECT_EQ(second.getName(), "Vase");
    EXPECT_EQ(first.getNode()->getName(), "Vase");
    EXPECT_EQ(second.getNode()->getName(), "Vase (0)");
    // Only the scene, mesh and material reach the new folder.
    EXPECT_THAT(qem::test::folderNames(dir / "Show" / "Vase_0"),
                ::testing::ElementsAre("vase.material", "vase.mesh", "vase.scene"));
    EXPECT_EQ(first.getEntities().size(), 1u);
    EXPECT_EQ(second.getEntities().size(), 1u);
    // An imported element starts at the origin at unit scale, unlike one read without vectors,
    // which gets scale 0.
    qem::test::expectVectorNear(second.getPosition(), Ogre::Vector3::ZERO, 0);
    qem::test::expectVectorNear(second.getScale(), Ogre::Vector3::UNIT_SCALE, 0);
    EXPECT_EQ(collisionObjects(), 2);
    EXPECT_TRUE(reported().empty());
}

TEST_F(ImportTest, APictureIsCopiedAlone)
{
    const fs::path models = dir / "models";
    writeFile(models / "photo.png", "a picture");
    writeFile(models / "other.png", "another one, not copied");
    // Without a render system the picture cannot show; its copy is what counts here.
    Element picture(&qem::test::HeadlessOgre::instance().root(), sm->getRootSceneNode(), nullptr, "Photo",
                    files(), (models / "photo.png").string());
    // A picture is copied on its own into a folder named after the element; the other picture
    // beside it stays behind.
    EXPECT_EQ(picture.getFile(), "Photo/photo.png");
    std::vector<std::string> copied;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir / "Show" / "Photo"))
        copied.push_back(entry.path().filename().string());
    EXPECT_THAT(copied, ElementsAre("photo.png"));
}

TEST_F(ImportTest, RemovingFilesDeletesTheElementsOwnFolderOnly)
{
    const std::string model =
        qem::test::writeBoxScene(dir / "models" / "vase", "vase", Ogre::ColourValue::Red);
    Element element(&qem::test::HeadlessOgre::instance().root(), sm->getRootSceneNode(), nullptr, "Vase",
                    files(), model);
    writeFile(dir / "Show" / "keep.txt", "the exhibition's own");
    // removeFiles also unloads: the node and the collision object go along with the folder.
    element.removeFiles(files());
    EXPECT_FALSE(fs::exists(dir / "Show" / "Vase"));
    EXPECT_TRUE(fs::exists(dir / "Show" / "keep.txt"));
    EXPECT_TRUE(fs::exists(model)) << "the model it came from";
    EXPECT_FALSE(element.getNode());
    EXPECT_EQ(collisionObjects(), 0);
}

// Models that cannot be loaded: one report, and the element goes on with its file and its transform.
class BrokenModelTest : public ElementTest, public ::testing::WithParamInterface<qem::test::BrokenModel>
{
};

// A model that is absent (content null) or unreadable gives exactly one "Error" report that names
// its full path in quotes; the words "is not there" appear only when the file is absent.
TEST_P(BrokenModelTest, IsReportedOnceAndTheElementKeepsItsFileAndTransform)
{
    // With no content, the file is not written at all.
    if (GetParam().content)
        writeFile(dir / "Show" / "Broken" / GetParam().file, GetParam().content);
    std::unique_ptr<Element> element =
        read(std::string(R"(<element name="Broken" hidden="false" file="Broken/)") + GetParam().file +
             R"("><position x="1" y="2" z="3"/><scale x="2" y="2" z="2"/></element>)");
    // The author reads which file it was, and a missing one is told as missing.
    const std::string named = "\"" + (fs::path(exhibition()) / "Broken" / GetParam().file).string() + "\"";
    EXPECT_THAT(reported(),
                ElementsAre(::testing::Pair(
                    "Error", ::testing::AllOf(::testing::StartsWith("Error in loading the 3D model.\n"),
                                              ::testing::HasSubstr(named)))));
    EXPECT_EQ(GetParam().content == nullptr,
              reported()[0].second.find(named + " is not there.") != std::string::npos);
    EXPECT_TRUE(element->modelFailed());
    EXPECT_EQ(element->getFile(), std::string("Broken/") + GetParam().file);
    qem::test::expectVectorNear(element->getPosition(), Ogre::Vector3(1, 2, 3), 0);
    qem::test::expectVectorNear(element->getScale(), Ogre::Vector3(2, 2, 2), 0);
    // Nothing from the failed model stays, neither entities nor child nodes, yet the element
    // writes its file back unchanged.
    EXPECT_TRUE(element->getEntities().empty());
    EXPECT_EQ(element->getNode()->numChildren(), 0u) << "nothing half-loaded";
    std::unique_ptr<TiXmlElement> written(element->toXml());
    EXPECT_STREQ(written->Attribute("file"), (std::string("Broken/") + GetParam().file).c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenModelTest, ::testing::ValuesIn(qem::test::kBrokenModels),
                         qem::test::CaseName());

TEST_F(ElementTest, AFileOfATypeThatIsNotLoadedLeavesTheNodeEmptyWithoutAReport)
{
    // Each type gets a fresh element, destroyed at the end of its turn, so the name "Vase" is free
    // for the next one.
    for (const char* file : {"Vase/vase.wrl", "Vase/vase.x3d", "Vase/show.qem", "Vase/vase.obj"}) {
        std::unique_ptr<Element> element = read(std::string(R"(<element name="Vase" file=")") + file +
                                                R"("><scale x="1" y="1" z="1"/></element>)");
        EXPECT_EQ(element->getNode()->numChildren(), 0u) << file;
    }
    EXPECT_TRUE(reported().empty());
}

// The environment and its structure.
class EnvTest : public qem::test::ElementTest
{
protected:
    void SetUp() override
    {
        qem::test::ElementTest::SetUp();
        // The two rooms as a model of the exhibition's "Environment" folder.
        Ogre::SceneNode* rooms = qem::test::buildTwoRooms(sm);
        const fs::path folder = dir / "Show" / "Environment";
        fs::create_directories(folder);
        Ogre::MeshSerializer().exportMesh(
            static_cast<Ogre::Entity*>(rooms->getAttachedObject(0))->getMesh().get(),
            (folder / "rooms.mesh").string());
        // The scene's own rooms are destroyed once the mesh is saved, so the only rooms in the
        // scene are those the environment loads from the folder.
        sm->destroyEntity(static_cast<Ogre::Entity*>(rooms->getAttachedObject(0)));
        sm->destroySceneNode(rooms);
        writeFile(folder / "rooms.scene", R"(<scene formatVersion="1.1"><nodes><node name="Rooms">
            <entity name="Rooms" meshFile="rooms.mesh"/></node></nodes></scene>)");
        // The import test below relies on the structure file that this copy puts beside the model.
        qem::test::copyTwoRooms(folder);
    }

    /// The environment element of a document with the two-room structure marked `defined`.
    std::unique_ptr<Env> readWithStructure(const char* defined,
                                           const std::string& file = "Environment/rooms.scene")
    {
        // The fixture's structure becomes the environment's connectivity child: its root is
        // renamed, and structureDefined is set only when `defined` is given.
        const std::string structure = readFile(qem::test::twoRoomsFixture() / "structure.xml");
        std::unique_ptr<TiXmlElement> connectivity = parseElement(structure);
        connectivity->SetValue("connectivity");
        if (defined)
            connectivity->SetAttribute("structureDefined", defined);
        std::unique_ptr<TiXmlElement> element = parseElement(
            R"(<environment name="Environment" hidden="false" file="">
               <scale x="1" y="1" z="1"/></environment>)");
        // The file attribute is set after parsing, so callers can point the model elsewhere, as
        // through "..".
        element->SetAttribute("file", file);
        element->InsertEndChild(*connectivity);
        return std::make_unique<Env>(sm, &qem::test::HeadlessOgre::instance().root(), nullptr, exhibition(),
                                     element.get());
    }

    const Ogre::Vector3 avatar{0.3f, 1.7f, 0.4f};
    /// Where a visitor enters: eye high in room A.
    const Ogre::Vector3 entry{1, 1.7f, 2};
};

struct DefinedCase
{
    const char* name;
    const char* attribute;
    bool defined;
};

void PrintTo(const DefinedCase& c, std::ostream* out)
{
    *out << c.name;
}

// A missing structureDefined attribute reads as automatic, like "false".
const DefinedCase kDefinedCases[] = {
    {"defined", "true", true},
    {"automatic", "false", false},
    {"no attribute", nullptr, false},
};

class StructureUpdateTest : public EnvTest, public ::testing::WithParamInterface<DefinedCase>
{
};

TEST_P(StructureUpdateTest, ADefinedStructureIsRebuiltAndAnAutomaticOneReplacedWithItsImages)
{
    const DefinedCase& c = GetParam();
    std::unique_ptr<Env> env = readWithStructure(c.attribute);
    ASSERT_TRUE(env->getStructure());
    EXPECT_EQ(env->structureDefined, c.defined);
    EXPECT_FALSE(env->structureOutdated);
    EXPECT_EQ(env->getEnvironmentFolder(), (dir / "Show" / "Environment").string() + "/");
    const Connectivity* before = env->getStructure();

    env->updateStructure(files(), avatar, entry);
    EXPECT_EQ(env->getStructure(), before) << "nothing happens while the structure is up to date";

    // Marking the structure outdated makes the next update rebuild it; structureShown is set to
    // check that the rebuild keeps it shown.
    env->structureOutdated = true;
    env->structureShown = true;
    env->updateStructure(files(), avatar, entry);
    EXPECT_FALSE(env->structureOutdated);
    EXPECT_TRUE(env->structureShown);
    // Room A's image belongs only to the two-room structure. A defined structure is rebuilt in
    // place and its images computed. An automatic one is replaced by the single Environment cell,
    // and the room images are deleted.
    const bool roomImages = fs::exists(dir / "Show" / "Environment" / "Room A.bmp");
    if (c.defined) {
        EXPECT_EQ(env->getStructure(), before) << "rebuilt, not replaced";
        EXPECT_EQ(env->getStructure()->getCellCount(), 2u);
        EXPECT_TRUE(roomImages);
    } else {
        ASSERT_EQ(env->getStructure()->getCellCount(), 1u) << "the automatic structure";
        EXPECT_EQ(env->getStructure()->getCell(0)->getName(), "Environment");
        EXPECT_FALSE(roomImages) << "the replaced structure's images are gone";
    }

    std::unique_ptr<TiXmlElement> written(env->toXml());
    // The environment's form is an element's form with the connectivity child after orientation;
    // structureDefined is written as true or false even when it was absent.
    EXPECT_THAT(xmlShape(*written), ElementsAre("environment", "@name", "@hidden", "@file", "position",
                                                "scale", "orientation", "connectivity"));
    EXPECT_STREQ(written->FirstChildElement("connectivity")->Attribute("structureDefined"),
                 c.defined ? "true" : "false");
    env.reset();
    // Destroying the environment leaves the image files in the folder; which image that is depends
    // on the kind of structure kept.
    EXPECT_TRUE(fs::exists(dir / "Show" / "Environment" / (c.defined ? "Room B.bmp" : "Environment.bmp")))
        << "destroying the environment keeps its images";
}

INSTANTIATE_TEST_SUITE_P(Cases, StructureUpdateTest, ::testing::ValuesIn(kDefinedCases),
                         qem::test::CaseName());

TEST_F(EnvTest, AModelNamedOutsideTheExhibitionLeavesTheImagesThereAlone)
{
    // The document reaches the model through "..": the model loads from there, but the structure's images,
    // which are written and deleted, stay in the exhibition's "Environment" folder.
    const fs::path elsewhere = dir / "Elsewhere";
    // A full copy of the environment folder outside the exhibition, its images overwritten with
    // marked contents so that any write or delete shows.
    fs::copy(dir / "Show" / "Environment", elsewhere, fs::copy_options::recursive);
    for (const char* image : {"Room A.bmp", "Room A.png", "Room B.bmp", "Room B.png"})
        writeFile(elsewhere / image, "mine");

    std::unique_ptr<Env> env = readWithStructure("false", "../Elsewhere/rooms.scene");
    ASSERT_TRUE(env->getStructure());
    EXPECT_FALSE(env->getEntities().empty());
    // The environment folder stays the exhibition's own, not the model's folder reached through
    // "..".
    EXPECT_EQ(env->getEnvironmentFolder(), (dir / "Show" / "Environment").string() + "/");
    env->structureOutdated = true;
    env->updateStructure(files(), avatar, entry);
    ASSERT_TRUE(env->getStructure());

    // After the structure is replaced, every image in the other folder still holds its marked
    // content.
    for (const char* image : {"Room A.bmp", "Room A.png", "Room B.bmp", "Room B.png"})
        EXPECT_EQ(readFile(elsewhere / image), "mine") << image;
}

TEST_F(EnvTest, WithoutAStructureTheFormHasNoConnectivityAndTheFirstRequestMakesOne)
{
    std::unique_ptr<TiXmlElement> element =
        parseElement(R"(<environment name="Environment" hidden="false" file="Environment/rooms.scene">
                 <scale x="1" y="1" z="1"/></environment>)");
    Env env(sm, &qem::test::HeadlessOgre::instance().root(), nullptr, exhibition(), element.get());
    // A document with no connectivity child gives no structure and writes none back.
    EXPECT_FALSE(env.getStructure());
    std::unique_ptr<TiXmlElement> written(env.toXml());
    EXPECT_FALSE(written->FirstChildElement("connectivity"));

    // getConnectivity builds the automatic one-cell structure on the first call and returns the
    // same pointer afterwards.
    Connectivity* structure = env.getConnectivity(files(), avatar, entry);
    ASSERT_TRUE(structure);
    EXPECT_EQ(structure->getCellCount(), 1u);
    EXPECT_EQ(env.getConnectivity(files(), avatar, entry), structure);
}

TEST_F(EnvTest, AnImportedEnvironmentTakesTheStructureFileThatCameAlong)
{
    const fs::path model = dir / "Show" / "Environment";
    const fs::path source = dir / "source";
    fs::rename(model, source);
    // Importing from a folder named "source" still files the model under "Environment", the
    // element's name. The structure file beside the model is taken as a defined structure, marked
    // outdated.
    Env env(sm, &qem::test::HeadlessOgre::instance().root(), nullptr, files(),
            (source / "rooms.scene").string());
    EXPECT_EQ(env.getFile(), "Environment/rooms.scene");
    EXPECT_EQ(env.getNode()->getName(), "Environment");
    EXPECT_TRUE(env.structureOutdated);
    EXPECT_TRUE(env.structureDefined);
    ASSERT_TRUE(env.getStructure());
    EXPECT_EQ(env.getStructure()->getCellCount(), 2u);
}

TEST_F(EnvTest, PathsAreStraightUnderTwoMetresWhereNothingStandsBetweenAndRoutedOtherwise)
{
    std::unique_ptr<Env> env = readWithStructure("true");
    // 1.9 m apart with nothing between them: straight.
    const Ogre::Vector3 a(1, 1.7f, 1), b(1, 1.7f, 2.9f);
    std::unique_ptr<Polyline> near = qem::findPath(*env, a, b);
    // The straight path is just the two end points, unchanged.
    ASSERT_EQ(near->getPointCount(), 2u);
    qem::test::expectVectorNear(near->getPoint(0), a, 0);
    qem::test::expectVectorNear(near->getPoint(1), b, 0);

    // 1.9 m apart with the pillar between them: around it.
    const Ogre::Vector3 west(2.5f, 1.7f, 2), east(2.5f + 1.9f, 1.7f, 2);
    std::unique_ptr<Polyline> around = qem::findPath(*env, west, east);
    ASSERT_TRUE(around);
    ASSERT_GT(around->getPointCount(), 2u);
    EXPECT_EQ(around->getPoint(0), west);
    EXPECT_EQ(around->getPoint(around->getPointCount() - 1), east);
    // No point of the path falls inside the pillar's footprint, x 3 to 3.5 and z 1 to 3.
    for (const Ogre::Vector3& point : around->getPoints())
        EXPECT_FALSE(point.x > 3 && point.x < 3.5f && point.z > 1 && point.z < 3) << point;

    const Ogre::Vector3 start(1, 1.7f, 2), goal(11, 1.7f, 2);
    std::unique_ptr<Polyline> route = qem::findPath(*env, start, goal);
    ASSERT_TRUE(route);
    EXPECT_GT(route->getPointCount(), 2u);
    qem::test::expectVectorNear(route->getPoint(0), start, 1e-4f);
    qem::test::expectVectorNear(route->getPoint(route->getPointCount() - 1), goal, 1e-4f);
    // The route from room A to room B must pass the connection's midpoint in the doorway, within 1
    // mm.
    bool throughTheDoor = false;
    for (const Ogre::Vector3& point : route->getPoints())
        throughTheDoor |= point.positionEquals(qem::test::doorway, 1e-3f);
    EXPECT_TRUE(throughTheDoor);
}

// Without a structure a path is the straight way where the visitor's body passes it, and there is none
// where something stands in it: the visitor is never led through it.
TEST_F(EnvTest, WithoutAStructureAPathIsStraightWhereNothingStandsInIt)
{
    std::unique_ptr<TiXmlElement> element =
        parseElement(R"(<environment name="Environment" file="Environment/rooms.scene"/>)");
    Env env(sm, &qem::test::HeadlessOgre::instance().root(), nullptr, exhibition(), element.get());
    // A crate 1 m wide in the way.
    MgrIntersectionTest::Add(addCube("crate", {3, 0.5f, 2}, Ogre::Vector3(0.01f)));
    // 2 m apart with nothing between them: straight even without a structure.
    EXPECT_EQ(qem::findPath(env, {1, 1.7f, 1}, {1, 1.7f, 3})->getPointCount(), 2u);
    std::string why;
    // 4 m through the crate gives no path at all, and the reason passed back through `why`
    // mentions the straight way.
    EXPECT_EQ(qem::findPath(env, {1, 1.7f, 2}, {5, 1.7f, 2}, &why), nullptr) << "through the crate";
    EXPECT_NE(why.find("straight"), std::string::npos) << why;
}

} // namespace
