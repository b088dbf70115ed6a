#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace qem::test {

/// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    /// The path of `relative` inside the folder.
    std::filesystem::path operator/(const std::string& relative) const { return mPath / relative; }

private:
    std::filesystem::path mPath;
};

/// The folder of the test data shipped with the sources (tests/fixtures).
std::filesystem::path fixturesDir();

/// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);
/// Writes a whole file, creating its folder; false when it cannot be written.
bool writeFile(const std::filesystem::path& file, const std::string& content);
/// Every file, folder and link below `root` by its path relative to it, "/" between the parts: a file with
/// its bytes, a folder with "/", a link with "-> " and where it leads (never followed).
std::map<std::string, std::string> treeOf(const std::filesystem::path& root);

} // namespace qem::test
