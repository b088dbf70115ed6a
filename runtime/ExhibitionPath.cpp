/*
 * Turns paths that documents name relative to the exhibition folder into real paths: "\" becomes
 * "/", relativeInsideFolder refuses any path that could leave the folder, and pathInsideFolder
 * joins only a path that passed that check onto the folder through joinPath.
 */
#include "ExhibitionPath.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace qem {

namespace {

std::string withSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string withoutTrailingSlashes(std::string folder)
{
    // At least one character is kept, so "/" stays the root while "data//" becomes "data".
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

} // namespace

std::string joinPath(const std::string& folder, const std::string& relative)
{
    std::string path = withSlashes(relative);
    const std::size_t start = path.find_first_not_of('/');
    // Leading slashes are dropped so that `relative` can never replace the folder: "/a" joined to
    // "ex" gives "ex/a", and "///" alone gives the folder.
    path.erase(0, start == std::string::npos ? path.size() : start);
    if (path.empty())
        return folder;
    const std::string base = withoutTrailingSlashes(folder);
    // An empty base gives the relative path alone, and the root gives "/a" rather than "//a".
    return base.empty() || base == "/" ? base + path : base + "/" + path;
}

std::optional<std::string> relativeInsideFolder(const std::string& relative)
{
    const std::string path = withSlashes(relative);
    if (path.empty() || path.front() == '/')
        return std::nullopt;
    // A letter followed by ":" is refused even without a slash after it, as in "C:x".
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        return std::nullopt; // a drive letter
    std::string kept;
    std::istringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == ".")
            continue;
        // Any ".." refuses the whole path, even "a/../b", which would still end up inside.
        if (part == "..")
            return std::nullopt;
        kept += kept.empty() ? part : "/" + part;
    }
    // A path of only separators and dots, such as "./", names the folder itself and is refused.
    if (kept.empty())
        return std::nullopt;
    return kept;
}

std::optional<std::string> pathInsideFolder(const std::string& folder, const std::string& relative)
{
    const std::optional<std::string> inside = relativeInsideFolder(relative);
    if (!inside)
        return std::nullopt;
    return joinPath(folder, *inside);
}

} // namespace qem
