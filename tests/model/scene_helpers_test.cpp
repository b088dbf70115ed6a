/*
 * Tests the scene helpers: sorting model files by extension, writing and reading Ogre vectors and
 * quaternions as TinyXML attributes, naming scene nodes, and boxing the entities below a node. The
 * XML readers are checked against missing, unreadable and out-of-range values, which fall back to
 * zero or the identity. They are also checked for keeping the decimal point under a comma-decimal
 * locale. The node tests run on the HeadlessOgreTest fixture, whose scene manager sm and addCube
 * build each scene.
 */
#include "HeadlessOgre.h"
#include "ItalianLocale.h"
#include "SceneHelpers.h"
#include "XmlText.h"

#include <OgreEntity.h>
#include <OgreManualObject.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

using qem::test::HeadlessOgreTest;
using qem::test::parseElement;

namespace {

// Flattens an element to its name followed by name=value pairs in attribute order, so the tests
// check the order in which values are written (x, y, z; w, x, y, z) as well as their text.
std::string attributes(const TiXmlElement& element)
{
    std::string text = element.ValueStr();
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        text += std::string(" ") + a->Name() + "=" + a->Value();
    return text;
}

void expectBox(const Ogre::AxisAlignedBox& box, const Ogre::Vector3& min, const Ogre::Vector3& max)
{
    // Asserting finiteness first stops a null or infinite box before its corners are compared.
    ASSERT_TRUE(box.isFinite());
    EXPECT_TRUE(box.getMinimum().positionEquals(min, 1e-3f)) << box.getMinimum();
    EXPECT_TRUE(box.getMaximum().positionEquals(max, 1e-3f)) << box.getMaximum();
}

} // namespace

