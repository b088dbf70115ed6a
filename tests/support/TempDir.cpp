/*
 * Makes and removes the per-test temporary folder and gives whole-file helpers: readFile and
 * writeFile move bytes unchanged, and treeOf turns a folder into a sorted map that tests compare
 * with ==.
 */
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace qem::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qem-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place and creates the folder, so the edited pattern is the
    // path kept.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    mPath = pattern;
}

TempDir::~TempDir()
{
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::filesystem::path fixturesDir()
{
    const char* dir = std::getenv("QEM_TEST_DATA");
    // QEM_TEST_DATA overrides the folder; otherwise the compile-time source directory is used.
    return dir ? std::filesystem::path(dir) : std::filesystem::path(QEM_SOURCE_DIR "/tests/fixtures");
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool writeFile(const std::filesystem::path& file, const std::string& content)
{
    std::error_code ignored;
    // A failure to create the folder is not reported here; it shows up as a failed stream below.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary);
    out << content;
    return static_cast<bool>(out);
}

std::map<std::string, std::string> treeOf(const std::filesystem::path& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).generic_string();
        // The link is tested first, so a link is recorded as where it leads rather than as the
        // folder or file it names.
        if (entry.is_symlink())
            tree[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[name] = "/";
        else
            tree[name] = readFile(entry.path());
    }
    return tree;
}

} // namespace qem::test
