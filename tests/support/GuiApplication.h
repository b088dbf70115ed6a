#pragma once

// The toolkit's GUI application in a test process, as the program has it (GTK initialised, which the HTML
// panels need to draw text). Header only: the tests that use it already link the toolkit's GUI libraries.

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <stdexcept>

namespace qem::test {

/// Starts the GUI application once per process; throws std::runtime_error when it cannot start (no display),
/// leaving the toolkit as it was, so that a later call may try again. The toolkit's messages go to standard
/// error, never into a message box. `instance` replaces the plain application object (the program's own, for
/// instance); its OnInit is left for the test to call.
inline void startGuiApplication(wxApp* instance = nullptr)
{
    static const bool started = [instance] {
        static int argc = 1;
        static char name[] = "qem-test";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(instance ? instance : new wxApp);
        if (!wxEntryStart(argc, argv)) // the toolkit has deleted the application again
            throw std::runtime_error("the toolkit's GUI application did not start (no display?)");
        if (!instance && !wxTheApp->CallOnInit()) {
            wxEntryCleanup();
            throw std::runtime_error("the toolkit's GUI application did not start");
        }
        delete wxLog::SetActiveTarget(new wxLogStderr);
        return true;
    }();
    (void)started;
}

} // namespace qem::test
