/*
 * Every open request goes through one replaceable function object, a function-local static made on
 * first use; by default it is the toolkit's default-application launcher, and openOrShowWhere adds
 * a message box when that launch fails.
 */
#include "Opener.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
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

bool openOrShowWhere(wxWindow* parent, const wxString& path, const wxString& title, const wxString& noProgram)
{
    if (openWithAssociatedProgram(path))
        return true;
    // An empty `noProgram` selects the translated default text; either way the path follows after
    // a blank line.
    const wxString said = !noProgram.empty()
                              ? noProgram
                              : _("No program on this computer opens this kind of file. You can open it "
                                  "with a program of your choice; it is here:");
    wxMessageBox(said + "\n\n" + path, title, wxOK | wxICON_INFORMATION, parent);
    return false;
}

FileOpener setFileOpener(FileOpener replacement)
{
    // The current opener is moved out before the new one is stored, so the caller gets the old one
    // back; an empty replacement restores the desktop launcher.
    FileOpener old = std::move(opener());
    opener() = replacement ? std::move(replacement) : FileOpener(openOnDesktop);
    return old;
}

wxString manualPath(const std::string& appDir, wxLanguage language)
{
    const wxString folder = language == wxLANGUAGE_ITALIAN ? "it" : "en";
    // `appDir` is joined by plain concatenation, so it needs its trailing separator: "/opt/qem/"
    // with English gives "/opt/qem/en/manual.pdf".
    return wxFileName(wxString::FromUTF8(appDir) + folder, "manual.pdf").GetFullPath();
}

} // namespace qem
