#include "Process.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <cstdlib>

bool viewerMode = false;

namespace qem {

namespace {

std::string withSeparator(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

std::string applicationDir()
{
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    return withSeparator(exe.GetPath().utf8_string());
}

std::string userDataDir()
{
    std::string dir;
    if (const char* overridden = std::getenv("QEM_USER_DATA_DIR"); overridden && *overridden) {
        dir = overridden;
    } else {
        wxStandardPaths& paths = wxStandardPaths::Get();
        paths.SetFileLayout(wxStandardPaths::FileLayout_XDG);
        dir = paths.GetUserDataDir().utf8_string();
    }
    wxFileName::Mkdir(wxString::FromUTF8(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return withSeparator(dir);
}

} // namespace qem
