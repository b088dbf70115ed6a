// The entry stop's page as the menu of tours: rewritten when a tour is added or removed, before the editor
// hears of it, only where the page is a file of the exhibition, with tour names that can neither break the
// page nor its links.

#include "DocumentScene.h"
#include "FolderWriter.h"

#include "NaviLink.h"
#include "Stops.h"
#include "Tours.h"

#include <tinyxml.h>
#include <wx/html/htmlpars.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qem::test::readFile;
using qem::test::writeFile;

/// The pages expected, as the fixture folder holds them (lines end with CR LF).
std::string expectedPage(const char* name)
{
    // The page is compared byte for byte with this fixture, so its line ends, spacing and the
    // order of the tours all count.
    return readFile(qem::test::fixturesDir() / "document" / "tours-page" / name);
}

class ToursPageTest : public qem::test::DocumentSceneTest
{
protected:
    // The test takes stop 0 as the entry stop, and its page sits in the folder named for it; the
    // listener hears every tour added or removed.
    void SetUp() override
    {
        DocumentSceneTest::SetUp();
        stops = std::make_unique<Stops>(sm, templateFolder(), files(), nullptr);
        tours = std::make_unique<Tours>(*stops, &listener);
        entry = stops->getStop(0);
        page = showFolder() / "Stops/--- Entry ---/description.html";
    }
    // Tours is built over the Stops, so it is dropped first, and both go before the base class
    // tears down the scene they were built in.
    void TearDown() override
    {
        tours.reset();
        stops.reset();
        DocumentSceneTest::TearDown();
    }

    /// The page's lines; each must end with CR LF.
    std::vector<std::string> lines() const
    {
        const std::string text = readFile(page);
        std::vector<std::string> result;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                ADD_FAILURE() << "a line without CR LF: " << text.substr(start);
                break;
            }
            result.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return result;
    }

    /// Every file below the exhibition folder with its content.
    std::map<std::string, std::string> contents() const
    {
        // Keyed by full path, so comparing two snapshots catches a file written, added or removed
        // anywhere below the exhibition folder.
        std::map<std::string, std::string> all;
        for (const auto& entry : fs::recursive_directory_iterator(showFolder()))
            if (entry.is_regular_file())
                all[entry.path().string()] = readFile(entry.path());
        return all;
    }

    std::unique_ptr<Stops> stops;
    std::unique_ptr<Tours> tours;
    qem::FolderWriter writer{exhibition()};
    Stop* entry = nullptr;
    fs::path page;
};

TEST_F(ToursPageTest, ListsTheToursOlderFirstAndIsRewrittenBeforeTheEditorHears)
{
    std::vector<std::string> seen;
    // The listener copies the page at each call, which shows the page was already rewritten when
    // the editor heard.
    listener.onCall = [&](const std::string&) { seen.push_back(readFile(page)); };
    // The editor's twin of the page must come through adding and removing tours byte for byte.
    const std::string editorTwin = readFile(showFolder() / "Stops/--- Entry ---/description.xml");

    tours->add("Main", entry, writer);
    tours->add("Short", entry, writer);
    EXPECT_EQ(readFile(page), expectedPage("two-tours.html"));
    // One call for each add; the second call already sees both tours, listed in the order they
    // were added.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], expectedPage("two-tours.html"));

    tours->remove("Main", entry, writer);
    tours->remove("Short", entry, writer);
    EXPECT_EQ(readFile(page), expectedPage("no-tours.html"));
    // Each tour is one line of the menu: no tours gives 28 lines, and the two tours of the name
    // test give 30.
    EXPECT_EQ(lines().size(), 28u);
    EXPECT_EQ(seen.back(), expectedPage("no-tours.html"));
    EXPECT_EQ(readFile(showFolder() / "Stops/--- Entry ---/description.xml"), editorTwin);
}

