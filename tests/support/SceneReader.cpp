/*
 * Checks exported VRML97 and X3D scenes with the external "tovrmlx3d" reader, run through the
 * shell. expectReaderAccepts walks a folder's ".wrl" and ".x3d" files and expects readerErrors to
 * give empty text for each. For every url that urlsIn finds without a scheme, fileOfUrl turns it
 * into a file name that must be a regular file in the folder. readerErrors sends the reader's
 * standard error to a file beside the scene, reads it back and deletes it.
 */
#include "SceneReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <regex>

namespace qem::test {

std::vector<std::string> urlsIn(const std::string& text)
{
    // Group 1 is a VRML `url "..."` whose backslash escapes are kept; group 2 is an X3D attribute
    // wrapped in &quot;, taken lazily.
    static const std::regex url(R"re(url "((?:[^"\\]|\\.)*)"|url=['"]&quot;(.*?)&quot;['"])re");
    static const std::regex escaped(R"re(\\(.))re");
    std::vector<std::string> found;
    // Group 1's escapes lose their backslash: `a\"b` becomes `a"b`.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), url); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1].matched ? std::regex_replace((*it)[1].str(), escaped, "$1")
                                         : (*it)[2].str());
    return found;
}

void expectReaderAccepts(const std::filesystem::path& folder)
{
    int scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".wrl" && extension != ".x3d")
            continue;
        ++scenes;
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(readerErrors(entry.path()), "");
        // A url starting with a scheme, such as "http:", is skipped.
        static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*:");
        for (const std::string& url : urlsIn(readFile(entry.path())))
            if (!std::regex_search(url, scheme)) { // a script or an address is no file of the folder
                EXPECT_TRUE(std::filesystem::is_regular_file(folder / fileOfUrl(url))) << url;
            }
    }
    EXPECT_GT(scenes, 0) << "no scene in " << folder;
}

bool haveReader()
{
    return std::system("command -v tovrmlx3d > /dev/null 2>&1") == 0;
}

std::string readerErrors(const std::filesystem::path& file)
{
    const std::filesystem::path errors = file.parent_path() / (file.filename().string() + ".errors");
    const std::string command = "tovrmlx3d '" + file.string() + "' > /dev/null 2> '" + errors.string() + "'";
    // This text is never empty, so the expectation fails and shows the command.
    if (std::system(command.c_str()) != 0)
        return "the reader could not be run: " + command;
    std::string said = readFile(errors);
    std::filesystem::remove(errors);
    return said;
}

std::string fileOfUrl(const std::string& url)
{
    // "Protos.wrl#Door" gives "Protos.wrl"; with no "#", find gives npos and the whole url is
    // kept.
    const std::string address = url.substr(0, url.find('#'));
    std::string file;
    for (std::size_t i = 0; i < address.size(); ++i) {
        // Both hex digits must exist: "a%20b" becomes "a b", while a trailing "%4" is copied
        // unchanged.
        if (address[i] == '%' && i + 2 < address.size() &&
            std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
            file += static_cast<char>(std::stoi(address.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            file += address[i];
        }
    }
    return file;
}

} // namespace qem::test
