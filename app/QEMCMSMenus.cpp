// The editor frame's menu commands.

#include "QEMCMS.h"

#include "Cameras.h"
#include "Connectivity.h"
#include "DialogHelp.h"
#include "DialogYesNo.h"
#include "DefaultEngine.h"
#include "DialogZovSettings.h"
#include "Exhibition.h"
#include "FileFilters.h"
#include "GuardedCall.h"
#include "Opener.h"
#include "PartEdit.h"
#include "Process.h"
#include "RenderWx.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"
#include "Screenshot.h"
#include "StartFolder.h"
#include "Walking.h"
#include "Wizard.h"

#include <OgreAxisAlignedBox.h>
#include <OgreSceneNode.h>

#include <wx/accel.h>
#include <wx/choicdlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <memory>
#include <vector>

namespace {

/// An information box with an OK button.
void inform(wxWindow* parent, const wxString& message, const wxString& title)
{
    wxMessageBox(message, title, wxOK | wxICON_INFORMATION, parent);
}

/// What an export or a publication tells when it is done: `done`, and the folder it wrote into.
wxString writtenInto(const wxString& done, const std::string& folder)
{
    // With done "Exported." and folder "/out", the text reads "Exported.", then a new line, then
    // the sentence naming "/out".
    return done + "\n" + wxString::Format(_("The files are in the folder \"%s\"."), qem::toWx(folder));
}

/// A failure the model reported as text, in an error box.
void showFailure(wxWindow* parent, const std::string& text, const wxString& title)
{
    wxMessageBox(qem::toWx(text), title, wxOK | wxICON_ERROR, parent);
}

/// Adds the keys of the menu's commands, and of its submenus' commands, with the ids they give.
void collectKeys(const wxMenu& menu, std::vector<wxAcceleratorEntry>& keys)
{
    // The search recurses into submenus. Items without a key, such as separators, add nothing.
    // GetAccel hands back a new entry that the caller owns, which the unique_ptr deletes.
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* submenu = item->GetSubMenu())
            collectKeys(*submenu, keys);
        else if (const std::unique_ptr<wxAcceleratorEntry> key{item->GetAccel()})
            keys.emplace_back(key->GetFlags(), key->GetKeyCode(), item->GetId());
    }
}

/// How an export or a publication went: what failed in an error box; otherwise what was written without a
/// part it names in a warning box, then `done` with the folder written into.
void tellOutcome(wxWindow* parent, const qem::ExportStatus& status, const wxString& done,
                 const std::string& folder, const wxString& title)
{
    // On failure, one error box shows the failure text with any warnings on the next line. On
    // success, up to two boxes appear: the warnings first, then the folder message.
    if (!status.done()) {
        const std::string warnings = status.warningText();
        showFailure(parent, status.text() + (warnings.empty() ? "" : "\n" + warnings), title);
        return;
    }
    if (!status.warnings().empty())
        wxMessageBox(qem::toWx(status.warningText()), title, wxOK | wxICON_WARNING, parent);
    inform(parent, writtenInto(done, folder), title);
}

/// Asks for an export's folder; empty when cancelled.
std::string chooseFolder(wxWindow* parent, const wxString& message)
{
    // A cancelled dialog returns empty and records nothing. A chosen folder is recorded before it
    // is returned.
    wxDirDialog dialog(parent, message, qem::startFolder(), 0);
    if (dialog.ShowModal() != wxID_OK)
        return {};
    qem::rememberChoice(dialog.GetPath(), true);
    return qem::fromWx(dialog.GetPath());
}

