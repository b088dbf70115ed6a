// A stop's description as the document stores it, the addresses and files behind it, and the stop's own page.

#include "FolderWriter.h"
#include "StopDescription.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>

namespace {

using qem::test::readFile;
using qem::test::TempDir;
using qem::test::writeFile;

// Walks the attributes in their stored order, so the test can check the order in which `toXml`
// writes them.
std::vector<std::string> attributeNames(const TiXmlElement& element)
{
    std::vector<std::string> names;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        names.push_back(a->Name());
    return names;
}

TEST(DescriptionRecord, WritesItsAttributesInTheDocumentsOrderAndReadsThemBack)
{
    // The arguments are alignment 5, width 400 (absolute), height 33 (relative), opacity 0.8 and
    // transparent. A relative size given here is in per cent, so 33 is stored and written as 0.33.
    StopDescription d(5, 400, false, 33, true, 0.8f, true);
    // Setting an address makes the source the address source, which is written as "1". The space
    // in the address is kept as it is.
    d.setUrl("http://example.org/a b.html");
    std::unique_ptr<TiXmlElement> element(d.toXml());

    EXPECT_EQ(element->ValueStr(), "description");
    EXPECT_EQ(attributeNames(*element),
              std::vector<std::string>({"source", "url", "width", "relativeW", "height", "relativeH",
                                        "alignment", "opacity", "transparent"}));
    EXPECT_STREQ(element->Attribute("source"), "1");
    EXPECT_STREQ(element->Attribute("width"), "400");
    EXPECT_STREQ(element->Attribute("relativeW"), "false");
    EXPECT_STREQ(element->Attribute("height"), "0.33");
    EXPECT_STREQ(element->Attribute("relativeH"), "true");
    EXPECT_STREQ(element->Attribute("alignment"), "5");
    EXPECT_STREQ(element->Attribute("opacity"), "0.8");
    EXPECT_STREQ(element->Attribute("transparent"), "true");

    // Reading the written element back must give every value again, which checks both directions
    // together.
    const std::unique_ptr<StopDescription> read = StopDescription::fromXml(element.get());
    EXPECT_EQ(read->source, StopDescription::SourceUrl);
    EXPECT_EQ(read->url, "http://example.org/a b.html");
    EXPECT_FLOAT_EQ(read->width, 400);
    EXPECT_FALSE(read->relativeW);
    EXPECT_FLOAT_EQ(read->height, 0.33f);
    EXPECT_TRUE(read->relativeH);
    EXPECT_EQ(read->alignment, 5);
    EXPECT_FLOAT_EQ(read->opacity, 0.8f);
    EXPECT_TRUE(read->transparent);
}

// A missing relativeW reads as true, while "maybe" for relativeH reads as false and "yes" for
// transparent reads as true. An unreadable width and a missing alignment or opacity all read as 0,
// and a missing url reads as empty.
TEST(DescriptionRecord, MissingSizeFlagsReadAsRelativeAndUnreadableValuesAsZero)
{
    TiXmlElement element("description");
    element.SetAttribute("source", "2");
    element.SetAttribute("width", "wide");
    element.SetAttribute("height", "0.25");
    element.SetAttribute("relativeH", "maybe");
    element.SetAttribute("transparent", "yes");
    const std::unique_ptr<StopDescription> d = StopDescription::fromXml(&element);
    EXPECT_EQ(d->source, StopDescription::SourceChosenFile);
    EXPECT_EQ(d->url, "");
    EXPECT_FLOAT_EQ(d->width, 0.0f);
    EXPECT_TRUE(d->relativeW);
    EXPECT_FALSE(d->relativeH);
    EXPECT_EQ(d->alignment, 0);
    EXPECT_FLOAT_EQ(d->opacity, 0.0f);
    EXPECT_TRUE(d->transparent);
}

// Without an element, the defaults apply: no source, alignment 1, and both sizes relative, at half
// the width and a third of the height. The panel is opaque and not transparent.
TEST(DescriptionRecord, NoElementGivesANewStopsDescription)
{
    const std::unique_ptr<StopDescription> d = StopDescription::fromXml(nullptr);
    EXPECT_EQ(d->source, StopDescription::SourceNone);
    EXPECT_EQ(d->alignment, 1);
    EXPECT_TRUE(d->relativeW);
    EXPECT_FLOAT_EQ(d->width, 0.5f);
    EXPECT_TRUE(d->relativeH);
    EXPECT_FLOAT_EQ(d->height, 0.33f);
    EXPECT_FLOAT_EQ(d->opacity, 1.0f);
    EXPECT_FALSE(d->transparent);
}

TEST(DescriptionRecord, TheEditorGivesRelativeSizesInPerCent)
{
    StopDescription d;
    // Only the relative width is scaled, so 50 becomes 0.5 while the absolute height stays at 50.
    d.setLayout(true, false, 50, 50, 3, 0.5f, false);
    EXPECT_FLOAT_EQ(d.width, 0.5f);
    EXPECT_FLOAT_EQ(d.height, 50.0f);
    EXPECT_EQ(d.alignment, 3);
}

TEST(DescriptionRecord, FilesOfTheExhibitionLoadAsFileAddresses)
{
    StopDescription d;
    d.setFile("/home/ann/Show", "Stops\\Hall\\page #1.html");
    // Backslashes become slashes, and the space and `#` are percent-encoded. The root's trailing
    // slash does not double the separator.
    EXPECT_EQ(d.getUrl("/home/ann/Show/"), "file:///home/ann/Show/Stops/Hall/page%20%231.html");
    d.setUrl("http://example.org/");
    // Once an address is set, the root no longer matters.
    EXPECT_EQ(d.getUrl("/home/ann/Show"), "http://example.org/");
}

// `asStored` asks for the url exactly as stored. `editorDocument` asks for the `.xml` twin of an
// own page rather than the `.html` page itself.
struct FilePathCase
{
    const char* name;
    int source;
    const char* url;
    bool asStored, editorDocument;
    const char* expected;
};

// From the rows: an own page, or no source, is joined to the root and changes to `.xml` when the
// editor document is wanted. A url without a dot then gives an empty path, and an address comes
// back unchanged. A chosen file is joined to the root and keeps its own extension.
const FilePathCase kFilePaths[] = {
    {"own page's editor document", StopDescription::SourceOwn, "Stops\\Hall\\description.html", false, true,
     "/Show/Stops/Hall/description.xml"},
    {"own page", StopDescription::SourceOwn, "Stops/Hall/description.html", false, false,
     "/Show/Stops/Hall/description.html"},
    {"as stored", StopDescription::SourceOwn, "Stops\\Hall\\description.html", true, true,
     "Stops\\Hall\\description.html"},
    {"an address", StopDescription::SourceUrl, "http://x/a.html", false, true, "http://x/a.html"},
    {"none keeps the own page's twin", StopDescription::SourceNone, "Stops/Hall/description.html", false,
     true, "/Show/Stops/Hall/description.xml"},
    {"no dot, no editor document", StopDescription::SourceOwn, "Stops/Hall/description", false, true, ""},
    {"chosen file", StopDescription::SourceChosenFile, "pages/a.html", false, true, "/Show/pages/a.html"},
};

// Only `source` and `url` are set, so every other field keeps the new-description default.
TEST(DescriptionRecord, FilePathOfEachSource)
{
    for (const FilePathCase& c : kFilePaths) {
        SCOPED_TRACE(c.name);
        StopDescription d;
        d.source = c.source;
        d.url = c.url;
        EXPECT_EQ(d.getFilePath("/Show", c.asStored, c.editorDocument), c.expected);
    }
}

// The fixture writes the two templates, `Stops/empty.html` and `Stops/empty.xml`, and an empty
// stop folder for the own page to be made in.
class OwnPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeFile(folder / "Stops/empty.html", "<html>template</html>"));
        ASSERT_TRUE(writeFile(folder / "Stops/empty.xml", "<xml/>"));
        std::filesystem::create_directories(folder / "Stops/Hall");
    }

    TempDir folder;
    // `setOwnFile` writes through this writer, which is rooted at the temporary exhibition folder.
    qem::FolderWriter files{folder.path().string()};
};

