// Written scenes and the prototype files, read by an independent VRML97 and X3D reader ("tovrmlx3d", from
// the view3dscene package that scripts/setup.sh installs). The reader reports every problem on its standard
// error (its exit code is 0 either way), so a clean read is an empty standard error. It also loads the
// external prototypes and inlined scenes a file names, and checks their fields against the declarations.

#include "ExportScene.h"
#include "NodeWriters.h"
#include "VrmlString.h"

#include <OgreCamera.h>
#include <OgreLight.h>
#include <OgrePass.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace qem::test {
namespace {

namespace fs = std::filesystem;

// The templates beside the test binary. The prototype files are copied from here, so the reader
// checks the files the program ships.
const fs::path kTemplates = binFolder() / "media" / "templates";

std::string vrmlDocument(const std::string& nodes)
{
    // Golden fixture scenes hold only nodes. This header turns them into a whole VRML97 file the
    // reader accepts.
    return "#VRML V2.0 utf8\n\n" + nodes;
}

std::string x3dDocument(const std::string& scene)
{
    // Wraps scene content in an X3D root with the Full profile, version 3.0, so any node may
    // appear inside.
    return "<X3D profile=\"Full\" version=\"3.0\">\n<Scene>\n" + scene + "</Scene>\n</X3D>\n";
}

class IndependentReaderTest : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // A missing reader fails each test, with the way to install it, rather than letting the
        // test pass unread.
        if (!haveReader())
            GTEST_FAIL() << "tovrmlx3d is not installed: run scripts/setup.sh (package view3dscene)";
    }

    /// A node `name` with a box of two textures, an unnamed node with a spot light and a node with a camera.
    Ogre::SceneNode* furnished(const std::string& name, const std::string& picture)
    {
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(name);
        // The position (1, 0, -2) matches the item position written for "Vase" in the exhibition
        // texts below.
        node->setPosition(1, 0, -2);
        Ogre::MaterialPtr material = makeMaterial(name + " material");
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        // Two texture units show the same picture. The first is scaled; the second uses texture
        // coordinate set 1. The writers must therefore emit a multi-texture and a second
        // coordinate set, which the mesh's two texCoords lists supply.
        pass->createTextureUnitState(picture)->setTextureScale(2, 2);
        pass->createTextureUnitState(picture, 1);
        SubMeshSpec spec;
        spec.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        spec.texCoords = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
        // Two triangles cover the quad of the four positions.
        spec.indices = {0, 1, 2, 0, 2, 3};
        spec.material = material->getName();
        addEntity(node, name + " box", makeMesh(name + ".mesh", {spec}));
        Ogre::Light* lamp = sm->createLight(name + " lamp");
        lamp->setType(Ogre::Light::LT_SPOTLIGHT);
        // The lamp hangs on a child node created without a name, so Ogre chooses the name the
        // writers meet.
        node->createChildSceneNode()->attachObject(lamp);
        node->createChildSceneNode(name + " view")->attachObject(sm->createCamera(name + " camera"));
        return node;
    }

    // Every problem goes to the reader's standard error while its exit code stays 0. An empty
    // string therefore means a clean read; the file's path is printed on failure.
    void expectReadCleanly(const fs::path& file) { EXPECT_EQ(readerErrors(file), "") << file; }

    void expectUrlsNameCopies(const std::string& text)
    {
        // Each url in a written text is taken relative to the destination and must name a regular
        // file copied there.
        for (const std::string& url : urlsIn(text))
            EXPECT_TRUE(fs::is_regular_file(destination / url)) << url;
    }
};

TEST_F(IndependentReaderTest, ReadsEveryGoldenScene)
{
    int read = 0;
    for (const auto& entry : fs::directory_iterator(fixturesDir() / "export")) {
        // Each subfolder of fixtures/export holding a scene.wrl is a golden case and is read in
        // both formats.
        if (!fs::is_regular_file(entry.path() / "scene.wrl"))
            continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // Each case gets files of its own name, so one case cannot overwrite another's before it
        // is read.
        const fs::path wrl = destination / (name + ".wrl"), x3d = destination / (name + ".x3d");
        ASSERT_TRUE(writeFile(wrl, vrmlDocument(readFile(entry.path() / "scene.wrl"))));
        ASSERT_TRUE(writeFile(x3d, x3dDocument(readFile(entry.path() / "scene.x3d"))));
        expectReadCleanly(wrl);
        expectReadCleanly(x3d);
        ++read;
    }
    // More than ten cases must be read, so an emptied or moved fixture folder cannot pass by
    // reading nothing.
    EXPECT_GT(read, 10);
}