/// The form of the static scene: the environment's own where the export writes it, otherwise the one the
/// author picks of the open forms it writes; empty when the author cancels.
std::string staticSceneFormat(wxWindow* parent, const Exhibition& exhibition)
{
    // A non-empty own format skips the question. Otherwise the environment file's extension, in
    // upper case, goes into the message, and the choice's index picks from the parallel arrays:
    // choosing "VRML 97" gives "VRML".
    const std::string own = exhibition.ownSceneFormat();
    if (!own.empty())
        return own;
    const wxString environment =
        wxFileName(qem::toWx(exhibition.getEnvironment()->getFile())).GetExt().Upper();
    const wxString forms[] = {"VRML 97", "X3D"};
    const char* const formats[] = {"VRML", "X3D"};
    wxSingleChoiceDialog choice(parent,
                                wxString::Format(_("A static scene cannot be written in the environment's "
                                                   "format (%s). Select the output file format:"),
                                                 environment),
                                _("Export"), 2, forms);
    if (choice.ShowModal() != wxID_OK)
        return {};
    return formats[choice.GetSelection()];
}

} // namespace

// The result is true when the document is unmodified or the author declines to save. Only a save
// that fails returns false, which callers take as "stay put".
bool QEMCMS::saveFirst(bool renderFirst)
{
    // A document its file holds as it stands has nothing to save.
    if (!exhibition->isModified())
        return true;
    DialogYesNo question(this, _("Virtual Exhibition"), _("Do you want to save the virtual exhibition?"));
    if (question.ShowModal() != wxYES)
        return true;
    return saveExhibition(renderFirst);
}

// Only the menus attached to the bar at call time are walked, so the keys of a menu detached at
// that moment are not collected.
std::vector<wxAcceleratorEntry> QEMCMS::menuKeys() const
{
    std::vector<wxAcceleratorEntry> keys;
    for (std::size_t i = 0; i < m_menubar->GetMenuCount(); ++i)
        collectKeys(*m_menubar->GetMenu(i), keys);
    return keys;
}

void QEMCMS::OnNewExhibitionSelected(wxCommandEvent&)
{
    if (exhibition) {
        DialogYesNo question(this, _("Virtual Exhibition"),
                             _("Do you really want to create a new virtual exhibition?"));
        if (question.ShowModal() != wxYES)
            return;
        // A save that failed keeps the exhibition open: the author has been told and decides again.
        if (!saveFirst(true))
            return;
    }
    // The wizard is built and destroyed here, so everything it does happens during its
    // construction. It is given the open exhibition's folder, or an empty one.
    Wizard wizard(this, this, true, exhibition ? exhibition->getFolder() : std::string());
}

void QEMCMS::OnLoadExhibitionSelected(wxCommandEvent&)
{
    if (exhibition) {
        DialogYesNo question(this, _("Virtual Exhibition"),
                             _("Do you really want to load a new virtual exhibition?"));
        if (question.ShowModal() != wxYES)
            return;
        if (!saveFirst(false))
            return;
    }
    // A cancelled selector returns an empty name. That name is still passed to rememberChoice, but
    // nothing is loaded.
    const wxString file =
        wxFileSelector(_("Select the virtual exhibition file"), qem::startFolder(), wxEmptyString,
                       wxEmptyString, qem::forms::exhibitionWildcard(), wxFD_OPEN, this);
    qem::rememberChoice(file, false);
    if (!file.empty())
        loadExhibition(qem::fromWx(file));
}

void QEMCMS::OnSaveExhibitionSelected(wxCommandEvent&)
{
    saveExhibition();
}

// The folder is asked for before the guarded call. The frame is rendered again after the dialog
// closes, and an empty folder or a missing environment stops the export there.
void QEMCMS::OnExportStaticSceneSelected(wxCommandEvent&)
{
    if (!exhibition)
        return;
    const std::string folder = chooseFolder(this, _("Select the folder for exporting the static scene"));
    qem::guardedCall(this, [&] {
        renderView->renderFrame();
        if (folder.empty() || !exhibition->getEnvironment())
            return;
        const std::string format = staticSceneFormat(this, *exhibition);
        if (format.empty())
            return;
        qem::ExportStatus status;
        {
            // The busy cursor's scope ends before tellOutcome, so the message boxes are shown with
            // the normal cursor.
            wxBusyCursor busy;
            status = exhibition->exportScene(folder, format);
        }
        tellOutcome(this, status, _("The exhibition has been exported."), folder, _("Export"));
    });
}

