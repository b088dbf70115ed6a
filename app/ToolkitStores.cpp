#include "ToolkitStores.h"

#include "Process.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace qem {

namespace {

namespace fs = std::filesystem;

/// The folder the stores went to, removed when the process ends.
fs::path& temporaryStores()
{
    static fs::path folder;
    return folder;
}

void removeTemporaryStores()
{
    std::error_code ignored;
    fs::remove_all(temporaryStores(), ignored); // the process's own, outside the exhibition folder
}

} // namespace

bool canKeepIn(const std::string& folder)
{
    std::error_code error;
    fs::path path = fs::u8path(folder);
    while (path.has_relative_path() && path.filename().empty())
        path = path.parent_path(); // the trailing separator
    // The nearest part of the path that is there decides: the folder itself, or the one it would be made in.
    while (!fs::exists(path, error) && path.has_relative_path())
        path = path.parent_path();
    return canWriteIn(path.string());
}

void keepToolkitStoresWithTheProcess()
{
    const std::string userFolder = userDataPath();
    if (canKeepIn(userFolder))
        return;
    // The program's own folder is found by its path from now on: the data folder of the toolkit moves below.
    setenv("QEM_USER_DATA_DIR", userFolder.c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "qem-XXXXXX").string();
    if (error || !mkdtemp(pattern.data()))
        return;
    temporaryStores() = pattern;
    std::atexit(removeTemporaryStores);
    for (const auto& [variable, below] :
         {std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_DATA_HOME", "data"},
          std::pair{"XDG_STATE_HOME", "state"}}) {
        const fs::path store = temporaryStores() / below;
        fs::create_directory(store, error); // outside the exhibition folder
        setenv(variable, store.c_str(), 1);
    }
}

} // namespace qem
