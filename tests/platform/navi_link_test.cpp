/*
 * Tests the helpers behind the HTML panels' links and text: reading a "javascript:" link into an
 * object, a function and string arguments, writing such a call back as an address, sorting a link
 * by kind and resolving it against the page's file address, and turning paths into file addresses
 * and back. It also covers decoding page bytes, escaping and unescaping HTML, completing typed
 * addresses and decoding "data:" addresses. Two parameterised suites take their rows through
 * GetParam, with names from qem::test::CaseName. The other tests loop over local tables under
 * SCOPED_TRACE, so a failure names its row. No test depends on another's state.
 */
#include "AddressCases.h"
#include "CaseNames.h"
#include "NaviLink.h"
#include "NaviText.h"

#include <gtest/gtest.h>

#include <optional>

using qem::LinkTarget;
using qem::ScriptCall;

namespace {

// One row of the script-call table: the link text as a page would hold it, and what parsing it
// must give.
struct CallCase
{
    const char* name;
    std::string href;
    // std::nullopt and an empty vector differ: nullopt means parseScriptCall must return no value,
    // while the NoArguments row's empty Args means a valid call with zero arguments.
    std::optional<std::vector<std::string>> arguments; // of Client.linkSelected; none: no call at all
};

// gtest prints a failing parameter through this, so the report shows the row's name instead of the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const CallCase& c)
{
    return out << c.name;
}

class ScriptCallTest : public ::testing::TestWithParam<CallCase>
{
};

// An accepted link must give exactly the listed arguments, under object "Client" and function
// "linkSelected". A rejected one must give no value at all, so a link is never half read.
TEST_P(ScriptCallTest, ReadsTheCallAsABrowserWouldOrNotAtAll)
{
    const CallCase& c = GetParam();
    const std::optional<ScriptCall> call = qem::parseScriptCall(c.href);
    // Return at once for rows that expect rejection; the checks below would dereference an empty
    // optional.
    if (!c.arguments) {
        EXPECT_FALSE(call.has_value());
        return;
    }
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->object, "Client");
    EXPECT_EQ(call->function, "linkSelected");
    EXPECT_EQ(call->arguments, *c.arguments);
}

using Args = std::vector<std::string>;

