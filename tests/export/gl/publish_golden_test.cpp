// The small exhibition published in each format: its scene texts against the golden texts in
// tests/fixtures/export/publish/<format>/ (run with QEM_UPDATE_GOLDENS=1 to write them anew, then read
// them), and the files of the publication: the templates, the stops' own pages and the pictures the scenes
// name. Its models show real pictures, hence the display.

#include "ExhibitionExportGlTest.h"

#include "CaseNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace qem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class PublishGoldenTest : public ExhibitionExportGlTest, public ::testing::WithParamInterface<PublishFormat>
{
};

TEST_P(PublishGoldenTest, PublishesTheGoldenScenesWithEveryFileTheyName)
{
    builder->buildSmallExhibition();
    const PublishFormat& format = GetParam();
    const qem::ExportStatus status =
        doc().publish(destination.path().string(), binFolder().string(), format.name);
    EXPECT_TRUE(status.done()) << status.text();

    const std::string scene = readFile(destination / format.scene);
    const std::string environment = readFile(destination / format.environment);
    const fs::path golden = fixturesDir() / "export" / "publish" / format.folder;
    expectGolden(golden / format.scene, scene);
    expectGolden(golden / format.environment, environment);

    // The templates, the pages and pictures the scenes name, and nothing else.
    EXPECT_THAT(namesIn(destination.path()),
                ElementsAre("Back \"door\"  up.html", "Cellar.html", format.environment, format.scene,
                            "Hall.html", "Orchard.html", "credits.html", "empty.html", "index.html",
                            "logo.jpg", format.prototypes, "wood.png", "wood_0.png"));
    const fs::path templates = binFolder() / "media" / "templates";
    EXPECT_EQ(readFile(destination / "index.html"), readFile(templates / format.index));
    for (const char* copied : {"credits.html", "empty.html", "logo.jpg"})
        EXPECT_EQ(readFile(destination / copied), readFile(templates / copied)) << copied;
    EXPECT_EQ(readFile(destination / format.prototypes), readFile(templates / format.prototypes));

    // Each stop's own page comes from its own folder, whatever its name is now.
    EXPECT_EQ(readFile(destination / "Orchard.html"), "<p>Garden</p>");
    EXPECT_EQ(readFile(destination / "Cellar.html"), "<p>Cellar</p>");
    EXPECT_EQ(readFile(destination / "Back \"door\"  up.html"), "<p>Back door</p>");
    // The item and its clone each show their own picture, under names of their own.
    const fs::path show = builder->show();
    EXPECT_EQ(readFile(destination / "wood.png"), readFile(show / "Vase" / "wood.png"));
    EXPECT_EQ(readFile(destination / "wood_0.png"), readFile(show / "Vase copy" / "wood.png"));
    for (const std::string& text : {scene, environment})
        for (const std::string& url : urlsIn(text))
            EXPECT_TRUE(fs::is_regular_file(destination / fileOfUrl(url))) << url;
}

TEST_P(PublishGoldenTest, APictureThatIsGoneIsNamedInTheStatusAndInNoUrl)
{
    builder->buildSmallExhibition();
    for (const char* item : {"Vase", "Vase copy"})
        fs::remove(builder->show() / item / "wood.png");
    const PublishFormat& format = GetParam();
    const qem::ExportStatus status =
        doc().publish(destination.path().string(), binFolder().string(), format.name);
    // The publication is whole without it: a warning, not a failure.
    EXPECT_TRUE(status.done()) << status.text();
    ASSERT_EQ(status.warnings().size(), 2u) << status.warningText();
    EXPECT_THAT(status.warnings(), Each(HasSubstr("wood.png' was not found")));
    EXPECT_THAT(urlsIn(readFile(destination / format.scene)), Each(Not(StartsWith("wood"))));
    EXPECT_FALSE(fs::exists(destination / "wood.png"));
}

INSTANTIATE_TEST_SUITE_P(Formats, PublishGoldenTest, ::testing::ValuesIn(kPublishFormats), CaseName());

} // namespace
} // namespace qem::test