void QEMCMS::OnExportVrmlX3dSelected(wxCommandEvent&)
{
    if (!exhibition)
        return;
    const std::string folder =
        chooseFolder(this, _("Select the folder for exporting the exhibition in VRML/X3D format"));
    qem::guardedCall(this, [&] { renderView->renderFrame(); });
    if (folder.empty())
        return;
    const wxString formats[] = {"VRML 97", "X3D"};
    wxSingleChoiceDialog choice(this, _("Select the output file format:"), "Publish Exhibition", 2, formats);
    choice.SetSize(200, 150);
    choice.Centre();
    if (choice.ShowModal() != wxID_OK)
        return;
    // The chosen label itself, "VRML 97" or "X3D", is passed as the format, unlike
    // staticSceneFormat, which maps the label to "VRML".
    const std::string format = qem::fromWx(choice.GetStringSelection());
    qem::guardedCall(this, [&] {
        qem::ExportStatus status;
        {
            wxBusyCursor busy;
            status = exhibition->publish(folder, mAppFolder, format);
        }
        tellOutcome(this, status, _("The exhibition has been published."), folder, _("X3D/VRML export"));
    });
}

void QEMCMS::OnExitSelected(wxCommandEvent&)
{
    // Close is asked without force, so the frame's close handling can still refuse.
    Close(false);
}