// Rows up to TrailingComma must parse, covering quotes, blanks, escapes, percent-encoding and a
// trailing comma. Rows from NotJavascript on must be rejected, as must anything more than one call
// whose arguments are all string literals: numbers, expressions, nested calls, script before or
// after, no object. Raw tabs and line breaks are dropped before parsing, as
// TabsAndLineBreaksDropped shows. A percent-encoded line break inside a text is instead refused,
// as PercentLineBreakInText shows.
const CallCase kCallCases[] = {
    {"SingleQuotes", "javascript:Client.linkSelected('link','8#Main')", Args{"link", "8#Main"}},
    {"DoubleQuotes", "javascript:Client.linkSelected(\"x\",\"0\")", Args{"x", "0"}},
    {"MixedQuotes", "javascript:Client.linkSelected('open',\"http://example.org/a?b=1\")",
     Args{"open", "http://example.org/a?b=1"}},
    {"BlanksAndSemicolon", "  javascript: Client . linkSelected ( 'a' ,\t'b' ) ;  ", Args{"a", "b"}},
    {"SchemeInCapitals", "JavaScript:Client.linkSelected('a','b')", Args{"a", "b"}},
    {"EscapedQuotes", R"(javascript:Client.linkSelected('it\'s','say \"hi\"'))", Args{"it's", "say \"hi\""}},
    {"OtherQuoteInside", R"(javascript:Client.linkSelected("it's",'say "hi"'))", Args{"it's", "say \"hi\""}},
    {"BackslashAndControlEscapes", R"(javascript:Client.linkSelected('a\\b','c\nd\te'))",
     Args{"a\\b", "c\nd\te"}},
    {"UnicodeEscapes", R"(javascript:Client.linkSelected('Citt\u00e0','\x41\u{1F600}\uD83D\uDE00'))",
     Args{"Citt\xC3\xA0", "A\xF0\x9F\x98\x80\xF0\x9F\x98\x80"}},
    {"OctalEscapes", R"(javascript:Client.linkSelected('\101\0','\8'))", Args{std::string("A\0", 2), "8"}},
    {"Utf8Text", "javascript:Client.linkSelected('Citt\xC3\xA0','Caff\xC3\xA8 \xE2\x82\xAC')",
     Args{"Citt\xC3\xA0", "Caff\xC3\xA8 \xE2\x82\xAC"}},
    {"PercentEncodedUtf8", "javascript:Client.linkSelected('Citt%C3%A0','0')", Args{"Citt\xC3\xA0", "0"}},
    {"PercentEncodedWholeCall", "javascript:Client.linkSelected(%27a%20b%27%2C%220%22)", Args{"a b", "0"}},
    {"PercentEscapedBackslashQuote", "javascript:Client.linkSelected('it%5C%27s','0')", Args{"it's", "0"}},
    {"StrayPercentStays", "javascript:Client.linkSelected('100%','%zz')", Args{"100%", "%zz"}},
    {"BadUtf8BecomesReplacement", "javascript:Client.linkSelected('%FF','0')", Args{"\xEF\xBF\xBD", "0"}},
    {"TabsAndLineBreaksDropped", "javascript:Client.link\nSelected('a\tb','c\r\nd')", Args{"ab", "cd"}},
    {"NoArguments", "javascript:Client.linkSelected()", Args{}},
    {"EmptyTexts", "javascript:Client.linkSelected('','')", Args{"", ""}},
    {"ThreeArguments", "javascript:Client.linkSelected('a','b','c')", Args{"a", "b", "c"}},
    {"TrailingComma", "javascript:Client.linkSelected('a','b',)", Args{"a", "b"}},

    {"NotJavascript", "http://example.org/Client.linkSelected('a','b')", std::nullopt},
    {"UnterminatedText", "javascript:Client.linkSelected('a,'b')", std::nullopt},
    {"MismatchedQuotes", "javascript:Client.linkSelected('a\",'b')", std::nullopt},
    {"MissingBracket", "javascript:Client.linkSelected('a','b'", std::nullopt},
    {"MissingComma", "javascript:Client.linkSelected('a' 'b')", std::nullopt},
    {"LoneComma", "javascript:Client.linkSelected(,)", std::nullopt},
    {"NumberArgument", "javascript:Client.linkSelected('a',0)", std::nullopt},
    {"ExpressionArgument", "javascript:Client.linkSelected('a'+'b','c')", std::nullopt},
    {"CallArgument", "javascript:Client.linkSelected(alert(1),'c')", std::nullopt},
    {"MoreScriptAfter", "javascript:Client.linkSelected('a','b');alert(1)", std::nullopt},
    {"ScriptBefore", "javascript:alert(1);Client.linkSelected('a','b')", std::nullopt},
    {"NoObject", "javascript:linkSelected('a','b')", std::nullopt},
    {"PercentLineBreakInText", "javascript:Client.linkSelected('a%0Ab','c')", std::nullopt},
    {"BadHexEscape", R"(javascript:Client.linkSelected('\xZ1','c'))", std::nullopt},
    {"BadUnicodeEscape", R"(javascript:Client.linkSelected('\u12','c'))", std::nullopt},
    {"VoidLink", "javascript:void(0)", std::nullopt},
};

// The fourth argument gives each generated test its name; the printer above only serves failure
// messages.
INSTANTIATE_TEST_SUITE_P(Links, ScriptCallTest, ::testing::ValuesIn(kCallCases), qem::test::CaseName());

// The parser takes whatever object and function the link names; it does not insist on
// Client.linkSelected.
TEST(ScriptCall, KeepsTheObjectAndFunctionNames)
{
    const auto call = qem::parseScriptCall("javascript:Other.thing('a')");
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->object, "Other");
    EXPECT_EQ(call->function, "thing");
    EXPECT_EQ(call->arguments, Args{"a"});
}

