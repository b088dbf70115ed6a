#include "FrontEnds.h"

#include "DORODI.h"
#include "DialogYesNo.h"
#include "Listener.h"
#include "NativeWindow.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RenderPanel.h"
#include "RenderOgre.h"
#include "RuntimeState.h"
#include "VisitorFile.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <filesystem>

namespace qem {

namespace {

void player(ListenerClose& owner, const std::string& appFolder, const std::string& file)
{
    qem::PlayerOptions options;
    options.askYesNo = [](const wxString& title, const wxString& question) {
        DialogYesNo dialog(nullptr, title, question);
        // The player's window is the renderer's, which the toolkit does not know: the question is placed
        // over its middle, where the visitor looks, as a dialog of the toolkit's own window would be.
        wxRect window;
        if (screenArea(runtime().renderWindow, window))
            dialog.SetPosition(window.GetPosition() + (window.GetSize() - dialog.GetSize()) / 2);
        return dialog.ShowModal() == wxYES;
    };
    runPlayer(owner, appFolder, file, std::move(options));
}

// A frame that `make` builds, or none: a frame that has scheduled its own destruction while it was built
// (the viewer on a file it cannot show, the editor whose wizard was cancelled with the close question
// agreed) and a renderer that cannot start from the files beside the program (said in a message) make none.
template <class Make> wxWindow* frameOrNone(Make make)
{
    try {
        wxWindow* frame = make();
        if (wxTheApp->IsScheduledForDestruction(frame))
            return nullptr;
        return frame;
    } catch (const RendererStartError& error) {
        wxMessageBox(wxString::FromUTF8(error.what()), _("QEM"), wxOK | wxICON_ERROR);
        return nullptr;
    }
}

// The viewer frame on a file. A file it cannot show ends the process with code 1, refused before the
// renderer starts when that can be told (saying why, but of a type the viewer does not show; a folder is
// named one), else when the frame has said why.
wxWindow* viewer(const std::string& appFolder, const std::string& file)
{
    const std::string path = canonicalPath(file);
    if (const std::string problem = visitorFileProblem(path); !problem.empty()) {
        std::error_code error;
        if (isVisitorFileType(path) || std::filesystem::is_directory(path, error))
            endVisitorsWithError(cannotShowMessage(path, problem));
        std::exit(1);
    }
    wxWindow* frame = frameOrNone([&] { return new DORODI(appFolder, file); });
    if (!frame)
        std::exit(1);
    return frame;
}

// The editor frame, which runs its wizard or loads the sample before it returns.
wxWindow* editor(const std::string& appFolder, bool sample)
{
    return frameOrNone([&] { return new QEMCMS(appFolder, sample); });
}

} // namespace

FrontEnds programFrontEnds(ListenerClose&)
{
    FrontEnds frontEnds;
    frontEnds.player = player;
    frontEnds.viewer = viewer;
    frontEnds.editor = editor;
    return frontEnds;
}

} // namespace qem