void QEMCMS::OnChangeEnvironmentSelected(wxCommandEvent&)
{
    if (!exhibition)
        return;
    DialogYesNo question(
        this, _("Environment"),
        _("Do you really want to change the environment? Items, stops and tours will not be deleted."));
    if (question.ShowModal() != wxYES)
        return;
    wxFileDialog dialog(this, _("Select the Environment file"), qem::startFolder(), wxEmptyString,
                        qem::forms::environmentWildcard(), wxFD_OPEN, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    qem::rememberChoice(dialog.GetPath(), false);
    const std::string file = qem::fromWx(dialog.GetPath());
    qem::guardedCall(this, [&] {
        renderView->renderFrame();
        {
            wxBusyCursor busy;
            // A refused model or a failed save has been reported by the model; the structure's display
            // follows whatever environment stands now.
            exhibition->changeEnvironment(file);
        }
        refreshShowStructure();
    });
}

void QEMCMS::OnWalkSelected(wxCommandEvent&)
{
    setNavigationMode(0);
}

void QEMCMS::OnFlySelected(wxCommandEvent&)
{
    setNavigationMode(1);
}

void QEMCMS::OnSlowSelected(wxCommandEvent&)
{
    qem::setSpeedLevel(0);
}

void QEMCMS::OnNormalSelected(wxCommandEvent&)
{
    qem::setSpeedLevel(1);
}

void QEMCMS::OnFastSelected(wxCommandEvent&)
{
    qem::setSpeedLevel(2);
}

void QEMCMS::OnHeadlightSelected(wxCommandEvent&)
{
    toggleHeadlight();
}

void QEMCMS::OnFirstPersonSelected(wxCommandEvent&)
{
    setViewMode(0);
}

void QEMCMS::OnMapSelected(wxCommandEvent&)
{
    setViewMode(1);
}

void QEMCMS::OnFirstPersonMapSelected(wxCommandEvent&)
{
    setViewMode(2);
}

void QEMCMS::OnMapFirstPersonSelected(wxCommandEvent&)
{
    setViewMode(3);
}

void QEMCMS::OnChooseCameraSelected(wxCommandEvent&)
{
    qem::guardedCall(this, [&] { chooseCamera(); });
}

// Named cameras come first. Cancelling the choice returns an empty name and moves nothing. With no
// cameras, the view goes to the centre of the environment's bounding box with identity
// orientation. A null box, or no environment, leaves the view where it is.
void QEMCMS::chooseCamera()
{
    const std::vector<std::string> cameras = listCameras();
    if (!cameras.empty()) {
        wxArrayString names;
        for (const std::string& camera : cameras)
            names.Add(qem::toWx(camera));
        const wxString chosen = wxGetSingleChoice(_("Select the Camera:"), _("QEM"), names);
        if (!chosen.empty())
            goToCamera(qem::fromWx(chosen), true);
        return;
    }
    if (!exhibition || !exhibition->getEnvironment())
        return;
    const Ogre::AxisAlignedBox box = getNodeBoundingBox(exhibition->getEnvironment()->getNode());
    if (!box.isNull())
        goToPose(box.getCenter(), true, Ogre::Quaternion::IDENTITY);
}

void QEMCMS::OnForwardUpMapSelected(wxCommandEvent&)
{
    qem::setNorthUp(false);
}

void QEMCMS::OnNorthUpMapSelected(wxCommandEvent&)
{
    qem::setNorthUp(true);
}

void QEMCMS::OnScreenshotSelected(wxCommandEvent&)
{
    // A save dialog: an open one could not name the new file the picture goes to.
    wxFileDialog dialog(this, _("Select the image file"), qem::startFolder(), wxEmptyString,
                        qem::forms::caselessWildcard(_("Image file (*.jpg)|*.jpg")),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    dialog.Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    if (dialog.ShowModal() != wxID_OK)
        return;
    qem::rememberChoice(dialog.GetPath(), false);
    const std::string file = qem::fromWx(dialog.GetPath());
    qem::guardedCall(this, [&] {
        wxBusyCursor busy;
        // Refresh then Update forces a repaint before the capture. A failed write is reported with
        // the file's name.
        renderView->Refresh();
        renderView->Update();
        if (!saveScreenshot(file))
            showFailure(
                this,
                qem::fromWx(wxString::Format(_("The image \"%s\" could not be written."), qem::toWx(file))),
                _("Error"));
    });
}

void QEMCMS::OnHelpSelected(wxCommandEvent&)
{
    qem::showHelp(this, mAppFolder);
}

void QEMCMS::OnLicenseSelected(wxCommandEvent&)
{
    // The folder name is joined to "en" with no separator, so mAppFolder must end in one.
    qem::openOrShowWhere(this, wxFileName(qem::toWx(mAppFolder) + "en", "license.pdf").GetFullPath(),
                         _("License"));
}

void QEMCMS::OnAboutSelected(wxCommandEvent&)
{
    qem::showAbout(this);
}

// The ticked state is stored on the environment as well as applied to the volumes. With no
// structure, only ticking the item shows a message, and unticking does nothing.
void QEMCMS::OnShowStructureSelected(wxCommandEvent& event)
{
    Env* environment = exhibition ? exhibition->getEnvironment() : nullptr;
    if (!environment)
        return;
    const bool ticked = event.IsChecked();
    if (Connectivity* structure = environment->getStructure()) {
        environment->structureShown = ticked;
        structure->showVolumes(ticked);
    } else if (ticked) {
        inform(this, _("Structure not defined: it is not possible to show the structure of the VE."),
               _("VE structure"));
    }
}

void QEMCMS::OnZovParametersSelected(wxCommandEvent&)
{
    // editPart is given the engine's XML writer together with the settings dialog, which acts on
    // the runtime's engine and the render view's scene manager.
    qem::editPart(
        this, exhibition.get(), [] { return writeEngineXml(); },
        [&] { qem::showZovSettings(this, mRuntime.engine.get(), renderView->getSceneManager()); });
}

void QEMCMS::OnShowLogSelected(wxCommandEvent&)
{
    qem::openOrShowWhere(this, wxFileName(qem::toWx(qem::userDataDir()), "Ogre.log").GetFullPath(),
                         _("Show Log"));
}