TEST_F(OwnPageTest, StartsFromTheTemplatesAndKeepsWhatIsThere)
{
    // A page already in place is kept rather than replaced from the template, while the missing
    // `.xml` is copied from `empty.xml`.
    ASSERT_TRUE(writeFile(folder / "Stops/Hall/description.html", "<html>mine</html>"));
    StopDescription d;
    // The stop folder is given with backslashes, but the stored url uses slashes and stays
    // relative to the exhibition.
    ASSERT_TRUE(d.setOwnFile(files, "Stops\\Hall"));
    EXPECT_EQ(d.source, StopDescription::SourceOwn);
    EXPECT_EQ(d.url, "Stops/Hall/description.html");
    EXPECT_EQ(readFile(folder / "Stops/Hall/description.html"), "<html>mine</html>");
    EXPECT_EQ(readFile(folder / "Stops/Hall/description.xml"), "<xml/>");
    EXPECT_EQ(d.getUrl(folder.path().string()),
              "file://" + (folder / "Stops/Hall/description.html").string());
}

TEST_F(OwnPageTest, AMissingTemplateLeavesThePageMissing)
{
    // Without the `.xml` template, the page is still made and the call still succeeds; only the
    // twin is left missing.
    std::filesystem::remove(folder / "Stops/empty.xml");
    StopDescription d;
    ASSERT_TRUE(d.setOwnFile(files, "Stops/Hall"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Stops/Hall/description.html"));
    EXPECT_FALSE(std::filesystem::exists(folder / "Stops/Hall/description.xml"));
}

// The refused folders include folders that climb out with `..`, absolute paths in either style,
// the empty string and "." (the exhibition root itself). A refusal leaves the description's
// address untouched.
TEST_F(OwnPageTest, AStopFolderOutsideTheExhibitionIsRefused)
{
    TempDir outside;
    const std::string escapes = "../" + outside.path().filename().string();
    for (const std::string& stopFolder :
         {escapes, "Stops/../../" + outside.path().filename().string(), outside.path().string(),
          std::string("C:\\Windows"), std::string(""), std::string(".")}) {
        SCOPED_TRACE(stopFolder);
        StopDescription d;
        d.setUrl("http://example.org/");
        EXPECT_FALSE(d.setOwnFile(files, stopFolder));
        EXPECT_EQ(d.source, StopDescription::SourceUrl);
        EXPECT_EQ(d.url, "http://example.org/");
    }
    // A refused call writes nothing, neither outside the exhibition nor at its root.
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
    EXPECT_FALSE(std::filesystem::exists(folder / "description.html"));
}

} // namespace
