#include "TempDir.h"
#include "XmlRead.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

/// Bytes placed so that the last one is the last readable byte before a page the process may not touch:
/// a parser that reads one byte too far is stopped by the system at once, with or without a sanitizer.
class GuardedBytes
{
public:
    explicit GuardedBytes(const std::string& bytes)
    {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t pages = bytes.size() / page + 1;
        mSize = (pages + 1) * page;
        void* memory = mmap(nullptr, mSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::runtime_error("no memory for the guarded text");
        mMemory = static_cast<char*>(memory);
        mprotect(mMemory + pages * page, page, PROT_NONE);
        mStart = mMemory + pages * page - bytes.size();
        std::memcpy(mStart, bytes.data(), bytes.size());
    }
    ~GuardedBytes() { munmap(mMemory, mSize); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const char* data() const { return mStart; }

private:
    char* mMemory = nullptr;
    char* mStart = nullptr;
    std::size_t mSize = 0;
};

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

/// Every way a text can stop inside a UTF-8 sequence: a two-, three- and four-byte lead alone, and the
/// three- and four-byte sequences cut after each of their continuation bytes (the byte-order mark's lead
/// among them).
const std::vector<std::pair<const char*, std::string>> kCutSequences = {
    {"two-byte lead", "\xC3"},
    {"three-byte lead", "\xE2"},
    {"three-byte, one continuation", "\xE2\x82"},
    {"byte-order-mark lead", "\xEF"},
    {"byte-order mark cut", "\xEF\xBB"},
    {"four-byte lead", "\xF0"},
    {"four-byte, one continuation", "\xF0\x9F"},
    {"four-byte, two continuations", "\xF0\x9F\x98"},
};

/// Places in a document where the text may stop: element text, an attribute value, an entity reference.
const std::vector<std::string> kCutPlaces = {"<r>t", "<r a='", "<r>&"};

TEST(XmlRead, TheParserStaysInsideItsBufferWhereverTheTextStopsInsideASequence)
{
    for (const std::string& place : kCutPlaces)
        for (const auto& [name, cut] : kCutSequences) {
            SCOPED_TRACE(place + " + " + name);
            const std::string text = kDeclaration + place + cut;
            GuardedBytes buffer(scopelet::xmlParseBuffer(text));
            TiXmlDocument document;
            document.Parse(buffer.data());
            EXPECT_TRUE(document.Error()); // the document is cut short, so it is an error, but no crash
        }
}

// The guard shows the fault it guards against: the same text handed to the parser with only its own
// terminating NUL makes it read past the end.
TEST(XmlReadDeathTest, TheGuardCatchesTheParserReadingPastARawText)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string raw = kDeclaration + "<r>t\xE2" + std::string(1, '\0');
    EXPECT_DEATH(
        {
            GuardedBytes buffer(raw);
            TiXmlDocument document;
            document.Parse(buffer.data());
        },
        "");
}

TEST(XmlRead, TextBeforeACutSequenceAfterTheDocumentIsKept)
{
    for (const auto& [name, cut] : kCutSequences) {
        SCOPED_TRACE(name);
        TiXmlDocument document;
        ASSERT_TRUE(scopelet::parseXmlText(document, kDeclaration + "<r a=\"é€\">ü😀</r>\n" + cut))
            << scopelet::xmlReadError(document);
        const TiXmlElement* root = document.RootElement();
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->Attribute("a"), "é€");
        EXPECT_STREQ(root->GetText(), "ü😀");
    }
}

TEST(XmlRead, OnlyTheGivenTextIsRead)
{
    const std::string longer = "<r>ab</r><s/>";
    TiXmlDocument document;
    ASSERT_TRUE(scopelet::parseXmlText(document, std::string_view(longer.data(), 9)));
    EXPECT_EQ(document.RootElement()->NextSiblingElement(), nullptr);
    EXPECT_FALSE(scopelet::parseXmlText(document, std::string_view(longer.data(), 7)));
}

TEST(XmlRead, FilesReadAsTheParserReadsThem)
{
    qem::test::TempDir folder;
    const std::string path = (folder.path() / "a.xml").string();
    std::ofstream(path, std::ios::binary) << "<r>\r\n<c v=\"line\r\nend\"/>\r</r>\xF0";
    TiXmlDocument document;
    ASSERT_TRUE(scopelet::readXmlFile(document, path)) << scopelet::xmlReadError(document);
    EXPECT_EQ(document.ValueStr(), path);
    // Line ends are made "\n" before parsing, as the parser's own file reading does.
    EXPECT_STREQ(document.RootElement()->FirstChildElement("c")->Attribute("v"), "line\nend");

    // Reading again replaces what was read.
    std::ofstream(path, std::ios::binary) << "<s/>";
    ASSERT_TRUE(scopelet::readXmlFile(document, path));
    EXPECT_EQ(document.RootElement()->ValueStr(), "s");
    EXPECT_EQ(document.RootElement()->NextSiblingElement(), nullptr);
}

TEST(XmlRead, FailuresSayWhy)
{
    qem::test::TempDir folder;
    TiXmlDocument document;
    EXPECT_FALSE(scopelet::readXmlFile(document, (folder.path() / "missing.xml").string()));
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR_OPENING_FILE);
    EXPECT_EQ(document.RootElement(), nullptr);

    EXPECT_FALSE(scopelet::parseXmlText(document, "<r>\n<c>\n</r>"));
    EXPECT_NE(scopelet::xmlReadError(document).find("(line "), std::string::npos)
        << scopelet::xmlReadError(document);

    EXPECT_FALSE(scopelet::parseXmlText(document, ""));
    EXPECT_EQ(document.ErrorId(), TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
    // A NUL ends the text for the parser.
    EXPECT_FALSE(scopelet::parseXmlText(document, std::string("\0<r/>", 5)));
}

} // namespace
