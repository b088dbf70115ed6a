#include "FrontEnds.h"

#include "DialogYesNo.h"
#include "Listener.h"
#include "Process.h"
#include "RenderOgre.h"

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

// Until the editor exists, the sample exhibition plays in the player.
FrontEnds::Editor editorToCome(ListenerClose& owner, FrontEnds::Player player)
{
    return [&owner, player](const std::string& appFolder, bool sample) -> wxWindow* {
        if (!sample) {
            sayToCome(_("The editor"));
            return nullptr;
        }
        viewerMode = true;
        player(owner, appFolder, sampleExhibitionPath(appFolder));
        return nullptr;
    };
}

} // namespace

FrontEnds programFrontEnds(ListenerClose& owner)
{
    FrontEnds frontEnds;
    frontEnds.player = player;
    frontEnds.viewer = viewerToCome;
    frontEnds.editor = editorToCome(owner, frontEnds.player);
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
