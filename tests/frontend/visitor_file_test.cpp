// What the visitors' front ends refuse before their renderer starts, and the words that say why.

#include "VisitorFile.h"

#include "TempDir.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

// A document whose navigation, stops and tours are all empty; it is expected to raise no problem.
const std::string kDocument = "<scene><navigation/><stops/><tours/></scene>";

std::string withEnvironment(const std::string& file)
{
    // The model path is taken relative to the document's folder: "Environment/room.dae" is the
    // file written at the start of the test, and the missing case's message quotes the absolute
    // path it resolves to.
    return "<scene><environment name=\"Environment\" hidden=\"false\" file=\"" + file +
           "\"><position x=\"0\" y=\"0\" z=\"0\"/></environment></scene>";
}

/// A document of `tours` tours whose entry stop's description has the attributes `description`.
std::string withTours(int tours, const std::string& description)
{
    // The description attributes are inserted as given. With source 0, the url is resolved against
    // the document's folder, not the stop's folder: "Stops/gone.html" is reported as
    // folder/Stops/gone.html.
    std::string text = "<scene><stops><stop name=\"--- Entry ---\" folder=\"Stops/Entry\"><description " +
                       description + "/></stop></stops><tours>";
    for (int i = 0; i < tours; ++i)
        text += "<tour name=\"T" + std::to_string(i) + "\"/>";
    return text + "</tours></scene>";
}

struct FileCase
{
    const char* name;
    const char* file;
    // An empty matcher string means no problem is expected.
    std::string content; ///< empty: no such file
    ::testing::Matcher<const std::string&> problem;
};

TEST(VisitorFile, FilesThatCannotBeShownAreToldBeforeTheRendererStarts)
{
    // The room model, the tour list page and a directory named Folder.qem are created once, before
    // any case runs, so the folder case meets a directory rather than a file.
    const qem::test::TempDir folder;
    qem::test::writeFile(folder / "Environment" / "room.dae", "<COLLADA/>");
    qem::test::writeFile(folder / "Stops" / "list.html", "<html/>");
    fs::create_directories(folder / "Folder.qem");
    const std::string lost = (folder / "Environment" / "gone.dae").string();
    const FileCase cases[] = {
        {"a document", "Show.qem", kDocument, ""},
        {"a document with its environment", "Room.qem", withEnvironment("Environment/room.dae"), ""},
        {"a bare model", "scene.dae", "<COLLADA/>", ""},
        {"a type no visitor's front end shows", "notes.txt", "a note", "QEM cannot show this kind of file."},
        {"a missing file", "Nowhere.qem", "", "The file does not exist or cannot be read."},
        {"a folder", "Folder.qem", "",
         "\"" + (folder / "Folder.qem").string() + "\" is a folder, not a file QEM can show."},
        {"no document", "Broken.qem", "this is no exhibition",
         AllOf(HasSubstr("Broken.qem"), HasSubstr("cannot be loaded"))},
        {"a document whose environment's model is missing", "Lost.qem",
         withEnvironment("Environment/gone.dae"),
         AllOf(HasSubstr("\"" + lost + "\""), HasSubstr("is missing"))},
        // A visit of several tours begins on the entry stop's page, which lists them.
        {"two tours and their list", "Listed.qem", withTours(2, "source=\"0\" url=\"Stops/list.html\""), ""},
        {"two tours without their list", "Listless.qem", withTours(2, "source=\"0\" url=\"Stops/gone.html\""),
         "Its list of tours, the page \"" + (folder / "Stops" / "gone.html").string() +
             "\", is missing or cannot be read."},
        {"two tours listed on a page the author chose, gone", "Chosen.qem",
         withTours(2, "source=\"2\" url=\"pages/gone.html\""), HasSubstr("pages/gone.html")},
        {"one tour, entered at once", "One.qem", withTours(1, "source=\"0\" url=\"Stops/gone.html\""), ""},
        {"two tours listed at an address", "Address.qem", withTours(2, "source=\"1\" url=\"example.org\""),
         ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty content writes nothing. This is how Nowhere.qem stays missing, and how
        // Folder.qem is left as the directory made above. Files written by earlier cases remain in
        // the folder.
        if (!c.content.empty())
            qem::test::writeFile(folder / c.file, c.content);
        EXPECT_THAT(qem::visitorFileProblem((folder / c.file).string()), c.problem);
    }
}

TEST(VisitorFile, TheMessageNamesTheFileOnceAndThenTheReason)
{
    // The heading naming the file comes first, then the reason after a single newline. An empty
    // reason leaves the heading alone, with no trailing newline.
    EXPECT_EQ(qem::cannotShowMessage("/a/Show.qem", "Why."),
              "The file \"/a/Show.qem\" cannot be shown.\nWhy.");
    EXPECT_EQ(qem::cannotShowMessage("/a/Show.qem", ""), "The file \"/a/Show.qem\" cannot be shown.");
    // A reason that names the file says it all.
    EXPECT_EQ(qem::cannotShowMessage("/a/Show.qem", "The file \"/a/Show.qem\" is cut short."),
              "The file \"/a/Show.qem\" is cut short.");
}

} // namespace
