// The files a page picked as a stop's description brings along: the addresses its markup and style sheets
// name, which of them name files of its folder, and the files found for a page in a folder of its own.

#include "CaseNames.h"
#include "PageFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;
using qem::test::TempDir;
using qem::test::writeFile;

struct AddressCase
{
    const char* name;
    std::string html;
    Texts addresses;
};

std::ostream& operator<<(std::ostream& out, const AddressCase& c)
{
    return out << c.name;
}

class PageAddresses : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(PageAddresses, AreReadFromTheMarkup)
{
    EXPECT_EQ(qem::pageAddresses(GetParam().html), GetParam().addresses);
}

const AddressCase kAddressCases[] = {
    {"EveryNamingAttribute",
     "<body background=\"paper.jpg\"><img src=\"a.png\"><a href='b.html'>b</a><link rel=stylesheet "
     "href=site.css><video poster=\"v.jpg\"></video><object data=\"o.svg\"></object></body>",
     {"paper.jpg", "a.png", "b.html", "site.css", "v.jpg", "o.svg"}},
    {"NamesAndQuotesInAnyCase", "<IMG SRC = \"A.PNG\" ALT='x>y'><Img Src=b.png >", {"A.PNG", "b.png"}},
    {"ReferencesDecoded", "<img src=\"a&amp;b.png\"><a href=\"c&#39;d.html\">x</a>", {"a&b.png", "c'd.html"}},
    {"StylesAttributesAndElements",
     "<p style=\"background: url('bg.png')\">x</p><style>@import \"more.css\"; /* url(no.png) */ "
     "h1 { background: url( h1.png ) }</style>",
     {"bg.png", "more.css", "h1.png"}},
    {"CommentsScriptsAndOtherAttributesSkipped",
     "<!-- <img src=\"old.png\"> --><script>var s = '<img src=\"no.png\">';</script><img alt=\"src=x.png\" "
     "title=a.png><a name=\"top\">t</a><img src=\"\">",
     {}},
    {"TextThatIsNoTag", "1 < 2 and <3 <img src=a.png>", {"a.png"}},
    {"AnUnclosedTagEndsTheReading", "<img src=\"a.png\"><img src=\"b", {"a.png", "b"}},
};

INSTANTIATE_TEST_SUITE_P(Pages, PageAddresses, ::testing::ValuesIn(kAddressCases), qem::test::CaseName());

TEST(StyleAddresses, AreTheUrlsAndImports)
{
    EXPECT_EQ(qem::styleAddresses("@import url(base.css); @import 'print.css';\n"
                                  "body { background: URL(\"img/bg.png\") } /* url(gone.png) */ p{x:url()}"),
              (Texts{"base.css", "print.css", "img/bg.png"}));
}

struct NamedCase
{
    const char* address;
    qem::NamedFile::Kind kind;
    const char* path;
    const char* base = ""; // the folder of the file that holds the address
};

// Only relative addresses that stay inside the folder name files of it; whatever would reach outside it is
// told apart from what names no file at all.
TEST(NamedFiles, OnlyRelativeAddressesInsideTheFolderNameItsFiles)
{
    using Kind = qem::NamedFile::Kind;
    const NamedCase cases[] = {
        {"a.png", Kind::Local, "a.png"},
        {"./img//a.png", Kind::Local, "img/a.png"},
        {"img\\a.png", Kind::Local, "img/a.png"},
        {"my%20picture.png?v=2#top", Kind::Local, "my picture.png"},
        {" page two.html ", Kind::Local, "page two.html"},
        {"img/../a.png", Kind::Local, "a.png"},
        {"../img/a.png", Kind::Local, "img/a.png", "css"},
        {"../../a.png", Kind::Outside, "", "css"},
        {"../a.png", Kind::Outside, ""},
        {"img/../../a.png", Kind::Outside, ""},
        {"img/..%2F..%2Fa.png", Kind::Outside, ""},
        {"%2E%2E/a.png", Kind::Outside, ""},
        {"/etc/passwd", Kind::Outside, ""},
        {"\\\\server\\share\\a.png", Kind::Outside, ""},
        {"C:/pictures/a.png", Kind::Outside, ""},
        {"file:///home/me/a.png", Kind::Outside, ""},
        {"FILE:a.png", Kind::Outside, ""},
        {"http://example.org/a.png", Kind::Elsewhere, ""},
        {"mailto:me@example.org", Kind::Elsewhere, ""},
        {"javascript:Client.linkSelected('Hall','0')", Kind::Elsewhere, ""},
        {"data:image/png;base64,AAAA", Kind::Elsewhere, ""},
        {"#place", Kind::Elsewhere, ""},
        {"./", Kind::Elsewhere, ""},
        {"", Kind::Elsewhere, ""},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.address);
        const qem::NamedFile named = qem::namedFile(c.address, c.base);
        EXPECT_EQ(named.kind, c.kind);
        EXPECT_EQ(named.path, c.path);
    }
}

