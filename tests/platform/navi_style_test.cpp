// What the HTML panel takes from a page's own style sheets: the page's background, text colour, alignment
// and padding, and its links' colour and decoration, as the rules for the page and for links declare them.

#include "NaviStyle.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using qem::PageStyle;
using qem::readPageStyle;

// Wraps a sheet in a small page whose single style element holds it, under a body that sets
// nothing.
std::string styled(const std::string& sheet)
{
    return "<html><head><style type=\"text/css\">" + sheet + "</style></head><body>text</body></html>";
}

TEST(PageStyleSheet, TheListOfToursReadsAsItIsWritten)
{
    // Every line ends in CRLF, and the a:hover rule follows the a rule, so a reader that took the
    // last link rule whatever its pseudo-class would report #FFFFFF.
    const std::string page =
        "<html>\r\n<head>\r\n<style type=\"text/css\">\r\nbody {\r\n"
        "padding:25px 25px 25px 25px;\r\nbackground-color: #293C24;\r\nfont-size: 14px;\r\n"
        "color: #EAECA4;\r\nfont-family: Verdana, Arial, Helvetica, sans-serif;\r\n"
        "text-align: center;\r\n}\r\nh1 {\r\nfont-size: 28px;\r\n}\r\na {\r\n"
        "text-decoration: none;\r\ncolor: #EAECA4;\r\n}\r\na:hover {\r\ncolor: #FFFFFF;\r\n"
        "border-bottom: 1px solid #FFFFFF;\r\nborder-top: 1px solid #FFFFFF;\r\n}\r\n"
        "</style>\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n";
    const PageStyle style = readPageStyle(page);
    EXPECT_EQ(style.background, "#293C24");
    EXPECT_EQ(style.color, "#EAECA4");
    EXPECT_EQ(style.textAlign, "center");
    EXPECT_EQ(style.linkColor, "#EAECA4") << "a:hover is not how a link looks at rest";
    EXPECT_EQ(style.linkDecoration, "none");
    // Four lengths, read as top, right, bottom, left.
    EXPECT_EQ(style.padding, (std::array<int, 4>{25, 25, 25, 25}));
}

TEST(PageStyleSheet, RulesAndDeclarations)
{
    struct Case
    {
        const char* name;
        std::string html;
        PageStyle expected;
    };
    // Builds an expected PageStyle; -1 on a padding side means the sheet set nothing readable for
    // it.
    const auto style = [](std::string background, std::string color, std::string align, std::string link,
                          std::string decoration, std::array<int, 4> padding = {-1, -1, -1, -1}) {
        return PageStyle{background, color, align, link, decoration, padding};
    };
    // Values keep their case except text-align and text-decoration, which come back lower case:
    // "Right" gives "right" and "NONE" gives "none". A selector list that names HTML counts for
    // the page even next to P, A:link counts for links, and the bgcolor attribute is not a style
    // sheet, so it is not read.
    const Case cases[] = {
        {"no style sheet", "<html><body bgcolor=\"#000000\">x</body></html>", style("", "", "", "", "")},
        {"a later rule wins", styled("body{color:red} body{color:blue}"), style("", "blue", "", "", "")},
        {"selector lists, case and spaces",
         styled(" HTML , P { Background-Color : Navy } A:link{COLOR:#fff}"),
         style("Navy", "", "", "#fff", "")},
        {"rules for anything else are skipped", styled("p{color:red} a:hover{color:red} .a{color:red}"),
         style("", "", "", "", "")},
        {"a one-word background is its colour", styled("body{background:#123456}"),
         style("#123456", "", "", "", "")},
        {"a background of several words is not read", styled("body{background:url(x.png) red}"),
         style("", "", "", "", "")},
        {"!important is dropped", styled("a{text-decoration:NONE !important}"),
         style("", "", "", "", "none")},
        {"comments are nothing", styled("/* body{color:red} */ body{/*x*/color:green}"),
         style("", "green", "", "", "")},
        {"at-rules with blocks are skipped whole",
         styled("@media print { body { color: red } } a{color:blue}"), style("", "", "", "blue", "")},
        {"several style elements", "<style>body{color:red}</style><p>x</p><STYLE>a{color:red}</STYLE>",
         style("", "red", "", "red", "")},
        {"an unclosed element and block", "<style>body{text-align:Right", style("", "", "right", "", "")},
        {"declarations without a colon or a value", styled("body{color; text-align:; color:teal}"),
         style("", "teal", "", "", "")},
        {"padding of two lengths", styled("body{padding:4px 10px}"),
         style("", "", "", "", "", {4, 10, 4, 10})},
        {"padding of three lengths", styled("body{padding:1px 2px 3px}"),
         style("", "", "", "", "", {1, 2, 3, 2})},
        {"padding sides, zero without a unit, other units not read",
         styled("body{padding:0; padding-left:7px; padding-top:2em}"),
         style("", "", "", "", "", {-1, 0, 0, 7})},
        {"padding of five lengths is not read", styled("body{padding:1px 1px 1px 1px 1px}"),
         style("", "", "", "", "")},
    };
    // In the padding cases, two lengths give top and bottom 4 and right and left 10, and three
    // give 1, 2, 3 with left copying right's 2. In the sides case, padding:0 sets all four to 0,
    // padding-left then sets 7, and padding-top:2em puts top back to -1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageStyle read = readPageStyle(c.html);
        EXPECT_EQ(read.background, c.expected.background);
        EXPECT_EQ(read.color, c.expected.color);
        EXPECT_EQ(read.textAlign, c.expected.textAlign);
        EXPECT_EQ(read.linkColor, c.expected.linkColor);
        EXPECT_EQ(read.linkDecoration, c.expected.linkDecoration);
        // Padding is compared as a whole array, so a side set when it should not be fails too.
        EXPECT_EQ(read.padding, c.expected.padding);
    }
}

TEST(PageStyleSheet, ShortHexColoursWiden)
{
    // A three-digit hex colour doubles each digit and keeps its case, with the surrounding spaces
    // trimmed; "#12g" is not hex, so it comes back as given, as does a name.
    EXPECT_EQ(qem::styleColour(" #aB3 "), "#aaBB33");
    EXPECT_EQ(qem::styleColour("#293C24"), "#293C24");
    EXPECT_EQ(qem::styleColour("#12g"), "#12g");
    EXPECT_EQ(qem::styleColour("navy"), "navy");
}

} // namespace
