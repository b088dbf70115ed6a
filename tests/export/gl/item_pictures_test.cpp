// The pictures items show, as the export and the publication write them: a zipped COLLADA item's picture
// comes out of its archive, and one picture that several items hold (each in its own folder) is written once
// and named by every scene that shows it. Read by the independent VRML97 and X3D reader too.

#include "ExhibitionExportGlTest.h"

#include "CaseNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace qem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Written
{
    std::string name;
    bool publish;       ///< published, or exported
    std::string format; ///< the format text given
    std::string scene;  ///< the scene file that names the items' pictures
};

void PrintTo(const Written& written, std::ostream* out)
{
    *out << written.name;
}

const Written kWritten[] = {
    {"published VRML97", true, "VRML 97", "Exhibition.wrl"},
    {"published X3D", true, "X3D", "Exhibition.x3d"},
    {"exported VRML97", false, "VRML", ""},
    {"exported X3D", false, "X3D", "Show.x3d"},
};

class ItemPicturesTest : public ExhibitionExportGlTest, public ::testing::WithParamInterface<Written>
{
protected:
    void SetUp() override
    {
        ExhibitionExportGlTest::SetUp();
        jumpToPose({0, 1.7f, 8}, Ogre::Quaternion::IDENTITY);
        builder->create();
        ASSERT_TRUE(doc().changeEnvironment(builder->boxScene("hall", "Hall", 10)));
    }

    qem::ExportStatus write()
    {
        const std::string folder = destination.path().string();
        return GetParam().publish ? doc().publish(folder, binFolder().string(), GetParam().format)
                                  : doc().exportScene(folder, GetParam().format);
    }

    /// Every url of every scene file written.
    std::vector<std::string> urls() const
    {
        std::vector<std::string> all;
        for (const std::string& name : namesIn(destination.path()))
            if (fs::path(name).extension() == ".wrl" || fs::path(name).extension() == ".x3d")
                for (const std::string& url : urlsIn(readFile(destination / name)))
                    all.push_back(fileOfUrl(url));
        return all;
    }
};

// The picture lies in the item's archive only: the scene names it, and it is written beside the scene.
TEST_P(ItemPicturesTest, AZippedModelsPictureComesOutOfItsArchive)
{
    const fs::path made = dir / "made";
    writePicture(made / "duckCM.png", 4, 4, [](unsigned, unsigned) { return Ogre::ColourValue::Red; });
    std::string document = readFile(fixturesDir() / "loaders" / "textured.dae");
    const std::string image = "<init_from>wood.png";
    document.replace(document.find(image), image.size(), "<init_from>duckCM.png");
    const fs::path archive = builder->models() / "duck" / "duck.zae";
    writeZip(archive, {{"duck.dae", document}, {"duckCM.png", readFile(made / "duckCM.png")}});
    ASSERT_TRUE(doc().addItem("Duck", archive.string()));
    EXPECT_THAT(namesIn(builder->show() / "Duck"), Contains("duck.zae"));
    EXPECT_FALSE(fs::exists(builder->show() / "Duck" / "duckCM.png")) << "it stays in its archive";

    const qem::ExportStatus status = write();
    EXPECT_TRUE(status.done()) << status.text();
    EXPECT_THAT(status.warnings(), IsEmpty()) << status.warningText();
    EXPECT_THAT(urls(), Contains("duckCM.png"));
    EXPECT_EQ(readFile(destination / "duckCM.png"), readFile(made / "duckCM.png"));
    if (!haveReader())
        GTEST_FAIL() << "tovrmlx3d is not installed: run scripts/setup.sh (package view3dscene)";
    expectReaderAccepts(destination.path());
}

// Five items made from one model each hold the model's picture in their own folder: it is written once.
TEST_P(ItemPicturesTest, APictureSeveralItemsHoldIsWrittenOnceAndNamedByEach)
{
    const std::string vase = builder->texturedCollada("vase", Ogre::ColourValue::Green);
    Item* first = doc().addItem("Vase", vase);
    ASSERT_TRUE(first);
    for (const char* name : {"Vase 2", "Vase 3"})
        ASSERT_TRUE(doc().addItem(name, vase));
    for (const char* name : {"Vase 4", "Vase 5"})
        ASSERT_TRUE(doc().cloneItem(name, *first));

    const qem::ExportStatus status = write();
    EXPECT_TRUE(status.done()) << status.text();
    const std::vector<std::string> names = namesIn(destination.path());
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.rfind("wood", 0) == 0; }),
              1)
        << ::testing::PrintToString(names);
    std::vector<std::string> pictures;
    for (const std::string& url : urls())
        if (fs::path(url).extension() == ".png")
            pictures.push_back(url);
    EXPECT_THAT(pictures, Each("wood.png"));
    EXPECT_GE(pictures.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Written, ItemPicturesTest, ::testing::ValuesIn(kWritten), CaseName());

} // namespace
} // namespace qem::test
