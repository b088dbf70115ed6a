// The pictures items show, as the export and the publication write them: a zipped COLLADA item's picture
// comes out of its archive, one picture that several items hold (each in its own folder) is written once
// and named by every scene that shows it, and every picture comes out in a format browsers show, named by a
// valid address. Read by the independent VRML97 and X3D reader too.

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

// A TGA picture, which browsers need not read, is written as PNG; pictures whose names hold a blank, in a
// folder or in an archive, are named by addresses that escape it. Every address names its file, and the
// independent reader reads every scene.
TEST_P(ItemPicturesTest, PicturesComeOutAsPngOrJpegNamedByEscapedAddresses)
{
    const std::string textured = readFile(fixturesDir() / "loaders" / "textured.dae");
    const auto naming = [&textured](const std::string& picture) {
        std::string document = textured;
        const std::string image = "<init_from>wood.png";
        document.replace(document.find(image), image.size(), "<init_from>" + picture);
        return document;
    };
    const auto red = [](unsigned, unsigned) { return Ogre::ColourValue::Red; };
    const fs::path duck = builder->models() / "duck";
    writePicture(duck / "duckCM.tga", 4, 4, red);
    writeFile(duck / "duck.dae", naming("duckCM.tga"));
    ASSERT_TRUE(doc().addItem("Duck", (duck / "duck.dae").string()));
    const fs::path chair = builder->models() / "chair";
    writePicture(chair / "old wood.png", 4, 4, red);
    writeFile(chair / "chair.dae", naming("old%20wood.png"));
    ASSERT_TRUE(doc().addItem("Chair", (chair / "chair.dae").string()));
    const fs::path made = dir / "made";
    writePicture(made / "duck zaeCM.jpg", 4, 4, red);
    writeZip(builder->models() / "zipped" / "duck.zae",
             {{"duck.dae", naming("duck zaeCM.jpg")}, {"duck zaeCM.jpg", readFile(made / "duck zaeCM.jpg")}});
    ASSERT_TRUE(doc().addItem("Zipped", (builder->models() / "zipped" / "duck.zae").string()));

    const qem::ExportStatus status = write();
    EXPECT_TRUE(status.done()) << status.text();
    EXPECT_THAT(status.warnings(), IsEmpty()) << status.warningText();
    std::vector<std::string> pictures; // the items', beside the publication's logo
    for (const std::string& name : namesIn(destination.path()))
        for (const char* kind : {".png", ".jpg", ".jpeg", ".tga"})
            if (fs::path(name).extension() == kind && name != "logo.jpg")
                pictures.push_back(name);
    EXPECT_THAT(pictures, ::testing::UnorderedElementsAre("duckCM.png", "old wood.png", "duck zaeCM.jpg"));
    EXPECT_EQ(readFile(destination / "duckCM.png").substr(0, 4), "\x89PNG");
    std::vector<std::string> named;
    for (const std::string& name : namesIn(destination.path()))
        if (fs::path(name).extension() == ".wrl" || fs::path(name).extension() == ".x3d")
            for (const std::string& url : urlsIn(readFile(destination / name)))
                if (url.find(".png") != std::string::npos || url.find(".jp") != std::string::npos)
                    named.push_back(url);
    EXPECT_THAT(named, ::testing::IsSupersetOf({"duckCM.png", "old%20wood.png", "duck%20zaeCM.jpg"}));
    EXPECT_THAT(named, Each(::testing::Not(::testing::HasSubstr(" "))));
    if (!haveReader())
        GTEST_FAIL() << "tovrmlx3d is not installed: run scripts/setup.sh (package view3dscene)";
    expectReaderAccepts(destination.path());
}

INSTANTIATE_TEST_SUITE_P(Written, ItemPicturesTest, ::testing::ValuesIn(kWritten), CaseName());

} // namespace
} // namespace qem::test