TEST(SceneHelpersTest, ModelTypeComesFromTheExtensionInAnyCase)
{
    struct Case
    {
        const char* path;
        int type;
    };
    // Case does not matter, and only the last extension counts, so vase.osm.bak gives 8. A dot
    // inside a folder name does not count either. 8 is also what an unknown extension, no
    // extension, a trailing dot or an empty path gives.
    const std::vector<Case> cases = {
        {"Model.OSM", 0},
        {"/exhibitions/Show/Environment/hall.osm", 0},
        {"a.WRZ", 1},
        {"scene.wrl", 1},
        {"scene.X3D", 2},
        {"Vase/vase.scene", 3},
        {"Show.qem", 5},
        {"photo.JPG", 6},
        {"photo.png", 6},
        {"statue.Dae", 7},
        {"statue.ZAE", 7},
        {"archive.tar.gz", 8},
        {"vase.osm.bak", 8},
        {"README", 8},
        {"models.v2/README", 8}, // a dot in a folder name is no extension
        {"C:\\Models\\Vase\\vase.scene", 3},
        {"vase.", 8},
        {"", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(modelTypeOf(c.path), c.type);
    }
}

TEST(SceneHelpersTest, WritesVectorsAndQuaternionsWithSixSignificantDigits)
{
    std::unique_ptr<TiXmlElement> vector(vectorToXml("position", {1, 0.5f, 1234567}));
    // Values print like printf's %g with six significant digits, so 1234567 becomes 1.23457e+06
    // and the float 0.1f prints as 0.1.
    EXPECT_EQ(attributes(*vector), "position x=1 y=0.5 z=1.23457e+06");
    std::unique_ptr<TiXmlElement> quaternion(quaternionToXml("orientation", {0.5f, -0.25f, 1e-5f, 123456}));
    EXPECT_EQ(attributes(*quaternion), "orientation w=0.5 x=-0.25 y=1e-05 z=123456");
    std::unique_ptr<TiXmlElement> small(vectorToXml("scale", {0.1f, 3.14159265f, -1e7f}));
    EXPECT_EQ(attributes(*small), "scale x=0.1 y=3.14159 z=-1e+07");
}

TEST(SceneHelpersTest, ReadsVectorsWithUnreadableOrMissingValues)
{
    struct Case
    {
        const char* xml;
        Ogre::Vector3 expected;
    };
    // A missing attribute zeroes the whole vector, while an unreadable or non-finite one zeroes
    // only its own component. Attribute order does not matter and a leading blank is skipped. The
    // written form 1.23457e+06 reads back as 1234570, so a round trip keeps only six digits.
    const std::vector<Case> cases = {
        {R"(<v x="1" y="-2.5" z="3"/>)", {1, -2.5f, 3}},
        {R"(<v z="3" y="2" x="1"/>)", {1, 2, 3}},
        {R"(<v x="1.23457e+06" y="1E-3" z=" 4"/>)", {1234570, 0.001f, 4}},
        {R"(<v x="wide" y="2" z="3"/>)", {0, 2, 3}},
        {R"(<v x="" y="2" z="3"/>)", {0, 2, 3}},
        {R"(<v x="1" y="2"/>)", Ogre::Vector3::ZERO},
        {R"(<v/>)", Ogre::Vector3::ZERO},
        // Numbers no float holds read as text that is no number does.
        {R"(<v x="nan" y="2" z="3"/>)", {0, 2, 3}},
        {R"(<v x="1" y="inf" z="-inf"/>)", {1, 0, 0}},
        {R"(<v x="1e39" y="-1e39" z="3"/>)", {0, 0, 3}},
        {R"(<v x="1e38" y="2" z="3"/>)", {1e38f, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const auto element = parseElement(c.xml);
        ASSERT_NE(element, nullptr);
        EXPECT_TRUE(vectorFromXml(element.get()).positionEquals(c.expected, 1e-4f));
    }
    // A null element reads as the zero vector.
    EXPECT_EQ(vectorFromXml(nullptr), Ogre::Vector3::ZERO);
}

TEST(SceneHelpersTest, ReadsQuaternionsWithUnreadableOrMissingValues)
{
    struct Case
    {
        const char* xml;
        Ogre::Quaternion expected;
    };
    // As with vectors, a missing component gives the default, here the identity, and an unreadable
    // one reads as 0, so w="one" gives (0, 1, 0, 0). A turn whose components are all zero, tiny,
    // huge or not finite falls back to the identity as a whole.
    const std::vector<Case> cases = {
        {R"(<q w="0.5" x="0.5" y="-0.5" z="0.5"/>)", {0.5f, 0.5f, -0.5f, 0.5f}},
        {R"(<q w="one" x="1" y="0" z="0"/>)", {0, 1, 0, 0}},
        {R"(<q x="1" y="0" z="0"/>)", Ogre::Quaternion::IDENTITY},
        // A quaternion that turns nothing, or holds a number no float holds, is no turn.
        {R"(<q w="0" x="0" y="0" z="0"/>)", Ogre::Quaternion::IDENTITY},
        {R"(<q w="zero" x="" y="0" z="0"/>)", Ogre::Quaternion::IDENTITY},
        {R"(<q w="1e-30" x="0" y="0" z="1e-30"/>)", Ogre::Quaternion::IDENTITY},
        {R"(<q w="1e30" x="1e30" y="0" z="0"/>)", Ogre::Quaternion::IDENTITY},
        {R"(<q w="nan" x="0" y="1" z="0"/>)", Ogre::Quaternion::IDENTITY},
        {R"(<q w="0" x="inf" y="0" z="0"/>)", Ogre::Quaternion::IDENTITY},
        {R"(<q w="0" x="1e39" y="1" z="0"/>)", Ogre::Quaternion::IDENTITY},
        // Turns are kept as written, even when not of unit length.
        {R"(<q w="0" x="0" y="2" z="0"/>)", {0, 0, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const auto element = parseElement(c.xml);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(quaternionFromXml(element.get()), c.expected);
    }
    // A null element reads as the identity.
    EXPECT_EQ(quaternionFromXml(nullptr), Ogre::Quaternion::IDENTITY);
}

TEST(SceneHelpersTest, NumbersKeepThePointUnderAnItalianInterface)
{
    // ItalianLocale tries the it_IT.UTF-8 locale, which writes decimals with a comma; the test is
    // skipped where that locale is missing.
    qem::test::ItalianLocale italian;
    if (!italian.active())
        GTEST_SKIP() << "the it_IT.UTF-8 locale is not installed";

    std::unique_ptr<TiXmlElement> vector(vectorToXml("position", {2.5f, -0.125f, 1234567}));
    EXPECT_EQ(attributes(*vector), "position x=2.5 y=-0.125 z=1.23457e+06");
    // Reading back gives z = 1234570, the six-digit written value, not 1234567.
    EXPECT_EQ(vectorFromXml(vector.get()), Ogre::Vector3(2.5f, -0.125f, 1234570));
}

TEST(SceneHelpersTest, NumberedNamesCountFromZero)
{
    EXPECT_EQ(numberedName("Hall", 0), "Hall (0)");
    EXPECT_EQ(numberedName("Main hall", 12), "Main hall (12)");
}

class SceneNodeHelpersTest : public HeadlessOgreTest
{
};

TEST_F(SceneNodeHelpersTest, UniqueNodeNameTakesTheFirstFreeNumber)
{
    // A free name is used as given even while "Hall (0)" exists. Once "Hall" is taken, the first
    // free number is used, so adding "Hall (2)" still leaves "Hall (1)" as the answer.
    EXPECT_EQ(uniqueNodeName("Hall", sm), "Hall");
    sm->getRootSceneNode()->createChildSceneNode("Hall (0)");
    EXPECT_EQ(uniqueNodeName("Hall", sm), "Hall");
    sm->getRootSceneNode()->createChildSceneNode("Hall");
    EXPECT_EQ(uniqueNodeName("Hall", sm), "Hall (1)");
    sm->getRootSceneNode()->createChildSceneNode("Hall (2)");
    EXPECT_EQ(uniqueNodeName("Hall", sm), "Hall (1)");
}

TEST_F(SceneNodeHelpersTest, NodeBoxMergesTheVisibleEntitiesBelowTheNode)
{
    Ogre::SceneNode* item = sm->getRootSceneNode()->createChildSceneNode("Item", Ogre::Vector3(1000, 0, 0));
    // A node with nothing attached, and a null node, both give a null box.
    EXPECT_TRUE(getNodeBoundingBox(item).isNull());
    EXPECT_TRUE(getNodeBoundingBox(nullptr).isNull());

    // Ogre's prefab cube is 100 units on a side and centred on its node, so this body spans 950 to
    // 1050 in x and -50 to 50 in y and z.
    item->attachObject(sm->createEntity("body", Ogre::SceneManager::PT_CUBE));
    Ogre::SceneNode* part = item->createChildSceneNode("Part", Ogre::Vector3(0, 200, 0));
    part->setScale(2, 2, 2);
    part->attachObject(sm->createEntity("top", Ogre::SceneManager::PT_CUBE));
    // Neither a hidden entity nor an object of another kind counts.
    Ogre::SceneNode* extra = part->createChildSceneNode("Extra", Ogre::Vector3(0, 5000, 0));
    Ogre::Entity* hidden = sm->createEntity("hidden", Ogre::SceneManager::PT_CUBE);
    hidden->setVisible(false);
    extra->attachObject(hidden);
    Ogre::ManualObject* line = sm->createManualObject("line");
    line->begin("BaseWhite", Ogre::RenderOperation::OT_LINE_LIST);
    line->position(0, 0, 0);
    line->position(0, -9000, 0);
    line->end();
    extra->attachObject(line);
    // An entity beside the item, not below it.
    addCube("elsewhere", {-5000, 0, 0});

    // The part sits at height 200 with scale 2, so its cube spans 900 to 1100 in x, 100 to 300 in
    // y and -100 to 100 in z. The union with the body gives this box, leaving out the hidden cube,
    // the line and the cube at x = -5000.
    expectBox(getNodeBoundingBox(item), {900, -50, -100}, {1100, 300, 100});
    expectBox(getNodeBoundingBox(part), {900, 100, -100}, {1100, 300, 100});

    // The box follows a node moved since the scene was last brought up to date.
    item->setPosition(0, 0, 0);
    // Moving the item 1000 units toward the origin shifts the part's box by the same amount, from
    // 900..1100 to -100..100 in x.
    expectBox(getNodeBoundingBox(part), {-100, 100, -100}, {100, 300, 100});
}
