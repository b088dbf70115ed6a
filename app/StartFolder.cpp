#include "StartFolder.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace qem {
namespace {

/// The folder chosen last in the program's run (a dialog's choice, not a setting).
wxString& lastFolder()
{
    static wxString folder;
    return folder;
}

} // namespace

wxString startFolder()
{
    const wxString& last = lastFolder();
    return !last.empty() && wxDirExists(last) ? last : wxGetHomeDir();
}

void rememberChoice(const wxString& path, bool isFolder)
{
    if (path.empty())
        return;
    lastFolder() = isFolder ? path : wxFileName(path).GetPath();
}

} // namespace qem