// The first check fixes the address format exactly: single quotes, and arguments separated by a
// bare comma.
TEST(ScriptCallAddress, ReadsBackAsTheSameCallWhateverTheTextsHold)
{
    EXPECT_EQ(qem::scriptCallAddress({"Client", "linkSelected", {"link", "8#Main"}}),
              "javascript:Client.linkSelected('link','8#Main')");
    // Each text is something that could break naive quoting: quote marks, a trailing backslash,
    // percent signs (stray and valid-looking), markup, control characters, a text that tries to
    // close the call and run more script, and an embedded NUL. The length-8 constructor keeps the
    // NUL byte in.
    const std::vector<std::string> texts = {"",
                                            "it's",
                                            "a\\b\\",
                                            "100% %41 %zz %",
                                            "say \"hi\" <b> & </a>",
                                            "line\nbreak\ttab\r",
                                            "Citt\xC3\xA0 \xE2\x82\xAC",
                                            "');alert(1);('",
                                            std::string("nul\0byte", 8)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // The second argument adds the "8#" prefix that real links carry, so the texts are also
        // tested in that position.
        const qem::ScriptCall call{"Client", "linkSelected", {text, "8#" + text}};
        const std::optional<ScriptCall> read = qem::parseScriptCall(qem::scriptCallAddress(call));
        ASSERT_TRUE(read.has_value()) << qem::scriptCallAddress(call);
        // This compares whole ScriptCall values, so object, function and every argument must come
        // back unchanged.
        EXPECT_EQ(*read, call);
    }
}

// One row of the link-resolving table; the address is the resolved target, or empty when there is
// none.
struct ResolveCase
{
    const char* name;
    std::string href;
    std::string page;
    LinkTarget::Kind kind;
    std::string address;
};

TEST(ResolveLink, SortsLinksAndResolvesRelativeOnesAgainstTheFileOfThePage)
{
    const std::string page = "file:///data/Expo/Stops/Hall/description.html";
    // The file name is dropped before a relative link is joined. For example, "../Room/a.html"
    // against ".../Stops/Hall/description.html" starts in Hall, and ".." climbs to Stops, giving
    // ".../Stops/Room/a.html". Extra ".." stop at the root, a query is dropped, a fragment kept,
    // and percent escapes in the page's folder are kept as written. An empty page stands for a
    // page with no file, where only fragment links resolve. Ignored rows always have an empty
    // address.
    const ResolveCase cases[] = {
        {"Sibling", "next.html", page, LinkTarget::Page, "file:///data/Expo/Stops/Hall/next.html"},
        {"DotDot", "../Room/a.html", page, LinkTarget::Page, "file:///data/Expo/Stops/Room/a.html"},
        {"TooManyDotDots", "../../../../../x.html", page, LinkTarget::Page, "file:///x.html"},
        {"Backslashes", "..\\Room\\a.html", page, LinkTarget::Page, "file:///data/Expo/Stops/Room/a.html"},
        {"WithFragment", "next.html#part", page, LinkTarget::Page,
         "file:///data/Expo/Stops/Hall/next.html#part"},
        {"QueryDropped", "next.html?x=1", page, LinkTarget::Page, "file:///data/Expo/Stops/Hall/next.html"},
        {"EncodedBlank", "my%20page.html", page, LinkTarget::Page,
         "file:///data/Expo/Stops/Hall/my%20page.html"},
        {"Utf8Name", "citt\xC3\xA0.html", page, LinkTarget::Page,
         "file:///data/Expo/Stops/Hall/citt\xC3\xA0.html"},
        {"AbsolutePath", "/tmp/a.html", page, LinkTarget::Page, "file:///tmp/a.html"},
        {"PercentInThePagesFolder", "b.html", "file:///data/100%2541/a.html", LinkTarget::Page,
         "file:///data/100%2541/b.html"},
        {"FileAddress", "file:///tmp/b.html", page, LinkTarget::Page, "file:///tmp/b.html"},
        {"FileAddressFourSlashes", "file:////tmp/b.html", page, LinkTarget::Page, "file:///tmp/b.html"},
        {"FileOnLocalhost", "file://localhost/tmp/b.html", page, LinkTarget::Page, "file:///tmp/b.html"},
        {"FileOnAnotherHost", "file://server/share/b.html", page, LinkTarget::Ignored, ""},
        {"FragmentOnly", "#part%202", page, LinkTarget::Fragment, "part 2"},
        {"FragmentOnTextPage", "#top", "", LinkTarget::Fragment, "top"},
        {"RelativeOnTextPage", "next.html", "", LinkTarget::Ignored, ""},
        {"Http", "http://example.org/x", page, LinkTarget::Network, "http://example.org/x"},
        {"Https", " HTTPS://example.org/x ", page, LinkTarget::Network, "HTTPS://example.org/x"},
        {"Mail", "mailto:someone@example.org", page, LinkTarget::Ignored, ""},
        {"Data", "data:text/html,<b>x</b>", page, LinkTarget::Ignored, ""},
        {"Blank", "about:blank", page, LinkTarget::Page, "about:blank"},
        {"MalformedScript", "javascript:Client.linkSelected('a'", page, LinkTarget::Ignored, ""},
        {"Empty", "", page, LinkTarget::Ignored, ""},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LinkTarget target = qem::resolveLink(c.href, c.page);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.address, c.address);
    }

    // A Call link carries its parsed call in the call field rather than in the address.
    const LinkTarget call = qem::resolveLink("javascript:Client.linkSelected('a','b')", page);
    EXPECT_EQ(call.kind, LinkTarget::Call);
    EXPECT_EQ(call.call.arguments, Args({"a", "b"}));
}

