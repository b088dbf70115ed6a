#pragma once

// The new/open wizard: how the editor frame gets an exhibition when it has none, and its New command. The
// first page chooses between loading an exhibition document and creating a new exhibition; the create
// branch asks for the parent folder, the exhibition's name and the environment model, each page checking
// what it was given before the wizard moves on. The outcome reaches the editor frame through its Listener
// before the wizard's constructor returns.

#include "Listener.h"

#include <wx/wizard.h>

#include <functional>
#include <optional>
#include <string>

class wPanelDefineName;
class wPanelMain;
class wPanelSelectEnvironment;
class wPanelSelectFolder;
class Wizard;

/// What the author gave the wizard. Each text is overwritten when its page is left forward; the environment
/// is emptied again when its page is left backward, so that it is set only once Finish was accepted.
struct WizardResults
{
    std::string file;        ///< the exhibition document chosen on the load branch
    std::string folder;      ///< the folder in which the new exhibition's own folder is made
    std::string name;        ///< the new exhibition's name
    std::string environment; ///< the new exhibition's environment model
};

/// A page holding one of the wizard's panels, between the page before it and the page after it (none: the
/// toolkit shows Finish). Every change of page is offered to the page being left first, which may refuse it.
template <class Panel> class PanelPage : public wxWizardPage
{
public:
    wxWizardPage* GetPrev() const override { return mPrevious; }
    wxWizardPage* GetNext() const override { return mNext; }
    void setNext(wxWizardPage* next) { mNext = next; }

    Panel* panel;

protected:
    PanelPage(Wizard* wizard, wxWizardPage* previous);
    /// The page is being left, forward (Next or Finish) or back; a veto keeps it.
    virtual void leaving(wxWizardEvent& event) = 0;

    Wizard& mWizard;

private:
    wxWizardPage* mPrevious;
    wxWizardPage* mNext = nullptr;
};

/// The first page: load an exhibition from a file, or create a new one. Leaving it on the load branch asks
/// for the document at once.
class PageMain : public PanelPage<wPanelMain>
{
public:
    PageMain(Wizard* wizard, ListenerLoader* loader);

    /// The document page on the load branch, the folder page on the create branch.
    wxWizardPage* GetNext() const override;
    void setBranches(wxWizardPage* load, wxWizardPage* create);

private:
    void leaving(wxWizardEvent& event) override;

    wxWizardPage* mLoadPage = nullptr;
    wxWizardPage* mCreatePage = nullptr;
    ListenerLoader* mLoader;
};

/// The page the load branch leads to; it is never shown, since choosing the document ends the wizard.
class PageSelectExhibition : public wxWizardPage
{
public:
    explicit PageSelectExhibition(Wizard* wizard);

    wxWizardPage* GetPrev() const override { return nullptr; }
    wxWizardPage* GetNext() const override { return nullptr; }
};

/// The folder in which the new exhibition's folder will be made; it must exist.
class PageSelectFolder : public PanelPage<wPanelSelectFolder>
{
public:
    PageSelectFolder(Wizard* wizard, wxWizardPage* previous);

private:
    void leaving(wxWizardEvent& event) override;
};

/// The new exhibition's name, which also names its folder and its document; an exhibition of that name in
/// the chosen folder is overwritten only when the author agrees, and only once the new one is made (Finish);
/// the exhibition open in the editor never is.
class PageDefineName : public PanelPage<wPanelDefineName>
{
public:
    PageDefineName(Wizard* wizard, wxWizardPage* previous);

private:
    void leaving(wxWizardEvent& event) override;
};

/// The environment model of the new exhibition; the last page, so its forward button is Finish.
class PageSelectEnvironment : public PanelPage<wPanelSelectEnvironment>
{
public:
    PageSelectEnvironment(Wizard* wizard, wxWizardPage* previous);

private:
    void leaving(wxWizardEvent& event) override;
};

class Wizard : public wxWizard, public ListenerLoader
{
public:
    /// Makes the wizard, runs it modally from its first page and returns when it has ended. The first page
    /// offers to load an exhibition, or with `createFirst` (the New command) to create one. On the load
    /// branch `listener` hears loadExhibition once the wizard has closed; on the create branch it hears
    /// createExhibition when Finish is accepted (which replaces an exhibition of that name the author agreed
    /// to overwrite); none ends the wizard without telling anyone. A Cancel the author confirms ends it with
    /// no result and then asks `parent` to close (a request the parent may refuse). `openFolder` is the
    /// folder of the exhibition open in the editor (empty: none), which the wizard refuses to overwrite.
    Wizard(wxWindow* parent, Listener* listener, bool createFirst = false, std::string openFolder = {});
    ~Wizard() override;

    /// The document was chosen on the first page: the wizard finishes.
    void exhibitionChosen() override;

    WizardResults& results() { return mResults; }
    /// The folder of the exhibition open in the editor; empty when none is.
    const std::string& openFolder() const { return mOpenFolder; }

    PageMain* pageMain;
    PageDefineName* pageDefineName;
    PageSelectFolder* pageSelectFolder;
    PageSelectEnvironment* pageSelectEnvironment;
    PageSelectExhibition* pageSelectExhibition;

private:
    /// The finish handling: a create hands the results on; a load ends the modal run and is handed on once
    /// the wizard has closed.
    void finish();
    void onFinished(wxWizardEvent& event);
    void onCancel(wxWizardEvent& event);

    Listener* mListener;
    std::string mOpenFolder;
    WizardResults mResults;
    bool mLoadChosen = false;
    bool mCloseParent = false;
};

/// Makes the exhibition the wizard's create branch asked for, so that a create that fails leaves the editor
/// as it was before: an exhibition of that name in `folder` (the wizard asked whether to overwrite it) goes
/// only once the new one stands with its environment, and is otherwise put back. `close` closes the
/// exhibition open in the editor once the folder can be taken; `make` makes the new one and says whether it
/// stands with its environment; `unmake` takes what was made away, before the folder is put back. Nothing
/// when it was made (what the runtime reported meanwhile then shown as usual); otherwise the words of one box
/// that says why and that the exhibition has not been created, what the runtime reported first.
std::optional<std::string> createAsAsked(const std::string& name, const std::string& folder,
                                         const std::function<void()>& close,
                                         const std::function<bool()>& make,
                                         const std::function<void()>& unmake);
