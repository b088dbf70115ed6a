// Publishing without a display: an exhibition without tours or stops, publications that cannot be made,
// templates missing or found among pages of the same names, and stop pages that cannot be published.

#include "ExhibitionExportTest.h"

#include "CaseNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace qem::test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Each test runs once per entry of kPublishFormats. GetParam() supplies the format's name and
// folder and the file names the checks look for: scene, environment, index and prototype
// templates.
class PublishTest : public ExhibitionExportTest, public ::testing::WithParamInterface<PublishFormat>
{
protected:
    /// An exhibition with a box for environment.
    void createWithEnvironment()
    {
        builder->create();
        // Publishing needs an environment. Without one, publish fails and writes nothing, as the
        // next test shows, so every test that expects output starts here.
        ASSERT_TRUE(doc().changeEnvironment(builder->boxScene("hall", "Hall", 10)));
    }

    // Publishes into the test's destination with the format under test. Templates come from the
    // program's own folder unless a test passes another folder to see which templates are found.
    qem::ExportStatus publish(const fs::path& templates = binFolder())
    {
        return doc().publish(destination.path().string(), templates.string(), GetParam().name);
    }
};

TEST_P(PublishTest, WithoutToursOrStopsTheItemsArePublishedWithTheirRoutes)
{
    createWithEnvironment();
    ASSERT_TRUE(doc().addItem("Main Hall.East", builder->boxScene("lamp", "Lamp", 0.5f)));
    // With the stop "--- Entry ---" removed, the scene must still be written with an empty tours
    // list, the item, and the item's route to the tours node.
    doc().removeStop("--- Entry ---");

    const qem::ExportStatus status = publish();
    EXPECT_TRUE(status.done()) << status.text();
    const std::string scene = readFile(destination / GetParam().scene);
    // VRML and X3D differ in syntax, so the expected fragments branch on the format's folder. Both
    // check three things: the empty tours field, the item's DEF name made from "Main Hall.East",
    // and the route from its event to tours.
    if (GetParam().folder == "vrml") {
        EXPECT_THAT(scene, HasSubstr("DEF tours Tours {\nposition 0 0 0\norientation 1 0 0 0\ntours [\n]\n"));
        EXPECT_THAT(scene, HasSubstr("DEF Main_Hall_East_Item Item { name \"Main Hall.East\" visible TRUE"));
        EXPECT_THAT(scene, HasSubstr("\n}\n\nROUTE Main_Hall_East_Item.event TO tours.event\n\r\n"));
        // The VRML scene ends with "\n\r\n", so its carriage return sits second to last.
        // find('\r') equals size() - 2 only when that is the first one, so a stray one earlier in
        // the text fails.
        EXPECT_EQ(scene.find('\r'), scene.size() - 2) << "only the file's end has a carriage return";
    } else {
        EXPECT_THAT(scene, HasSubstr("<fieldValue name=\"tours\" />"));
        EXPECT_THAT(scene,
                    HasSubstr("<ProtoInstance name=\"Item\" DEF=\"Main_Hall_East_Item\">\n"
                              "                    <fieldValue name=\"name\" value=\"Main Hall.East\" />"));
        EXPECT_THAT(scene, HasSubstr("<ROUTE fromNode=\"Main_Hall_East_Item\" fromField=\"event\" "
                                     "toNode=\"tours\" toField=\"event\" />"));
    }
}

TEST_P(PublishTest, WithoutEnvironmentOrDestinationNothingIsWritten)
{
    builder->create();
    const fs::path target = destination / "out";
    // Two bad destinations are tried in turn: a folder "out" that does not exist under the
    // destination, and an empty path. With no environment set, each must fail and report at least
    // one problem.
    for (const std::string& folder : {target.string(), std::string()}) {
        const qem::ExportStatus status = doc().publish(folder, binFolder().string(), GetParam().name);
        EXPECT_FALSE(status.done());
        EXPECT_THAT(status.problems(), Not(IsEmpty()));
    }
    ASSERT_TRUE(doc().changeEnvironment(builder->boxScene("hall", "Hall", 10)));
    // Even once the environment is set, an empty destination still fails.
    EXPECT_FALSE(doc().publish("", binFolder().string(), GetParam().name).done());
    // None of the three attempts may leave anything in the destination, not even the folder "out".
    EXPECT_THAT(namesIn(destination.path()), IsEmpty());
}

TEST_P(PublishTest, MissingTemplatesAreNamedAndTheScenesWrittenAllTheSame)
{
    createWithEnvironment();
    // An empty templates folder makes every template missing.
    TempDir empty;
    // A file already in the destination must survive publishing untouched.
    ASSERT_TRUE(writeFile(destination / "keep.txt", "the author's"));

    const qem::ExportStatus status = publish(empty.path());
    // Exactly five templates are missing: the logo, the two pages, and the format's index page and
    // prototype file. Each must appear in quotes in the status text.
    ASSERT_EQ(status.problems().size(), 5u) << status.text();
    for (const std::string& name : std::vector<std::string>{"logo.jpg", "credits.html", "empty.html",
                                                            GetParam().index, GetParam().prototypes})
        EXPECT_THAT(status.text(), HasSubstr("\"" + name + "\"")) << name;
    // ElementsAre demands exactly these three names in this order. So no template is written, yet
    // the environment and scene are published.
    EXPECT_THAT(namesIn(destination.path()),
                ElementsAre(GetParam().environment, GetParam().scene, "keep.txt"));
    EXPECT_EQ(readFile(destination / "keep.txt"), "the author's");
}

