// The user manuals as the build typesets them: each manual places the pictures of its language's folder,
// every one of them, and its PDF holds each at the size of its PNG, so a picture that failed to convert or to
// be placed, a stale picture no text places, or a manual that lost a picture the other has, all show.

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Size = std::pair<int, int>;

const fs::path kSources = QEM_MANUAL_SOURCES;
const fs::path kBuilt = QEM_BIN_DIR;

/// The names of the pictures a manual's text places, in order: the first argument of each ".PICTURE" line.
std::vector<std::string> placedPictures(const std::string& language)
{
    std::ifstream text(kSources / language / "manual.ms");
    std::vector<std::string> names;
    const std::regex picture(R"(^\.PICTURE\s+(\S+))");
    std::smatch match;
    for (std::string line; std::getline(text, line);)
        if (std::regex_search(line, match, picture))
            names.push_back(match[1]);
    return names;
}

/// The pictures in a language's folder, by name.
std::set<std::string> picturesInFolder(const std::string& language)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSources / "pictures" / language))
        if (entry.path().extension() == ".png")
            names.insert(entry.path().stem().string());
    return names;
}

/// The width and height a PNG file's header gives.
Size pngSize(const fs::path& file)
{
    const std::string bytes = qem::test::readFile(file);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    const auto number = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[i]);
        return static_cast<int>(value);
    };
    return {number(16), number(20)};
}

/// The width and height of every image a PDF holds: its objects of subtype Image, as the PDF writes their
/// dictionaries in plain text.
std::vector<Size> pdfImages(const fs::path& file)
{
    const std::string pdf = qem::test::readFile(file);
    std::vector<Size> sizes;
    const std::regex image(R"(/Subtype\s*/Image)");
    const std::regex width(R"(/Width\s+(\d+))");
    const std::regex height(R"(/Height\s+(\d+))");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), image); it != std::sregex_iterator(); ++it) {
        // The image's dictionary lies between its object's start and its stream.
        const std::size_t at = static_cast<std::size_t>(it->position());
        const std::size_t begin = pdf.rfind(" obj", at);
        const std::size_t end = pdf.find("stream", at);
        if (begin == std::string::npos || end == std::string::npos)
            continue;
        const std::string dictionary = pdf.substr(begin, end - begin);
        std::smatch w, h;
        if (std::regex_search(dictionary, w, width) && std::regex_search(dictionary, h, height))
            sizes.emplace_back(std::stoi(w[1]), std::stoi(h[1]));
    }
    return sizes;
}

class ManualPictures : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ManualPictures, EveryPictureOfTheFolderIsPlacedAndInThePdf)
{
    const std::string language = GetParam();
    const std::vector<std::string> placed = placedPictures(language);
    ASSERT_FALSE(placed.empty()) << "the manual places no picture";
    EXPECT_EQ(std::set<std::string>(placed.begin(), placed.end()).size(), placed.size())
        << "a picture is placed twice";
    EXPECT_EQ(std::set<std::string>(placed.begin(), placed.end()), picturesInFolder(language));

    std::vector<Size> expected;
    for (const std::string& name : placed)
        expected.push_back(pngSize(kSources / "pictures" / language / (name + ".png")));
    std::vector<Size> held = pdfImages(kBuilt / language / "manual.pdf");
    std::sort(expected.begin(), expected.end());
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, expected) << "the pictures the PDF holds, by size";
}

TEST(ManualPicturesInBothLanguages, AreTheSame)
{
    EXPECT_EQ(placedPictures("it"), placedPictures("en"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ManualPictures, ::testing::Values("en", "it"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
