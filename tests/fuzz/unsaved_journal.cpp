// The record of the changes not saved that a program ending without closing its document leaves in the
// exhibition folder, as the next load reads it and puts the folder back. Whatever the record names, nothing
// outside the exhibition folder is touched. (The folder holds no document, so that the record's "document -"
// lets the putting back run.)

#include "FuzzSupport.h"

#include "UnsavedFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path root = qem::fuzz::freshFolder();
    const fs::path show = root / "Show";
    const fs::path keep = show / qem::kUnsavedFolder;
    writeFile(root / "outside.txt", "outside");
    writeFile(show / "Stops" / "Hall" / "screen.bmp", "BM");
    writeFile(keep / "journal", std::string(qem::fuzz::text(data, size)));
    writeFile(keep / "files" / "0", "kept");
    writeFile(keep / "removed" / "0" / "page.html", "page");
    qem::UnsavedFiles::recoverLeftKeep(show.string(), (show / "Show.qem").string());
    std::size_t entries = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        (void)entry;
        ++entries;
    }
    if (entries != 2 || readFile(root / "outside.txt") != "outside")
        std::abort();
    return 0;
}