TEST(FileAddress, PathsRoundTripThroughFileAddresses)
{
    // The second path holds a blank, '#', '?' and '%', each of which must be escaped on the way in
    // and restored on the way out.
    const std::string paths[] = {"/data/Expo/Stops/Hall/description.html", "/a b/c#d?e%f.html",
                                 "/data/Citt\xC3\xA0/pagina.html"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string address = qem::fileAddressOf(path);
        EXPECT_EQ(address.rfind("file:///", 0), 0u);
        EXPECT_EQ(qem::filePathOf(address), path);
    }
    // What a document written on Windows gives: the folder after "file:///" and backslashes inside.
    EXPECT_EQ(qem::filePathOf("file:////home/u/Expo\\Stops\\Hall\\description.html"),
              "/home/u/Expo/Stops/Hall/description.html");
    // filePathOf drops a fragment, and returns an empty string for non-file schemes and for
    // relative paths.
    EXPECT_EQ(qem::filePathOf("/home/u/a.html#x"), "/home/u/a.html");
    EXPECT_EQ(qem::filePathOf("http://example.org/a.html"), "");
    EXPECT_EQ(qem::filePathOf("Stops/a.html"), "");
}

// Rules shown by the rows: a leading byte-order mark is removed, undeclared non-UTF-8 bytes are
// read as Windows-1252, and a declared charset is obeyed. Bytes invalid under a declared UTF-8
// become the replacement character, and UTF-16 is recognised by its mark in either byte order.
TEST(DecodePage, ReadsPagesInTheEncodingsAWindowsEditorLeaves)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Utf8", "<p>Citt\xC3\xA0</p>", "<p>Citt\xC3\xA0</p>"},
        {"Utf8WithMark", "\xEF\xBB\xBF<p>\xC3\xA8</p>", "<p>\xC3\xA8</p>"},
        {"Windows1252Undeclared", "<p>Citt\xE0 \x80</p>", "<p>Citt\xC3\xA0 \xE2\x82\xAC</p>"},
        {"Latin1Declared", "<meta charset=\"iso-8859-1\"><p>\xC3\xA0</p>",
         "<meta charset=\"iso-8859-1\"><p>\xC3\x83\xC2\xA0</p>"},
        {"Utf8DeclaredButBroken", "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>\xE0",
         "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>\xEF\xBF\xBD"},
        {"Utf16LittleEndian", std::string("\xFF\xFE<\0p\0>\0\xE0\0", 10), "<p>\xC3\xA0"},
        {"Utf16BigEndianPair", std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qem::decodePage(c.bytes), c.text);
    }
}