// The templates are the program's own, below "media/templates" of the folder given: a file of the same name
// elsewhere in that tree (the blank stop page beside the program, a sample exhibition's pages) never takes
// their place, even where the program's own is missing.
TEST_P(PublishTest, TemplatesComeFromTheProgramsTemplateFolderAlone)
{
    createWithEnvironment();
    TempDir application;
    for (const char* name :
         {"credits.html", "empty.html", "index_vrml.html", "index_x3d.html", "protoQEM.wrl", "protoQEM.x3d"})
        ASSERT_TRUE(writeFile(application / "media" / "templates" / name, std::string("template ") + name));
    // Decoys with template names sit elsewhere in the tree: at its root, in a sample exhibition,
    // and in "media" rather than "media/templates". Each holds "decoy".
    for (const char* decoy : {"empty.html", "Samples/Sample Exhibition/Stops/empty.html", "a/logo.jpg",
                              "media/logo.jpg", "z/credits.html", "index_vrml.html", "index_x3d.html"})
        ASSERT_TRUE(writeFile(application / decoy, "decoy"));

    const qem::ExportStatus status = publish(application.path());
    // logo.jpg has no copy in media/templates, so it alone is reported. None of the decoy logos
    // may be copied in its place.
    ASSERT_EQ(status.problems().size(), 1u) << status.text();
    EXPECT_THAT(status.text(), HasSubstr("\"logo.jpg\""));
    EXPECT_FALSE(fs::exists(destination / "logo.jpg"));
    EXPECT_EQ(readFile(destination / "empty.html"), "template empty.html");
    EXPECT_EQ(readFile(destination / "credits.html"), "template credits.html");
    // The format's index template is published under the name index.html.
    EXPECT_EQ(readFile(destination / "index.html"), "template " + GetParam().index);
}

// Pages that cannot be published leave the stop with the blank page, and say why; a page named like one of
// the publication's own files takes another name.
TEST_P(PublishTest, StopPagesThatCannotBePublishedGiveTheBlankPage)
{
    createWithEnvironment();
    Stop* lost = builder->addStop("Lost", {0, 1.7f, 0}, 0);
    builder->givePage(*lost, "<p>Lost</p>");
    // The page of stop "Lost" is deleted after being given, so that stop has a page that cannot be
    // published.
    fs::remove(builder->show() / lost->getFolder() / "description.html");
    // Stop "Outside" points its description at "../secret.html", one level above the show folder.
    // The file is written there, so the page exists but lies outside the exhibition.
    ASSERT_TRUE(writeFile(dir / "secret.html", "<p>not the exhibition's</p>"));
    builder->addStop("Outside", {0, 1.7f, 0}, 0)
        ->getDescription()
        .setFile(builder->show().string(), "../secret.html");
    // A stop named "index" would clash with the publication's own index.html, so its page must
    // take another name.
    builder->givePage(*builder->addStop("index", {0, 1.7f, 0}, 0), "<p>index</p>");
    ASSERT_TRUE(doc().addTour("Main"));
    // All three stops join tour "Main", so each is written into the scene.
    for (const char* stop : {"Lost", "Outside", "index"})
        ASSERT_TRUE(doc().addTourStop("Main", stop));

    // The stops are published without their pages: warnings, not failures.
    const qem::ExportStatus status = publish();
    EXPECT_TRUE(status.done()) << status.text();
    // Two warnings are expected, in stop order, for "Lost" and "Outside". The stop "index" gives
    // none.
    ASSERT_EQ(status.warnings().size(), 2u) << status.warningText();
    EXPECT_THAT(status.warnings()[0], HasSubstr("\"Lost\""));
    EXPECT_THAT(status.warnings()[1], HasSubstr("\"Outside\""));
    const std::string scene = readFile(destination / GetParam().scene);
    for (const char* name : {"Lost", "Outside"}) {
        // Right after each failed stop's name, the blank page "empty.html" must appear as its
        // description, in the format's own syntax and indentation.
        const std::string field = GetParam().folder == "vrml"
                                      ? std::string("name \"") + name + "\"\ndescription \"empty.html\""
                                      : std::string("value=\"") + name +
                                            "\" />\n                            <fieldValue "
                                            "name=\"description\" value=\"empty.html\"";
        EXPECT_THAT(scene, HasSubstr(field)) << name;
    }
    EXPECT_THAT(scene, HasSubstr("index_0.html"));
    // The "index" stop keeps its content under index_0.html, while index.html stays the format's
    // index template.
    EXPECT_EQ(readFile(destination / "index_0.html"), "<p>index</p>");
    EXPECT_EQ(readFile(destination / "index.html"),
              readFile(binFolder() / "media" / "templates" / GetParam().index));
    // No name in the destination may contain "secret", so the page outside the show is never
    // copied.
    EXPECT_THAT(namesIn(destination.path()), Not(Contains(HasSubstr("secret"))));
}

TEST_F(ExhibitionExportTest, PublishingInAnotherFormatWritesNothing)
{
    builder->create();
    ASSERT_TRUE(doc().changeEnvironment(builder->boxScene("hall", "Hall", 10)));
    // None of these five strings is a format that publish accepts, the empty one included. Each
    // must fail, and together they may write nothing.
    for (const char* format : {"", "VRML", "VRML97", "vrml 97", "x3d"}) {
        const qem::ExportStatus status =
            doc().publish(destination.path().string(), binFolder().string(), format);
        EXPECT_FALSE(status.done()) << format;
    }
    EXPECT_THAT(namesIn(destination.path()), IsEmpty());
}

// The last argument names each instance, so a failing test shows which format it ran.
INSTANTIATE_TEST_SUITE_P(Formats, PublishTest, ::testing::ValuesIn(kPublishFormats), CaseName());

} // namespace
} // namespace qem::test
