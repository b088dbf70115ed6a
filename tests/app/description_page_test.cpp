// A stop's description page as the description editor saves it: the first paragraph framed, and the command
// links read back as the names the description panel reports when they are clicked.

#include "CaseNames.h"
#include "DescriptionPage.h"
#include "NaviLink.h"
#include "NaviText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The lines the toolkit's HTML writer gives for a page whose first paragraph is indented.
const std::string kHead = "<html><head></head><body>\n";
const std::string kIndented =
    "<font face=\"Serif\" size=\"5\" color=\"#000000\" ><p align=\"left\"><table border=0 "
    "cellpadding=0 cellspacing=0><tr><td width=\"25\"></td><td>First</td></tr></table></p>";
const std::string kFramed =
    "<font face=\"Serif\" size=\"5\" color=\"#000000\" ><p align=\"left\"><table border=1 "
    "cellpadding=5 cellspacing=0 width=\"100%\"><tr><td width=\"25\"></td><td>First</td></tr>"
    "</table></p>";
const std::string kLaterTable =
    "<p><table border=0 cellpadding=0 cellspacing=0><tr><td>Later</td></tr></table></p>";
const std::string kTail = "</font></body></html>\n";

struct FrameCase
{
    const char* name;
    std::string page;
    std::string saved;
};

std::ostream& operator<<(std::ostream& out, const FrameCase& c)
{
    return out << c.name;
}

class FrameFirstParagraphTest : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P(FrameFirstParagraphTest, FramesOnlyTheFirstTableOfTheSecondLine)
{
    EXPECT_EQ(qem::frameFirstParagraph(GetParam().page), GetParam().saved);
}

const FrameCase kFrameCases[] = {
    {"IndentedFirstParagraph", kHead + kIndented + "\n\n" + kTail, kHead + kFramed + "\n\n" + kTail},
    {"OnlyTheFirstOccurrenceOnLineTwo", kHead + kIndented + kLaterTable + "\n" + kTail,
     kHead + kFramed + kLaterTable + "\n" + kTail},
    {"LaterLinesStayAsTheyAre", kHead + "<p>plain</p>\n" + kLaterTable + "\n" + kTail,
     kHead + "<p>plain</p>\n" + kLaterTable + "\n" + kTail},
    {"LineTwoGetsTheNativeLineEndOthersKeepTheirs",
     "<html>\r\n" + kIndented + "\r\n" + kLaterTable + "\r\n" + kTail,
     "<html>\r\n" + kFramed + "\n" + kLaterTable + "\r\n" + kTail},
    {"LineTwoWithoutLineEnd", kHead + kIndented, kHead + kFramed + "\n"},
    {"OldMacLineEnds", "<html>\r" + kIndented + "\r" + kLaterTable,
     "<html>\r" + kFramed + "\n" + kLaterTable},
    {"OneLine", kHead, kHead},
    {"OneLineWithoutLineEnd", kIndented, kIndented},
    {"MissingPage", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Pages, FrameFirstParagraphTest, ::testing::ValuesIn(kFrameCases),
                         qem::test::CaseName());

/// A link as the editor writes it into a page.
std::string anchor(const std::string& address, const std::string& text)
{
    return "<a href=\"" + qem::escapeHtml(address, false) + "\">" + qem::escapeHtml(text, false) + "</a>";
}

std::string command(const std::string& name)
{
    return anchor(qem::commandLinkAddress(name), name);
}

TEST(DescriptionLinks, TheTwoFormsOfLink)
{
    EXPECT_EQ(qem::commandLinkAddress("Hall"), "javascript:Client.linkSelected('Hall','0')");
    EXPECT_EQ(qem::addressLinkAddress("http://example.org/a?b=1"),
              "javascript:Client.linkSelected('open','http://example.org/a?b=1')");
    for (const std::string name : {"x", "l'opera", "a\\", "','0')", "50%"}) {
        SCOPED_TRACE(name);
        const std::string link = qem::commandLinkAddress(name);
        EXPECT_EQ(link.substr(link.size() - 6), "','0')");
    }
}

TEST(DescriptionLinks, CommandLinksAreReadInPageOrderWithTheirDuplicates)
{
    const std::string page = kHead + "<p>" + command("Second") + " and " + command("First") + "</p>\n<p>" +
                             anchor(qem::addressLinkAddress("http://example.org"), "web") +
                             command("Second") + "</p>\n" + kTail;
    EXPECT_EQ(qem::commandLinkNames(page), (Names{"Second", "First", "Second"}));
}

// Links that run an action (a page may hold them, as the entry stop's menu of tours does) name no link, and
// the command link after them keeps its name.
TEST(DescriptionLinks, ActionLinksNameNothing)
{
    const auto action = [](const std::string& text, const std::string& actionText) {
        return anchor("javascript:Client.linkSelected('" + text + "','" + actionText + "')", text);
    };
    const std::string page = kHead + "<p>" + action("Vase", "1#Vase") + "</p>\n<p>" +
                             action("Main", "8#Main") + "</p>\n<p>" + command("next") + "</p>\n" + kTail;
    EXPECT_EQ(qem::commandLinkNames(page), Names{"next"});
}

TEST(DescriptionLinks, ReadingStopsAtALinkWithoutItsEnd)
{
    const std::string page = "<p>" + command("a") +
                             "<a href=\"javascript:Client.linkSelected('broken\">b</a>" + command("c") +
                             "</p>";
    // The broken link's attribute ends before any command link's end: it names nothing, and the next link
    // is read as it stands.
    EXPECT_EQ(qem::commandLinkNames(page), (Names{"a", "c"}));
    EXPECT_EQ(qem::commandLinkNames("<p>" + command("a") + "<a href=\"javascript:Client.linkSelected('cut"),
              Names{"a"});
}

TEST(DescriptionLinks, LinesAreJoinedBeforeReading)
{
    const std::string link = qem::commandLinkAddress("split");
    EXPECT_EQ(
        qem::commandLinkNames("<a href=\"" + link.substr(0, 20) + "\r\n" + link.substr(20) + "\">x</a>"),
        Names{"split"});
}

TEST(DescriptionLinks, PagesWithoutCommandLinksHaveNoNames)
{
    EXPECT_EQ(qem::commandLinkNames(""), Names{});
    EXPECT_EQ(qem::commandLinkNames(kHead + anchor(qem::addressLinkAddress("x.org"), "x") + kTail), Names{});
}

// Whatever the author selected, the name read back is the text, and is what the panel reports on a click.
TEST(DescriptionLinks, NamesSurviveTheEscapingOfThePage)
{
    for (const std::string name :
         {"l'opera", "a\"b", "x & y", "<b>", "50%41", "back\\slash", "\xC3\xA8", "','0')"}) {
        SCOPED_TRACE(name);
        const std::string page = kHead + "<p>" + command(name) + "</p>\n" + kTail;
        EXPECT_EQ(qem::commandLinkNames(page), Names{name});

        const std::string href = qem::escapeHtml(qem::commandLinkAddress(name), false);
        const std::optional<qem::ScriptCall> clicked = qem::parseScriptCall(qem::unescapeHtml(href));
        ASSERT_TRUE(clicked.has_value());
        EXPECT_EQ(clicked->arguments, Names({name, "0"}));
    }
}

} // namespace
