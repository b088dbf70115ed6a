#include "StartFolder.h"

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace qem {
namespace {

const char* const kLastFolder = "lastFolder";

/// The folder chosen last while no settings are installed.
wxString& unsavedFolder()
{
    static wxString folder;
    return folder;
}

wxString lastFolder()
{
    if (const wxConfigBase* config = wxConfigBase::Get(false))
        return config->Read(kLastFolder, wxEmptyString);
    return unsavedFolder();
}

} // namespace

wxString startFolder()
{
    const wxString last = lastFolder();
    return !last.empty() && wxDirExists(last) ? last : wxGetHomeDir();
}

void rememberChoice(const wxString& path, bool isFolder)
{
    if (path.empty())
        return;
    const wxString folder = isFolder ? path : wxFileName(path).GetPath();
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config) {
        unsavedFolder() = folder;
        return;
    }
    // Written at once, for the next start, and only when the file holds another folder.
    if (config->Read(kLastFolder, wxEmptyString) != folder) {
        config->Write(kLastFolder, folder);
        config->Flush();
    }
}

} // namespace qem
