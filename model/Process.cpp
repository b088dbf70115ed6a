#include "Process.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

bool viewerMode = false;

namespace qem {

namespace {

std::string withSeparator(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

/// The application's name: the toolkit application's, which it takes from the program file's name; the
/// program file's name itself before there is an application (whose paths the toolkit cannot tell yet).
std::string applicationName()
{
    if (const wxAppConsole* app = wxAppConsole::GetInstance())
        return app->GetAppName().utf8_string();
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).stem().string();
}

} // namespace

std::string applicationDir()
{
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return withSeparator(exe.GetPath().utf8_string());
}

std::string sampleExhibitionPath(const std::string& appFolder)
{
    wxFileName document(wxString::FromUTF8(appFolder), "Sample Exhibition.qem");
    document.AppendDir("Samples");
    document.AppendDir("Sample Exhibition");
    return document.GetFullPath().utf8_string();
}

std::string userDataPath()
{
    std::string dir;
    if (const char* overridden = std::getenv("QEM_USER_DATA_DIR"); overridden && *overridden) {
        dir = overridden;
    } else {
        // The XDG data folder ($XDG_DATA_HOME, else ~/.local/share) with the application's name below it. The
        // toolkit's own user data folder stays ~/.<name> whatever file layout it is given.
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        if (dataHome && *dataHome == '/')
            dir = dataHome;
        else
            dir = wxFileName::GetHomeDir().utf8_string() + "/.local/share";
        dir = withSeparator(dir) + applicationName();
    }
    return withSeparator(dir);
}

std::string userDataDir()
{
    const std::string dir = userDataPath();
    // Not through the toolkit, which would show its own error box for a folder it cannot make.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::u8path(dir), ignored);
    return dir;
}

bool canWriteIn(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::u8path(folder);
    return std::filesystem::is_directory(path, error) && access(path.c_str(), W_OK | X_OK) == 0;
}

std::string canonicalPath(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Made absolute first: the canonical form of a relative path none of whose parts exists stays relative.
    const fs::path absolute = fs::absolute(fs::path(path), ignored);
    fs::path result = fs::weakly_canonical(absolute, ignored);
    if (result.empty())
        result = absolute.lexically_normal();
    if (!result.has_filename() && result.has_relative_path())
        result = result.parent_path();
    return result.string();
}

} // namespace qem
