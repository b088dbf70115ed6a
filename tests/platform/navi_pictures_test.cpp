// Pictures of a page that give one dimension get the other in their own proportion before the renderer reads
// the page; every other tag stays as it is.

#include "CaseNames.h"
#include "NaviPictures.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// One row of the table: a page and what withPictureProportions must turn it into.
struct PictureCase
{
    const char* name;
    std::string page;
    std::string expected; // empty: the page stays as it is
};

// Lets gtest print a failing parameter by its case name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const PictureCase& c)
{
    return out << c.name;
}

// The pictures the pages name, by address; any other cannot be read.
const std::map<std::string, qem::PictureSize> kPictures = {
    {"wide.png", {640, 480}},
    {"tall.png", {100, 200}},
    {"a&b.png", {640, 480}},
    {"empty.png", {0, 0}},
};

// Traced on wide.png, 640 by 480: width 120 gives height 120 * 480 / 640 = 90, and height 60 gives
// width 60 * 640 / 480 = 80; tall.png, 100 by 200, with width 33 gives 66. The missing dimension
// goes in as a quoted attribute right after the tag name, while the tag's own case and quotes
// stay. "a&amp;b.png" is looked up as "a&b.png", so references in the address are resolved first.
const PictureCase kCases[] = {
    {"WidthOnly", R"(<p>Text <img src="wide.png" width="120"> after</p>)",
     R"(<p>Text <img height="90" src="wide.png" width="120"> after</p>)"},
    {"HeightOnlyAnyCase", "<IMG SRC='wide.png' HEIGHT=60>", "<IMG width=\"80\" SRC='wide.png' HEIGHT=60>"},
    {"Rounded", "<img src=tall.png width=33>", "<img height=\"66\" src=tall.png width=33>"},
    {"PixelsWithTheirUnit", "<img src=wide.png width=\"120px\">",
     "<img height=\"90\" src=wide.png width=\"120px\">"},
    {"SelfClosing", "<img src=wide.png width=120/>", "<img height=\"90\" src=wide.png width=120/>"},
    {"FirstOfARepeatedAttribute", "<img src=wide.png width=120 width=320>",
     "<img height=\"90\" src=wide.png width=120 width=320>"},
    {"QuotedGreaterThan", R"(<img alt="a > b" src="wide.png" width="120">)",
     R"(<img height="90" alt="a > b" src="wide.png" width="120">)"},
    {"AddressWithReferences", R"(<img src="a&amp;b.png" width="64">)",
     R"(<img height="48" src="a&amp;b.png" width="64">)"},
    {"EveryPictureOfThePage", "<img src=wide.png width=64><br><img src=tall.png height=50>",
     "<img height=\"48\" src=wide.png width=64><br><img width=\"25\" src=tall.png height=50>"},
    {"BothDimensions", "<img src=wide.png width=10 height=10>", ""},
    {"NeitherDimension", "<img src=wide.png>", ""},
    {"PerCent", "<img src=wide.png width=\"50%\">", ""},
    {"NoNumber", "<img src=wide.png width=\"wide\">", ""},
    {"NoAddress", "<img width=120>", ""},
    {"UnreadablePicture", "<img src=missing.png width=120>", ""},
    {"PictureOfNoSize", "<img src=empty.png width=120>", ""},
    {"InAComment", "<!-- <img src=wide.png width=120> --><p>x</p>", ""},
    {"Unterminated", "<p>x</p><img src=wide.png width=120", ""},
    {"OtherTags", "<image src=wide.png width=120><imgs src=wide.png width=120>", ""},
};

class PictureProportions : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(PictureProportions, KeepTheirShape)
{
    const PictureCase& c = GetParam();
    // The lookup stands in for reading the picture: an address outside kPictures gives nullopt,
    // and that tag stays as written.
    const std::string result = qem::withPictureProportions(
        c.page, [](const std::string& address) -> std::optional<qem::PictureSize> {
            const auto found = kPictures.find(address);
            if (found == kPictures.end())
                return std::nullopt;
            return found->second;
        });
    // An empty expected value means the output must equal the input byte for byte.
    EXPECT_EQ(result, c.expected.empty() ? c.page : c.expected);
}

// CaseName is passed as gtest's name generator, so each instance takes the name it gives.
INSTANTIATE_TEST_SUITE_P(Table, PictureProportions, ::testing::ValuesIn(kCases), qem::test::CaseName());

// Only the pictures that need a size are read, each once.
TEST(PictureProportionsReading, AsksOnlyForPicturesGivenOneDimension)
{
    std::vector<std::string> asked;
    // a.png has neither dimension, b.png both and d.png a percentage, so none of them needs
    // reading; only c.png and e.png, each with one plain number, are asked about, in page order.
    qem::withPictureProportions("<img src=a.png><img src=b.png width=1 height=2><img src=c.png width=3>"
                                "<img src=d.png height=\"4%\"><img src=e.png height=5>",
                                [&](const std::string& address) -> std::optional<qem::PictureSize> {
                                    asked.push_back(address);
                                    // Every answer is nullopt, so the page is left alone and only
                                    // the questions are checked.
                                    return std::nullopt;
                                });
    EXPECT_EQ(asked, (std::vector<std::string>{"c.png", "e.png"}));
}

} // namespace