TEST_F(ToursPageTest, NothingIsWrittenForAnAddressOrWithoutAnEntryStop)
{
    // The description now points to an address, not a file, so adding a tour writes nothing; a
    // null entry stop writes nothing either, and neither case reports an error.
    entry->getDescription().setUrl("https://example.org/tours.html");
    const auto before = contents();
    tours->add("Main", entry, writer);
    tours->add("Short", nullptr, writer);
    EXPECT_EQ(contents(), before);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ToursPageTest, APageOutsideTheExhibitionIsNeverWritten)
{
    ASSERT_TRUE(writeFile(dir / "outside.html", "outside"));
    ASSERT_TRUE(writeFile(showFolder() / "own.html", "own"));
    // "../outside.html" resolves outside the exhibition, so the file there must keep its bytes.
    entry->getDescription().setFile(exhibition(), "../outside.html");
    tours->add("Main", entry, writer);
    EXPECT_EQ(readFile(dir / "outside.html"), "outside");

    entry->getDescription().setFile(exhibition(), "own.html");
    tours->add("Short", entry, writer);
    // own.html lies inside the exhibition, so it is replaced by the generated menu, which opens
    // with "<html>" and CR LF.
    EXPECT_EQ(readFile(showFolder() / "own.html").substr(0, 8), "<html>\r\n");
}

TEST_F(ToursPageTest, ANameWithQuotesMarkupAndPercentReadsBackThroughTheLink)
{
    // The name check refuses the backslash for new tours; a document may still carry one.
    const std::string name = "l'arte \"x\" <b> & %41 \\";
    TiXmlElement read("tours");
    TiXmlElement tour("tour");
    tour.SetAttribute("name", name);
    read.InsertEndChild(tour);
    // Reading from XML skips the check for new names, so the backslash gets in; with a null
    // listener nothing is heard.
    tours = Tours::fromXml(*stops, &read, nullptr);
    ASSERT_EQ(tours->getNames(), std::vector<std::string>{name});
    tours->add("Main", entry, writer);
    const std::vector<std::string> page = lines();
    ASSERT_EQ(page.size(), 30u);
    const std::string& link = page[26];

    // The attribute ends at the first double quote, the link text at the first "<".
    const std::string open = "<h1><a href=\"";
    ASSERT_EQ(link.compare(0, open.size(), open), 0) << link;
    // If the name's own quote reached the page raw, the attribute would end early and the check
    // for "\">" would fail.
    const std::size_t attributeEnd = link.find('"', open.size());
    ASSERT_NE(attributeEnd, std::string::npos);
    const std::string attribute = link.substr(open.size(), attributeEnd - open.size());
    ASSERT_EQ(link.compare(attributeEnd, 2, "\">"), 0) << link;
    const std::size_t textEnd = link.find('<', attributeEnd);
    ASSERT_EQ(link.substr(textEnd), "</a></h1>");
    const std::string linkText = link.substr(attributeEnd + 2, textEnd - attributeEnd - 2);

    wxHtmlEntitiesParser entities;
    // Decoding entities must give back the exact name as text and a link whose arguments survive
    // quoting and percent decoding.
    const std::string href = entities.Parse(wxString::FromUTF8(attribute)).utf8_string();
    EXPECT_EQ(entities.Parse(wxString::FromUTF8(linkText)).utf8_string(), name);

    const std::optional<qem::ScriptCall> call = qem::parseScriptCall(href);
    ASSERT_TRUE(call) << href;
    EXPECT_EQ(call->object, "Client");
    EXPECT_EQ(call->function, "linkSelected");
    EXPECT_EQ(call->arguments, (std::vector<std::string>{"link", "8#" + name}));
}

TEST_F(ToursPageTest, AFailedWriteLeavesTheOldPageWholeAndIsReported)
{
    tours->add("Main", entry, writer);
    const std::string before = readFile(page);
    // From here every write sends half the page to disk and then fails with ENOSPC.
    qem::setFileWriter([](int descriptor, std::string_view bytes) {
        // Half of the page reaches the disk, then the disk is full.
        if (::write(descriptor, bytes.data(), bytes.size() / 2) < 0)
            return false;
        errno = ENOSPC;
        return false;
    });

    tours->add("Short", entry, writer);
    // The old page survives whole, so the half-written bytes cannot have gone into the page
    // itself.
    EXPECT_EQ(readFile(page), before);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(page.string()), std::string::npos) << errors()[0];
    // The tour stays added even though its page could not be written.
    EXPECT_EQ(tours->getNames(), (std::vector<std::string>{"Main", "Short"}));
    // No temporary ".partial" file is left beside the page.
    for (const auto& file : fs::directory_iterator(page.parent_path()))
        EXPECT_EQ(file.path().filename().string().find(".partial"), std::string::npos) << file.path();
}

} // namespace