// The address a scene names a written file by: a valid relative url that reads back as the file's name,
// whatever the name holds.
TEST(FileAddresses, EscapeWhatAUrlCannotHoldAndReadBackAsTheName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"wood.png", "wood.png"},
        {"old wood.png", "old%20wood.png"},
        {"duck zaeCM.jpg", "duck%20zaeCM.jpg"},
        {"a#1?b%2.png", "a%231%3Fb%252.png"},
        {"say \"hi\".png", "say%20%22hi%22.png"},
        {"Sala \xC3\x91"
         "and\xC3\xBA.wrl",
         "Sala%20%C3%91and%C3%BA.wrl"},
        {"C:name.png", "C%3Aname.png"},
        {"maps/wall_1-b~.png", "maps/wall_1-b~.png"},
    };
    for (const auto& [name, address] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(qem::fileAddress(name), address);
        const qem::NamedFile named = qem::namedFile(qem::fileAddress(name));
        EXPECT_EQ(named.kind, qem::NamedFile::Local);
        EXPECT_EQ(named.path, name);
    }
}

// However many files are missing, the lines that tell them fit a screen: the first ones, then how many
// more; a run of frames is one line.
TEST(MissedFilesText, ListsAScreenfulAtMostAndARunAsOneLine)
{
    std::vector<qem::MissedFile> missed;
    missed.push_back({"flame_1.png", "hall.material", qem::MissedFile::NotFound, "flame_9.png", 9});
    for (int i = 0; i < 63; ++i)
        missed.push_back({"texture" + std::to_string(i) + ".jpg", "Examples.material"});
    const std::string text = qem::missedFilesText("robot.scene", missed);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(qem::kMostMissedLines));
    EXPECT_EQ(
        text.rfind(
            "\nflame_1.png \xE2\x80\xA6 flame_9.png (in hall.material): none of these 9 files is there", 0),
        0u)
        << text;
    EXPECT_EQ(text.substr(text.rfind('\n')), "\nand 53 more files") << text;
    const std::string whole = qem::missedFilesText("robot.scene", {missed.begin(), missed.begin() + 12});
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 12) << "a list that fits is shown whole";
}

// A page in a folder of its own, among files it does not name: the page comes first, then what it names in
// page order; a linked page brings its picture and style sheet but not the pages it links to; a style sheet
// brings its pictures; every file comes once; names that lead out of the folder and files that are not there
// are told, with the file that names them.
TEST(FilesOfPage, AreThePageAndWhatItNames)
{
    TempDir dir;
    const auto page = dir / "home" / "page.html";
    writeFile(page, "<html><head><link rel=\"stylesheet\" href=\"css/site.css\"></head><body>"
                    "<img src=\"img/a.png\"><img src=\"img/a.png\"><a href=\"more/two.html\">two</a>"
                    "<a href=\"page.html#top\">top</a><a href=\"http://example.org\">web</a>"
                    "<img src=\"../secret.png\"><img src=\"gone.png\"></body></html>");
    writeFile(dir / "home" / "css" / "site.css",
              "body { background: url(paper.jpg) } h1 { x: url(../img/a.png) } h2 { x: url(../../up.png) }");
    writeFile(dir / "home" / "css" / "paper.jpg", "paper");
    writeFile(dir / "home" / "img" / "a.png", "a");
    writeFile(dir / "home" / "more" / "two.html", "<img src=\"b.png\"><a href=\"three.html\">3</a>"
                                                  "<link href=\"two.css\" rel=\"stylesheet\">");
    writeFile(dir / "home" / "more" / "b.png", "b");
    writeFile(dir / "home" / "more" / "two.css", "p { }");
    writeFile(dir / "home" / "more" / "three.html", "three");
    writeFile(dir / "home" / "big.iso", "not named");
    writeFile(dir / "secret.png", "outside");

    const qem::PageFiles files = qem::filesOfPage(page.string());
    EXPECT_EQ(files.files, (Texts{"page.html", "css/site.css", "img/a.png", "more/two.html", "css/paper.jpg",
                                  "more/b.png", "more/two.css"}));
    Texts missed;
    for (const qem::MissedFile& m : files.missed)
        missed.push_back(m.from + ": " + m.address +
                         (m.why == qem::MissedFile::Outside ? " outside" : " missing"));
    EXPECT_EQ(missed, (Texts{"page.html: ../secret.png outside", "page.html: gone.png missing",
                             "css/site.css: ../../up.png outside"}));
}

} // namespace