// A published scene as the publishing writes it: the environment in a file of its own, and the exhibition
// file declaring the five prototypes of the prototype file and using each of them.
TEST_F(IndependentReaderTest, ReadsAPublishedVrmlSceneWithItsPrototypes)
{
    writeSourcePicture("wood.png");
    Ogre::SceneNode* hall = furnished("Main Hall", "wood.png");
    Ogre::SceneNode* vase = furnished("Vase", "wood.png");
    // The EXTERNPROTO urls name protoQEM.wrl beside the exhibition. The reader loads that file and
    // checks the declared fields against it, so the shipped copy must sit there.
    fs::copy_file(kTemplates / "protoQEM.wrl", destination / "protoQEM.wrl");

    const std::string environment = vrmlTransform(*hall, *textures);
    // The environment lives in a file of its own, pulled in by the Inline whose url vrmlString
    // quotes.
    ASSERT_TRUE(writeFile(destination / "Main Hall.wrl", vrmlDocument(environment)));
    const std::string item = vrmlTransform(*vase, *textures);
    // The text follows the published layout: five EXTERNPROTO declarations, then the Inline, then
    // one Tours node holding a one-stop tour and the Vase item. The route from the item's event to
    // tours comes last, followed by the closing "\n\r\n".
    const std::string exhibition =
        "#VRML V2.0 utf8\n\n"
        "EXTERNPROTO Item [\nfield SFString name\nfield MFNode item\nfield SFVec3f position\n"
        "field SFBool visible\neventOut MFString event\n] \"protoQEM.wrl#Item\"\n\n"
        "EXTERNPROTO Behavior [\nfield MFString condition\nfield MFString action\n] "
        "\"protoQEM.wrl#Behavior\"\n\n"
        "EXTERNPROTO Stop [\nfield SFString name\nfield SFVec3f position\nfield SFRotation orientation\n"
        "field SFString description\nfield MFString entry\nfield MFString exit\nfield MFNode behaviors\n"
        "]\"protoQEM.wrl#Stop\"\n\n"
        "EXTERNPROTO Tour [\nfield SFString name\nfield MFNode stops\n]\"protoQEM.wrl#Tour\"\n\n"
        "EXTERNPROTO Tours [\neventIn\tMFString event\nfield SFVec3f position\nfield SFRotation orientation\n"
        "field MFNode tours\nfield MFNode items\n] \"protoQEM.wrl#Tours\"\n\n"
        "Inline { url " +
        vrmlString("Main Hall.wrl") +
        " }\n"
        "DEF tours Tours {\nposition 1 2 3\norientation 0 1 0 1.5708\ntours [\n"
        "Tour {\nname \"Tour 1\"\nstops [\nStop {\nname \"Hall\"\ndescription \"Hall.html\"\n"
        "position 1 2 3\norientation 0 1 0 1.5708\nentry [\"2\" \"Vase\"]\nbehaviors [\nBehavior {\n"
        "condition [\"2\" \"Vase\"]\naction [\"7Hall\"]\n}\n]}\n]}\n]\n"
        "items [\nDEF Vase_Item Item { name \"Vase\" visible FALSE position 1 0 -2 item\n" +
        item + "\n}\n]\n}\n\nROUTE Vase_Item.event TO tours.event\n\r\n";
    ASSERT_TRUE(writeFile(destination / "Exhibition.wrl", exhibition));

    expectReadCleanly(destination / "Exhibition.wrl");
    expectReadCleanly(destination / "protoQEM.wrl");
    expectUrlsNameCopies(environment);
    expectUrlsNameCopies(item);
    // No texture problem may arise: the picture must be found and copied for both furnished nodes.
    EXPECT_TRUE(textures->problems().empty());
}

