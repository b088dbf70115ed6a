#include "FrontEnds.h"

#include "DialogYesNo.h"
#include "Listener.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RenderPanel.h"
#include "RenderOgre.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace qem {

namespace {

// Front ends this build does not have yet say so, rather than leave the user with no window.
void sayToCome(const wxString& frontEnd)
{
    wxMessageBox(wxString::Format(_("%s is not part of this version of QEM yet."), frontEnd), "QEM",
                 wxOK | wxICON_INFORMATION);
}

void player(ListenerClose& owner, const std::string& appFolder, const std::string& file)
{
    qem::PlayerOptions options;
    options.askYesNo = [](const wxString& title, const wxString& question) {
        DialogYesNo dialog(nullptr, title, question);
        return dialog.ShowModal() == wxYES;
    };
    runPlayer(owner, appFolder, file, std::move(options));
}

wxWindow* viewerToCome(const std::string&, const std::string&)
{
    sayToCome(_("The viewer"));
    return nullptr;
}

// The editor frame, which runs its wizard or loads the sample before it returns. A wizard cancelled with the
// close question agreed leaves the frame on its way out, and a renderer that cannot start from the files
// beside the program leaves none: no front end was made.
wxWindow* editor(const std::string& appFolder, bool sample)
{
    try {
        auto* frame = new QEMCMS(appFolder, sample);
        if (wxTheApp->IsScheduledForDestruction(frame))
            return nullptr;
        return frame;
    } catch (const RendererStartError& error) {
        wxMessageBox(wxString::FromUTF8(error.what()), _("QEM"), wxOK | wxICON_ERROR);
        return nullptr;
    }
}

} // namespace

FrontEnds programFrontEnds(ListenerClose&)
{
    FrontEnds frontEnds;
    frontEnds.player = player;
    frontEnds.viewer = viewerToCome;
    frontEnds.editor = editor;
    return frontEnds;
}

std::string sampleExhibitionPath(const std::string& appFolder)
{
    wxFileName document(wxString::FromUTF8(appFolder), "Sample Exhibition.qem");
    document.AppendDir("Samples");
    document.AppendDir("Sample Exhibition");
    return document.GetFullPath().utf8_string();
}

} // namespace qem
