/*
 * Indexes a folder tree by file name in one wxDirTraverser walk, keeping for each name the first
 * path met. The traverser fills the index's own map and keeps a set of canonical folder paths, so
 * a folder reached again through a link is skipped.
 */
#include "FileIndex.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <filesystem>
#include <set>

namespace qem {
namespace {

class IndexFiles : public wxDirTraverser
{
public:
    explicit IndexFiles(std::unordered_map<std::string, std::string>& first) : mFirst(first) {}

    wxDirTraverseResult OnFile(const wxString& file) override
    {
        // emplace leaves an existing key untouched, so a name met again keeps its first path.
        mFirst.emplace(wxFileName(file).GetFullName().utf8_string(), file.utf8_string());
        return wxDIR_CONTINUE;
    }

    wxDirTraverseResult OnDir(const wxString& folder) override
    {
        std::error_code error;
        const auto real = std::filesystem::canonical(std::filesystem::path(folder.utf8_string()), error);
        // A folder whose real path cannot be resolved is walked anyway. One already in the set is
        // skipped along with its whole subtree.
        return error || mWalked.insert(real).second ? wxDIR_CONTINUE : wxDIR_IGNORE;
    }

    void walked(const std::string& folder)
    {
        std::error_code error;
        mWalked.insert(std::filesystem::canonical(std::filesystem::path(folder), error));
    }

private:
    std::unordered_map<std::string, std::string>& mFirst;
    std::set<std::filesystem::path> mWalked;
};

} // namespace

FileIndex::FileIndex(const std::string& folder)
{
    wxLogNull quiet;
    const wxString name = wxString::FromUTF8(folder);
    if (!wxDir::Exists(name))
        return;
    wxDir dir(name);
    if (!dir.IsOpened())
        return;
    IndexFiles indexer(mFirst);
    // Seeding the root lets a link that leads back to it be skipped too.
    indexer.walked(folder);
    dir.Traverse(indexer);
}

std::string FileIndex::find(const std::string& name) const
{
    const auto found = mFirst.find(name);
    return found == mFirst.end() ? std::string() : found->second;
}

} // namespace qem
