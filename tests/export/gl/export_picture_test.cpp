// A picture item in the exported dotScene and oFusion forms: its front and rear planes become two entries
// 0.02 apart along the item's own z axis, each with its mesh, and its material, made at run time, is written
// once beside them. Pictures need a render system, hence the display.

#include "ExhibitionExportGlTest.h"

#include "CaseNames.h"
#include "SceneHelpers.h"

#include <OgreSceneNode.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>

namespace qem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ExportPictureTest : public ExhibitionExportGlTest, public ::testing::WithParamInterface<DocumentForm>
{
};

TEST_P(ExportPictureTest, TwoPlanesApartAlongTheItemsZAxisAndOneMaterial)
{
    const DocumentForm& form = GetParam();
    builder->create();
    ASSERT_TRUE(doc().changeEnvironment(builder->boxFor(form, "hall", "Hall", 10)));
    Item* poster = doc().addItem("Poster", builder->picture("poster.png", 64, 32));
    ASSERT_TRUE(poster);
    poster->getNode()->setPosition(1, 1.5f, -2);
    poster->getNode()->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));

    const qem::ExportStatus status = doc().exportScene(destination.path().string(), form.name);
    ASSERT_TRUE(status.done()) << status.text();

    TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile((destination / form.document).string().c_str()));
    const TiXmlElement* list = saved.RootElement()->FirstChildElement(form.list());
    ASSERT_TRUE(list);
    std::vector<std::string> names;
    std::vector<Ogre::Vector3> positions;
    for (const TiXmlElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        if (attributeText(entry, "name") == "Hall")
            continue;
        names.push_back(attributeText(entry, "name"));
        positions.push_back(vectorFromXml(entry->FirstChildElement("position")));
    }
    EXPECT_THAT(names, ElementsAre("Poster_0", "Poster_1"));
    ASSERT_EQ(positions.size(), 2u);
    // The item's z axis, turned a quarter about the vertical, is the world's x axis.
    EXPECT_NEAR(positions[0].x, 1.01f, 1e-5f);
    EXPECT_NEAR(positions[1].x, 0.99f, 1e-5f);
    for (const Ogre::Vector3& at : positions) {
        EXPECT_NEAR(at.y, 1.5f, 1e-5f);
        EXPECT_NEAR(at.z, -2.0f, 1e-5f);
    }
    for (const char* file : {"Poster_0.mesh", "Poster_1.mesh"})
        EXPECT_TRUE(fs::is_regular_file(destination / file)) << file;
    EXPECT_THAT(readFile(destination / "Poster.material"), HasSubstr("material Poster\n"));
}

INSTANTIATE_TEST_SUITE_P(Forms, ExportPictureTest, ::testing::ValuesIn(kDocumentForms), CaseName());

} // namespace
} // namespace qem::test
