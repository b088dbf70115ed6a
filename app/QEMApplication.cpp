/*
 * Drives the application's start-up. OnInit turns the command line into UTF-8 words and hands them
 * to start, which fixes the folders, reads the "browser" setting and takes one of two branches.
 * Without a file argument, the start dialog's return code picks between loading a file for
 * visitors and opening the editor; with one, the stored language is applied and the file opens at
 * once. openForVisitors picks the viewer frame or the player by that setting. mRunning and
 * mEndedByChoice, set along the way, decide whether OnInit succeeds and whether OnRun enters the
 * main loop.
 */
#include "QEMApplication.h"

#include "Configuration.h"
#include "FileFilters.h"
#include "FrameApplication.h"
#include "Language.h"
#include "Process.h"
#include "StartFolder.h"

#include <wx/config.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <iostream>

QEMApplication::QEMApplication() : mFrontEnds(qem::programFrontEnds(*this))
{
}

QEMApplication::QEMApplication(qem::FrontEnds frontEnds) : mFrontEnds(std::move(frontEnds))
{
}

bool QEMApplication::OnInit()
{
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i)
        arguments.push_back(argv[i].utf8_string());
    mRunning = start(arguments);
    // True on a start ended by choice as well, so the process leaves through OnRun with code 0.
    return mRunning || mEndedByChoice;
}

int QEMApplication::OnRun()
{
    return mRunning ? wxApp::OnRun() : 0;
}

bool QEMApplication::start(const std::vector<std::string>& arguments)
{
    mEndedByChoice = false;
    mAppFolder = qem::applicationDir();
    // The folder is asked for before it is made: a missing one is the user's first run.
    mFirstRun = !wxDirExists(wxString::FromUTF8(qem::userDataPath()));
    mUserFolder = qem::userDataDir();
    wxConfigBase* config = qem::openConfiguration();
    // The PNG handler is added only once, however often start runs.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    mBrowser = config->ReadBool("browser", false);

    if (arguments.size() < 2)
        return startDialogBranch();
    return commandLineBranch(arguments[1]);
}

void QEMApplication::tellWhenNothingIsKept()
{
    if (qem::canWriteIn(mUserFolder))
        return;
    std::string folder = mUserFolder;
    // Drops one trailing separator for the message, so "/data/" shows as "/data"; a lone "/" is
    // kept.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const wxString text =
        wxString::Format(_("QEM cannot write in the folder \"%s\": settings and logs will not be kept."),
                         wxString::FromUTF8(folder));
    std::cerr << "qem: " << text.utf8_string() << std::endl;
    wxMessageBox(text, _("QEM"), wxOK | wxICON_WARNING);
}

bool QEMApplication::startDialogBranch()
{
    FrameApplication start(mAppFolder, mFirstRun);
    const int code = start.ShowModal();
    // Each closing button settles the interface language, in which the settings' reports are written.
    if (code >= 0 && code <= 2) {
        qem::reportUnreadableSettings();
        tellWhenNothingIsKept();
    }
    switch (code) {
    case 0: {
        wxFileDialog open(nullptr, _("Load Exhibition"), qem::startFolder(), wxEmptyString,
                          qem::forms::caselessWildcard(
                              _("All supported file formats |*.qem;*.osm;*.scene;*.dae;*.zae|Virtual "
                                "Exhibition (*.qem)|*.qem|oFusion (*.osm)|*.osm|dotScene (*.scene)|*.scene|"
                                "Collada (*.dae;*.zae)|*.dae;*.zae")),
                          wxFD_OPEN);
        open.CentreOnScreen();
        if (open.ShowModal() != wxID_OK) {
            mEndedByChoice = true;
            return false;
        }
        // A chosen path that no longer exists ends start-up as a failure, not as a choice.
        if (!wxFileExists(open.GetPath()))
            return false;
        qem::rememberChoice(open.GetPath(), false);
        return openForVisitors(open.GetPath().utf8_string());
    }
    case 1:
    case 2: {
        // Both codes open the editor; its flag is true only for code 2.
        wxWindow* editor = mFrontEnds.editor(mAppFolder, code == 2);
        if (!editor)
            return false;
        SetTopWindow(editor);
        return true;
    }
    case -1: // closed
        mEndedByChoice = true;
        return false;
    default:
        return false;
    }
}

bool QEMApplication::commandLineBranch(const std::string& file)
{
    wxConfigBase* config = wxConfigBase::Get();
    // Applied here only when a language is stored, since this branch shows no start dialog to
    // settle it.
    if (config->Exists("language"))
        qem::makeLocale(qem::languageOfSetting(config->Read("language", wxEmptyString)), mAppFolder);
    qem::reportUnreadableSettings();
    tellWhenNothingIsKept();
    return openForVisitors(file);
}

bool QEMApplication::openForVisitors(const std::string& file)
{
    viewerMode = true;
    if (mBrowser)
        return mFrontEnds.viewer(mAppFolder, file) != nullptr;
    mFrontEnds.player(*this, mAppFolder, file);
    return true;
}

void QEMApplication::closeApplication()
{
    if (wxWindow* top = GetTopWindow()) {
        top->DestroyChildren();
        top->Destroy();
    }
    std::exit(0);
}