// By default both quote kinds are escaped, along with &, < and >.
TEST(EscapeHtml, EscapesMarkupAndQuotes)
{
    EXPECT_EQ(qem::escapeHtml("<a href=\"x\">'&'</a>"),
              "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

TEST(EscapeHtml, UnescapingReadsReferencesAsABrowserDoes)
{
    // The second flag of escapeHtml changes the output, but both forms must unescape back to the
    // original text.
    for (const std::string text :
         {"<a href=\"x\">'&'</a>", "&amp; &lt; already escaped", "Citt\xC3\xA0 \\ %41"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(qem::unescapeHtml(qem::escapeHtml(text)), text);
        EXPECT_EQ(qem::unescapeHtml(qem::escapeHtml(text, false)), text);
    }
    EXPECT_EQ(qem::unescapeHtml("&#39;&#x27;&#X41;&#233;&nbsp;&apos;"), "''A\xC3\xA9\xC2\xA0'");
    // What is no reference stays as it is.
    EXPECT_EQ(qem::unescapeHtml("&amp &bogus; & &#; &#xZZ; &#0; a&b;"),
              "&amp &bogus; & &#; &#xZZ; &#0; a&b;");
}

using qem::test::AddressCase;

// The rows come from the shared table qem::test::kAddressCases, so other tests can use the same
// cases.
class CompleteAddressTest : public ::testing::TestWithParam<AddressCase>
{
};

// "http://" goes in front of an address only when it names no scheme of its own.
TEST_P(CompleteAddressTest, PutsHttpInFrontOnlyWithoutAScheme)
{
    EXPECT_EQ(qem::completeAddress(GetParam().typed), GetParam().completed);
}

INSTANTIATE_TEST_SUITE_P(Addresses, CompleteAddressTest, ::testing::ValuesIn(qem::test::kAddressCases),
                         qem::test::CaseName());

// The media type is lower-cased with its parameters dropped, and a missing type becomes
// text/plain. Base64 accepts missing padding and blanks. Non-base64 bodies are percent-decoded.
// OneDigitTooMany has 5 digits, and 5 mod 4 is 1: a lone leftover digit cannot make a byte, so the
// address is rejected.
TEST(DataAddress, DecodesPicturesHeldInThePage)
{
    struct Case
    {
        const char* name;
        std::string address;
        std::optional<std::pair<std::string, std::string>> content; // media type, bytes
    } cases[] = {
        {"Base64",
         "data:image/png;base64,iVBORw0KGgo=", std::pair{"image/png", std::string("\x89PNG\r\n\x1A\n")}},
        {"NoPadding", "data:image/gif;base64,R0lGODlh", std::pair{"image/gif", std::string("GIF89a")}},
        {"BlanksAndLineBreaks",
         "data:image/png;base64,iVBO Rw0K\nGgo=", std::pair{"image/png", std::string("\x89PNG\r\n\x1A\n")}},
        {"CapitalsAndParameters",
         "DATA:Image/PNG;name=x;BASE64,QUI=", std::pair{"image/png", std::string("AB")}},
        {"PercentEncodedText", "data:,a%20b", std::pair{"text/plain", std::string("a b")}},
        {"TextWithCharset", "data:text/html;charset=utf-8,<b>", std::pair{"text/html", std::string("<b>")}},
        {"EmptyBody", "data:image/png;base64,", std::pair{"image/png", std::string()}},
        {"BadBase64", "data:image/png;base64,@@@@", std::nullopt},
        {"OneDigitTooMany", "data:image/png;base64,QUJDR", std::nullopt},
        {"NoComma", "data:image/png;base64", std::nullopt},
        {"NotData", "file:///a.png", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<qem::DataContent> content = qem::decodeDataAddress(c.address);
        // ASSERT here ends the whole test on a mismatch, so c.content is never dereferenced when
        // it is empty.
        ASSERT_EQ(content.has_value(), c.content.has_value());
        if (!content)
            continue;
        EXPECT_EQ(content->mediaType, c.content->first);
        EXPECT_EQ(content->bytes, c.content->second);
    }
}

} // namespace
