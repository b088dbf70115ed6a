/*
 * Checks that the Italian catalogue translates every message of the extracted template.
 * readCatalogue parses both gettext files into maps keyed by message, using unquote to decode each
 * quoted line. The test then lists every template message whose Italian entry is missing, empty or
 * fuzzy.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry
{
    std::string translation;
    bool fuzzy = false;
};

// Keeps the text between the line's first and last quote; \n and \t are decoded, and any other
// escaped character stands for itself (\" gives ").
std::string unquote(const std::string& line)
{
    const std::size_t first = line.find('"');
    const std::size_t last = line.rfind('"');
    std::string text;
    for (std::size_t i = first + 1; i < last; ++i) {
        if (line[i] == '\\' && i + 1 < last) {
            const char escaped = line[++i];
            text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        } else {
            text += line[i];
        }
    }
    return text;
}

// The entries of a gettext catalogue by message, obsolete ones left out. Plural entries are keyed by their
// singular message and take their first translation.
std::map<std::string, Entry> readCatalogue(const std::string& content)
{
    std::map<std::string, Entry> entries;
    std::istringstream in(content);
    // field is the string that a following "..." continuation line appends to; while it is null,
    // such lines are dropped.
    std::string line, message, translation, *field = nullptr;
    bool fuzzy = false, haveMessage = false;
    const auto finish = [&] {
        // The header entry has an empty msgid, so it is never stored.
        if (haveMessage && !message.empty())
            entries[message] = {translation, fuzzy};
        message.clear();
        translation.clear();
        fuzzy = haveMessage = false;
        field = nullptr;
    };
    // Obsolete lines start with "#~" and match no branch, which is how they are left out.
    while (std::getline(in, line)) {
        if (line.rfind("#,", 0) == 0) {
            if (haveMessage)
                finish();
            // A flags comment comes before its msgid, so the fuzzy mark belongs to the entry that
            // follows.
            fuzzy = line.find("fuzzy") != std::string::npos;
        } else if (line.rfind("msgid ", 0) == 0) {
            if (haveMessage)
                finish();
            haveMessage = true;
            message = unquote(line);
            field = &message;
        } else if (line.rfind("msgid_plural", 0) == 0) {
            field = nullptr;
        } else if (line.rfind("msgstr", 0) == 0) {
            // Only msgstr or msgstr[0] is read; continuation lines of later plural forms are
            // dropped.
            const bool first = line.rfind("msgstr ", 0) == 0 || line.rfind("msgstr[0]", 0) == 0;
            if (first) {
                translation = unquote(line);
                field = &translation;
            } else {
                field = nullptr;
            }
        } else if (!line.empty() && line[0] == '"' && field) {
            *field += unquote(line);
        }
    }
    // The last entry has no msgid after it to close it.
    finish();
    return entries;
}

// Every text of the program that goes through the catalogue has an Italian entry that is neither empty nor
// marked fuzzy (scripts/update-catalogue.sh brings new texts into it.po).
TEST(ItalianCatalogue, TranslatesEveryTextOfTheProgram)
{
    const std::string pot = qem::test::readFile(QEM_POT_FILE);
    const std::string po = qem::test::readFile(QEM_ITALIAN_PO);
    ASSERT_FALSE(pot.empty()) << QEM_POT_FILE;
    ASSERT_FALSE(po.empty()) << QEM_ITALIAN_PO;
    const std::map<std::string, Entry> texts = readCatalogue(pot);
    const std::map<std::string, Entry> italian = readCatalogue(po);
    // Without this guard, an empty extraction would pass with nothing to check.
    ASSERT_TRUE(texts.count("Load Exhibition")) << "the program's texts were not extracted";

    std::vector<std::string> missing;
    for (const auto& [text, unused] : texts) {
        const auto found = italian.find(text);
        if (found == italian.end() || found->second.translation.empty() || found->second.fuzzy)
            missing.push_back(text);
    }
    std::ostringstream list;
    for (const std::string& text : missing)
        list << "\n  \"" << text << "\"";
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts have no Italian entry in " << QEM_ITALIAN_PO
                                 << ":" << list.str();
}

} // namespace
