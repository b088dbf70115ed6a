#pragma once

#include "FrontEnds.h"
#include "Listener.h"

#include <wx/app.h>

#include <string>
#include <vector>

/// The application object. At start it fixes the application folder and the user data folder, opens "qem.ini"
/// as the global configuration and decides the front end: the start dialog without a command-line argument,
/// else the viewer frame or the player on the first argument. As the player's close listener it ends the
/// process.
class QEMApplication : public wxApp, public ListenerClose
{
public:
    /// The program's own front ends.
    QEMApplication();
    /// Other front ends: tests record what start-up asks for instead of starting a renderer.
    explicit QEMApplication(qem::FrontEnds frontEnds);

    /// Starts with the process's command line. The toolkit's own initialisation is not called: its
    /// command-line parser would refuse the file argument. A start the user ended by choice (the start dialog
    /// closed, the file dialog cancelled) goes on to OnRun, which ends the process quietly with code 0, as
    /// any cancel does; any other start that runs no front end ends it with the toolkit's failure code.
    bool OnInit() override;
    /// The toolkit's main loop while a front end runs; none, and code 0, after a start the user ended.
    int OnRun() override;

    /// What OnInit does, on the given command-line words (the program's path first): true when a front end
    /// runs, false when the process is to end at once.
    bool start(const std::vector<std::string>& arguments);

    /// Destroys the top window with its children and ends the process with exit code 0.
    void closeApplication() override;

    void setFrontEnds(qem::FrontEnds frontEnds) { mFrontEnds = std::move(frontEnds); }

    /// Set by start: the application folder and the user data folder (each ending with the separator), and
    /// whether the user data folder had to be made (the user's first run). A user data folder that cannot be
    /// made or written does not stop start-up: the program reads the settings it can, keeps every change in
    /// memory and writes neither settings nor logs, and says so once.
    const std::string& applicationFolder() const { return mAppFolder; }
    const std::string& userDataFolder() const { return mUserFolder; }
    bool firstRun() const { return mFirstRun; }
    /// Whether the last start ran no front end because the user chose so: the start dialog closed, or its
    /// file dialog cancelled (its Cancel, its close box or Esc).
    bool endedByChoice() const { return mEndedByChoice; }

private:
    /// Says once, when the interface language is settled, that the user data folder cannot be written, and so
    /// keeps no settings and no logs (a message box and standard error); nothing when it can be.
    void tellWhenNothingIsKept();
    bool startDialogBranch();
    bool commandLineBranch(const std::string& file);
    /// The viewer frame or the player on `file`, by "browser"; viewer mode on first.
    bool openForVisitors(const std::string& file);

    qem::FrontEnds mFrontEnds;
    std::string mAppFolder;
    std::string mUserFolder;
    bool mFirstRun = false;
    bool mBrowser = false;
    bool mEndedByChoice = false;
    bool mRunning = false; ///< a front end runs
};