TEST_F(IndependentReaderTest, ReadsAPublishedX3dSceneWithItsPrototypes)
{
    writeSourcePicture("wood.png");
    Ogre::SceneNode* hall = furnished("Main Hall", "wood.png");
    Ogre::SceneNode* vase = furnished("Vase", "wood.png");
    fs::copy_file(kTemplates / "protoQEM.x3d", destination / "protoQEM.x3d");

    TiXmlDocument environment;
    // TinyXML's LinkEndChild takes ownership of each element allocated here. release() hands the
    // transform's element to the document the same way, so the document frees them all.
    auto* root = new TiXmlElement("X3D");
    root->SetAttribute("profile", "Full");
    root->SetAttribute("version", "3.0");
    environment.LinkEndChild(root);
    root->LinkEndChild(new TiXmlElement("Scene"))->LinkEndChild(x3dTransform(*hall, *textures).release());
    ASSERT_TRUE(environment.SaveFile((destination / "Environment.x3d").string()));

    // The same five declarations in X3D form, with accessType standing for VRML's field, eventIn
    // and eventOut. The raw string stops inside the item's fieldValue so the printed transform can
    // be spliced in.
    const std::string declarations = R"(
<ExternProtoDeclare name="Item" url="&quot;protoQEM.x3d#Item&quot;">
<field name="name" type="SFString" accessType="initializeOnly" />
<field name="item" type="MFNode" accessType="initializeOnly" />
<field name="position" type="SFVec3f" accessType="initializeOnly" />
<field name="visible" type="SFBool" accessType="initializeOnly" />
<field name="event" type="MFString" accessType="outputOnly" />
</ExternProtoDeclare>
<ExternProtoDeclare name="Behavior" url="&quot;protoQEM.x3d#Behavior&quot;">
<field name="condition" type="MFString" accessType="initializeOnly" />
<field name="action" type="MFString" accessType="initializeOnly" />
</ExternProtoDeclare>
<ExternProtoDeclare name="Stop" url="&quot;protoQEM.x3d#Stop&quot;">
<field name="name" type="SFString" accessType="initializeOnly" />
<field name="position" type="SFVec3f" accessType="initializeOnly" />
<field name="orientation" type="SFRotation" accessType="initializeOnly" />
<field name="description" type="SFString" accessType="initializeOnly" />
<field name="entry" type="MFString" accessType="initializeOnly" />
<field name="exit" type="MFString" accessType="initializeOnly" />
<field name="behaviors" type="MFNode" accessType="initializeOnly" />
</ExternProtoDeclare>
<ExternProtoDeclare name="Tour" url="&quot;protoQEM.x3d#Tour&quot;">
<field name="name" type="SFString" accessType="initializeOnly" />
<field name="stops" type="MFNode" accessType="initializeOnly" />
</ExternProtoDeclare>
<ExternProtoDeclare name="Tours" url="&quot;protoQEM.x3d#Tours&quot;">
<field name="event" type="MFString" accessType="inputOnly" />
<field name="position" type="SFVec3f" accessType="initializeOnly" />
<field name="orientation" type="SFRotation" accessType="initializeOnly" />
<field name="tours" type="MFNode" accessType="initializeOnly" />
<field name="items" type="MFNode" accessType="initializeOnly" />
</ExternProtoDeclare>
<Inline url="&quot;Environment.x3d&quot;" />
<ProtoInstance name="Tours" DEF="tours">
<fieldValue name="position" value="1 2 3" />
<fieldValue name="orientation" value="0 1 0 1.5708" />
<fieldValue name="tours">
<ProtoInstance name="Tour">
<fieldValue name="name" value="Tour 1" />
<fieldValue name="stops">
<ProtoInstance name="Stop">
<fieldValue name="name" value="Hall" />
<fieldValue name="description" value="empty.html" />
<fieldValue name="position" value="1 2 3" />
<fieldValue name="orientation" value="0 1 0 1.5708" />
<fieldValue name="entry" value="" />
<fieldValue name="exit" value="&quot;2&quot; &quot;Vase&quot;" />
<fieldValue name="behaviors">
<ProtoInstance name="Behavior">
<fieldValue name="condition" value="&quot;2&quot; &quot;Vase&quot;" />
<fieldValue name="action" value="&quot;7Hall&quot;" />
</ProtoInstance>
</fieldValue>
</ProtoInstance>
</fieldValue>
</ProtoInstance>
</fieldValue>
<fieldValue name="items">
<ProtoInstance name="Item" DEF="Vase_Item">
<fieldValue name="name" value="Vase" />
<fieldValue name="visible" value="false" />
<fieldValue name="position" value="1 0 -2" />
<fieldValue name="item">
)";
    // The item element is printed to text and placed between the opening declarations and the
    // closing tags below.
    const std::string item = printed(*x3dTransform(*vase, *textures));
    const std::string exhibition = x3dDocument(declarations + item + R"(</fieldValue>
</ProtoInstance>
</fieldValue>
</ProtoInstance>
<ROUTE fromNode="Vase_Item" fromField="event" toNode="tours" toField="event" />
)");
    ASSERT_TRUE(writeFile(destination / "Exhibition.x3d", exhibition));

    expectReadCleanly(destination / "Exhibition.x3d");
    expectReadCleanly(destination / "protoQEM.x3d");
    // The environment's urls are read back from the saved file, because its element now belongs to
    // the TiXmlDocument.
    expectUrlsNameCopies(readFile(destination / "Environment.x3d"));
    expectUrlsNameCopies(item);
    EXPECT_TRUE(textures->problems().empty());
}

} // namespace
} // namespace qem::test
