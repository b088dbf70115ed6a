#include "Opener.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace qem {

namespace {

bool openOnDesktop(const wxString& path)
{
    return wxLaunchDefaultApplication(path);
}

FileOpener& opener()
{
    static FileOpener current = openOnDesktop;
    return current;
}

} // namespace

bool openWithAssociatedProgram(const wxString& path)
{
    return opener()(path);
}

FileOpener setFileOpener(FileOpener replacement)
{
    FileOpener old = std::move(opener());
    opener() = replacement ? std::move(replacement) : FileOpener(openOnDesktop);
    return old;
}

wxString manualPath(const std::string& appDir, wxLanguage language)
{
    const wxString folder = language == wxLANGUAGE_ITALIAN ? "it" : "en";
    return wxFileName(wxString::FromUTF8(appDir) + folder, "manual.pdf").GetFullPath();
}

} // namespace qem
