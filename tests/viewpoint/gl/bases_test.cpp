/*
 * Checks the viewpoint windows' bases through three case tables over one fixture, whose host frame
 * is the parent of everything built here. Each base must show with no leaf control cut off or
 * squeezed below its minimum size. Each control event, sent as the toolkit would, must reach
 * exactly one handler of a counting subclass; that handler runs the base's handler first and then
 * records its own name and whether the event was skipped. With an Italian catalogue installed
 * before a base is built, none of the texts it shows may still have a translation.
 */
#include "CaseNames.h"
#include "ViewpointFormsTest.h"
#include "wDialogVOI.h"
#include "wxComputation.h"
#include "wxConstraint.h"
#include "wxProblem.h"
#include "wxProgress.h"
#include "wxSolverEvaluator.h"

#include <wx/anybutton.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using qem::test::ViewpointFormsTest;

// ---------------------------------------------------------------------------------------------------------
// Every base builds, shows, lays out and goes again without a toolkit assertion (the harness makes each one
// a failure): sizer flags the toolkit refuses, grids given more entries than cells, controls of a static box
// that are not its children. Shown at its own size, it cuts none of its controls off.

struct BaseCase
{
    // Test name suffix, printed through the stream operator below and used by the shared case-name
    // generator.
    const char* name;
    // Builds the base as a child of the given parent; the caller owns it until it calls Destroy on
    // it.
    std::function<wxWindow*(wxWindow* parent)> make;
};

// gtest prints a parameter through this operator, so failure messages name the base instead of
// dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const BaseCase& c)
{
    return out << c.name;
}

// One entry per base; both the layout suite and the Italian suite instantiate from this table, so
// a new base added here is checked both ways.
const BaseCase baseCases[] = {
    {"wDialogVOI", [](wxWindow* parent) -> wxWindow* { return new wDialogVOI(parent); }},
    {"wxComputation", [](wxWindow* parent) -> wxWindow* { return new wxComputation(parent); }},
    {"wxProgress", [](wxWindow* parent) -> wxWindow* { return new wxProgress(parent); }},
    {"wxProblem", [](wxWindow* parent) -> wxWindow* { return new wxProblem(parent); }},
    {"wxConstraint", [](wxWindow* parent) -> wxWindow* { return new wxConstraint(parent); }},
    {"wxSolverEvaluator", [](wxWindow* parent) -> wxWindow* { return new wxSolverEvaluator(parent); }},
};

// Parameterised over the base table; the host frame and event pumping come from
// ViewpointFormsTest.
class EveryBase : public ViewpointFormsTest, public ::testing::WithParamInterface<BaseCase>
{
};

/// Fails for every control shown below `window` that is cut off: not wholly inside the client area of its
/// top-level window, or smaller than its minimum size.
void expectNoneCutOff(wxWindow* window)
{
    // Containers are recursed into and only leaves are measured, because a panel or box larger
    // than its area would already show up as a cut-off leaf inside it.
    for (wxWindow* child : window->GetChildren()) {
        // Hidden controls take no space, so their rectangles say nothing about the layout.
        if (!child->IsShownOnScreen())
            continue;
        if (!child->GetChildren().empty()) {
            expectNoneCutOff(child);
            continue;
        }
        // Controls are compared against the client area of their own top-level window in screen
        // coordinates; a dialog is measured against itself rather than against the host frame.
        const wxWindow* top = wxGetTopLevelParent(child);
        // ClientToScreen of the client origin puts the client rectangle in the same coordinate
        // space as GetScreenRect below.
        const wxRect client(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize());
        const wxRect rect = child->GetScreenRect();
        // Class name plus label, e.g. wxButton "Close", so that a failure points at one control.
        const wxString name =
            child->GetClassInfo()->GetClassName() + wxString(" \"") + child->GetLabel() + "\"";
        // Contains is true only when every corner of the control's rectangle lies within the
        // client rectangle, so even a one-pixel overlap at an edge fails.
        EXPECT_TRUE(client.Contains(rect))
            << name << " at " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
        // The effective minimum merges an explicit minimum with the control's best size, so a
        // label truncated to fit its space is also caught.
        const wxSize minimum = child->GetEffectiveMinSize();
        EXPECT_TRUE(rect.width >= minimum.x && rect.height >= minimum.y)
            << name << " is " << rect.width << "x" << rect.height << ", less than " << minimum.x << "x"
            << minimum.y;
    }
}

// A dialog is shown on its own, while a panel is placed in the host frame's sizer and the frame is
// fitted to it.
TEST_P(EveryBase, BuildsShowsAndGoesWithoutAToolkitAssertion)
{
    wxWindow* base = GetParam().make(host);
    show(base);
    // Fails when Show left some ancestor hidden, which would also make the cut-off check below
    // skip every control.
    EXPECT_TRUE(base->IsShownOnScreen());
    expectNoneCutOff(base);
    // Destroy only queues the deletion, and pumping events lets it happen inside this test, so any
    // assertion raised while tearing down is charged to this base.
    base->Destroy();
    qem::test::pumpEvents(50);
}

// The case-name generator turns each case's name into the test's suffix.
INSTANTIATE_TEST_SUITE_P(Table, EveryBase, ::testing::ValuesIn(baseCases), qem::test::CaseName());

// ---------------------------------------------------------------------------------------------------------
// Each control event reaches its own handler, once, and the base's handler lets it go on. Every counting
// subclass overrides all of its base's handlers: each override runs the base's and notes its own name and
// whether the event was let go on.

struct Calls
{
    // One entry per handler run, in the order the runs happened: the handler's name and whether
    // the event was left skipped after the base's handler returned.
    std::vector<std::pair<std::string, bool>> calls;
    // GetSkipped is read only after the base handler has returned, so it records whether that
    // handler called Skip.
    void note(const char* handler, const wxEvent& event) { calls.emplace_back(handler, event.GetSkipped()); }
    // Virtual, so a window built through the case table can be reached as Calls with dynamic_cast.
    virtual ~Calls() = default;
};

// The base's handler runs first so that the recorded skip flag is its own decision and not the
// override's; a handler missing here would run unrecorded and would make its case fail.
#define COUNTED(Base, Handler, Event)                                                                        \
    void Handler(Event& event) override                                                                      \
    {                                                                                                        \
        Base::Handler(event);                                                                                \
        note(#Handler, event);                                                                               \
    }

// Inherits the dialog's constructors; caseName prefixes the name of every dialog case built with
// the `on` helper.
class CountingVOI : public wDialogVOI, public Calls
{
public:
    using wDialogVOI::wDialogVOI;
    // Prefix used by `on` to build case names such as "VOI include".
    static constexpr const char* caseName = "VOI";
    COUNTED(wDialogVOI, OnZoneThumbnailSelect, wxListEvent)
    COUNTED(wDialogVOI, OnZoneChange, wxCommandEvent)
    COUNTED(wDialogVOI, OnAvailableSelect, wxCommandEvent)
    COUNTED(wDialogVOI, OnIncludeClick, wxCommandEvent)
    COUNTED(wDialogVOI, OnAvailableIconActivate, wxListEvent)
    COUNTED(wDialogVOI, OnAvailableIconSelect, wxListEvent)
    COUNTED(wDialogVOI, OnRemoveClick, wxCommandEvent)
    COUNTED(wDialogVOI, OnIncludeAllClick, wxCommandEvent)
    COUNTED(wDialogVOI, OnRemoveAllClick, wxCommandEvent)
    COUNTED(wDialogVOI, OnIncludedSelect, wxCommandEvent)
    COUNTED(wDialogVOI, OnIncludedIconActivate, wxListEvent)
    COUNTED(wDialogVOI, OnIncludedIconSelect, wxListEvent)
    COUNTED(wDialogVOI, OnMoveDownClick, wxCommandEvent)
    COUNTED(wDialogVOI, OnMoveUpClick, wxCommandEvent)
    COUNTED(wDialogVOI, OnCloseClick, wxCommandEvent)
};

// Counts the computation panel's three button handlers.
class CountingComputation : public wxComputation, public Calls
{
public:
    using wxComputation::wxComputation;
    // Prefix used by `on` to build case names such as "Computation stop".
    static constexpr const char* caseName = "Computation";
    COUNTED(wxComputation, OnFindBestCameraClick, wxCommandEvent)
    COUNTED(wxComputation, OnEvaluateCameraClick, wxCommandEvent)
    COUNTED(wxComputation, OnStopClick, wxCommandEvent)
};

// Counts the problem panel's handlers: two scene-bounds buttons, one kill-focus handler per number
// field, and the constraint list and its buttons.
class CountingProblem : public wxProblem, public Calls
{
public:
    using wxProblem::wxProblem;
    // Prefix used by `on` to build case names such as "Problem fov max".
    static constexpr const char* caseName = "Problem";
    COUNTED(wxProblem, OnPositionSceneBoundsClick, wxCommandEvent)
    COUNTED(wxProblem, OnPositionMinXKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnPositionMinYKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnPositionMinZKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnPositionMaxXKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnPositionMaxYKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnPositionMaxZKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnLookAtSceneBoundsClick, wxCommandEvent)
    COUNTED(wxProblem, OnLookAtMinXKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnLookAtMinYKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnLookAtMinZKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnLookAtMaxXKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnLookAtMaxYKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnLookAtMaxZKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnRollMinKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnRollMaxKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnFovMinKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnFovMaxKillFocus, wxFocusEvent)
    COUNTED(wxProblem, OnConstraintSelect, wxCommandEvent)
    COUNTED(wxProblem, OnAddClick, wxCommandEvent)
    COUNTED(wxProblem, OnRemoveClick, wxCommandEvent)
    COUNTED(wxProblem, OnEditClick, wxCommandEvent)
};

// Includes the close handler, whose case sends its event to the dialog itself rather than to a
// child control.
class CountingConstraint : public wxConstraint, public Calls
{
public:
    using wxConstraint::wxConstraint;
    // Prefix used by `on` to build case names such as "Constraint ok".
    static constexpr const char* caseName = "Constraint";
    COUNTED(wxConstraint, OnCancelClick, wxCommandEvent)
    COUNTED(wxConstraint, OnClose, wxCloseEvent)
    COUNTED(wxConstraint, OnIdKillFocus, wxFocusEvent)
    COUNTED(wxConstraint, OnTypeChange, wxCommandEvent)
    COUNTED(wxConstraint, OnObject1Change, wxCommandEvent)
    COUNTED(wxConstraint, OnObject2Change, wxCommandEvent)
    COUNTED(wxConstraint, OnOkClick, wxCommandEvent)
};

// Its text handlers take the text events that SetValue and typing both send, which the SetValue
// test further down relies on.
class CountingSolverEvaluator : public wxSolverEvaluator, public Calls
{
public:
    using wxSolverEvaluator::wxSolverEvaluator;
    // Prefix used by `on` to build case names such as "Solver c1 typed".
    static constexpr const char* caseName = "Solver";
    COUNTED(wxSolverEvaluator, OnSolverTypeChange, wxCommandEvent)
    COUNTED(wxSolverEvaluator, OnParticlesText, wxCommandEvent)
    COUNTED(wxSolverEvaluator, OnC1Text, wxCommandEvent)
    COUNTED(wxSolverEvaluator, OnC2Text, wxCommandEvent)
    COUNTED(wxSolverEvaluator, OnMaxInertiaText, wxCommandEvent)
    COUNTED(wxSolverEvaluator, OnMinInertiaText, wxCommandEvent)
    COUNTED(wxSolverEvaluator, OnMaxIterationsText, wxCommandEvent)
    COUNTED(wxSolverEvaluator, OnStrategyChange, wxCommandEvent)
    COUNTED(wxSolverEvaluator, OnEvaluatorChange, wxCommandEvent)
};

#undef COUNTED

// One row of the event table: the counting window to build, the control to send to, the event
// type, and the handler expected to record it.
struct EventCase
{
    // The full gtest name, counting class prefix included.
    std::string name;
    // Builds a counting subclass as a child of the given parent.
    std::function<wxWindow*(wxWindow* parent)> make;
    // Picks the target from the window that make returned; it depends on that window being the
    // counting class.
    std::function<wxWindow*(wxWindow* made)> control;
    // Also selects which event class send builds.
    wxEventType type;
    // The name COUNTED records; one handler can serve several events, so the double-click cases
    // expect OnIncludeClick and OnRemoveClick.
    const char* handler;
};

// Lets gtest print an event case by its name alone, as it does for the base cases.
std::ostream& operator<<(std::ostream& out, const EventCase& c)
{
    return out << c.name;
}

/// A case of the event `type` on the control `member` of a `Counting` window (on the window itself without
/// a member), named after the window's `caseName` and `name`.
template <class Counting, class Base = Counting, class Control = wxWindow>
EventCase on(const char* name, Control* Base::*member, wxEventType type, const char* handler)
{
    // For example on<VOI>("move up", ...) gives the name "VOI move up".
    EventCase c{std::string(Counting::caseName) + " " + name,
                [](wxWindow* parent) -> wxWindow* { return new Counting(parent); },
                [member](wxWindow* made) -> wxWindow* {
                    // `made` is always what this case's own make returned, so the cast finds the
                    // counting class.
                    auto* counting = dynamic_cast<Counting*>(made);
                    // A null member pointer stands for the window itself; the cast unifies a
                    // concrete control type such as wxButton* with wxWindow*.
                    return member ? static_cast<wxWindow*>(counting->*member) : made;
                },
                type, handler};
    // Returned by value; both lambdas capture only the member pointer, so the case owns no window
    // until make runs.
    return c;
}

using VOI = CountingVOI;
using Computation = CountingComputation;
using Problem = CountingProblem;
using Constraint = CountingConstraint;
using Solver = CountingSolverEvaluator;

// Built once inside a function, at the first call, which happens while the instantiation below
// registers its tests; later calls return the same vector.
const std::vector<EventCase>& eventCases()
{
    // Only event-bound handlers appear here; the double-click rows show that a double click on a
    // list runs the same handler as the matching button.
    static const std::vector<EventCase> cases = {
        on<VOI>("zone thumbnail selected", &wDialogVOI::m_listCtrlZones, wxEVT_LIST_ITEM_SELECTED,
                "OnZoneThumbnailSelect"),
        on<VOI>("zone chosen", &wDialogVOI::m_choiceZone, wxEVT_CHOICE, "OnZoneChange"),
        on<VOI>("available selected", &wDialogVOI::m_listBoxAvailable, wxEVT_LISTBOX, "OnAvailableSelect"),
        on<VOI>("available double click", &wDialogVOI::m_listBoxAvailable, wxEVT_LISTBOX_DCLICK,
                "OnIncludeClick"),
        on<VOI>("available icon activated", &wDialogVOI::m_listCtrlAvailable, wxEVT_LIST_ITEM_ACTIVATED,
                "OnAvailableIconActivate"),
        on<VOI>("available icon selected", &wDialogVOI::m_listCtrlAvailable, wxEVT_LIST_ITEM_SELECTED,
                "OnAvailableIconSelect"),
        on<VOI>("include", &wDialogVOI::m_buttonInclude, wxEVT_BUTTON, "OnIncludeClick"),
        on<VOI>("remove", &wDialogVOI::m_buttonRemove, wxEVT_BUTTON, "OnRemoveClick"),
        on<VOI>("include all", &wDialogVOI::m_buttonIncludeAll, wxEVT_BUTTON, "OnIncludeAllClick"),
        on<VOI>("remove all", &wDialogVOI::m_buttonRemoveAll, wxEVT_BUTTON, "OnRemoveAllClick"),
        on<VOI>("included selected", &wDialogVOI::m_listBoxIncluded, wxEVT_LISTBOX, "OnIncludedSelect"),
        on<VOI>("included double click", &wDialogVOI::m_listBoxIncluded, wxEVT_LISTBOX_DCLICK,
                "OnRemoveClick"),
        on<VOI>("included icon activated", &wDialogVOI::m_listCtrlIncluded, wxEVT_LIST_ITEM_ACTIVATED,
                "OnIncludedIconActivate"),
        on<VOI>("included icon selected", &wDialogVOI::m_listCtrlIncluded, wxEVT_LIST_ITEM_SELECTED,
                "OnIncludedIconSelect"),
        on<VOI>("move down", &wDialogVOI::m_buttonMoveDown, wxEVT_BUTTON, "OnMoveDownClick"),
        on<VOI>("move up", &wDialogVOI::m_buttonMoveUp, wxEVT_BUTTON, "OnMoveUpClick"),
        on<VOI>("close", &wDialogVOI::m_buttonClose, wxEVT_BUTTON, "OnCloseClick"),

        on<Computation>("find", &wxComputation::m_buttonFindBestCamera, wxEVT_BUTTON,
                        "OnFindBestCameraClick"),
        on<Computation>("evaluate", &wxComputation::m_buttonEvaluateCamera, wxEVT_BUTTON,
                        "OnEvaluateCameraClick"),
        on<Computation>("stop", &wxComputation::m_buttonStop, wxEVT_BUTTON, "OnStopClick"),

        on<Problem>("position scene bounds", &wxProblem::m_buttonPositionSceneBounds, wxEVT_BUTTON,
                    "OnPositionSceneBoundsClick"),
        on<Problem>("position min x", &wxProblem::m_textCtrlPositionMinX, wxEVT_KILL_FOCUS,
                    "OnPositionMinXKillFocus"),
        on<Problem>("position min y", &wxProblem::m_textCtrlPositionMinY, wxEVT_KILL_FOCUS,
                    "OnPositionMinYKillFocus"),
        on<Problem>("position min z", &wxProblem::m_textCtrlPositionMinZ, wxEVT_KILL_FOCUS,
                    "OnPositionMinZKillFocus"),
        on<Problem>("position max x", &wxProblem::m_textCtrlPositionMaxX, wxEVT_KILL_FOCUS,
                    "OnPositionMaxXKillFocus"),
        on<Problem>("position max y", &wxProblem::m_textCtrlPositionMaxY, wxEVT_KILL_FOCUS,
                    "OnPositionMaxYKillFocus"),
        on<Problem>("position max z", &wxProblem::m_textCtrlPositionMaxZ, wxEVT_KILL_FOCUS,
                    "OnPositionMaxZKillFocus"),
        on<Problem>("look at scene bounds", &wxProblem::m_buttonLookAtSceneBounds, wxEVT_BUTTON,
                    "OnLookAtSceneBoundsClick"),
        on<Problem>("look at min x", &wxProblem::m_textCtrlLookAtMinX, wxEVT_KILL_FOCUS,
                    "OnLookAtMinXKillFocus"),
        on<Problem>("look at min y", &wxProblem::m_textCtrlLookAtMinY, wxEVT_KILL_FOCUS,
                    "OnLookAtMinYKillFocus"),
        on<Problem>("look at min z", &wxProblem::m_textCtrlLookAtMinZ, wxEVT_KILL_FOCUS,
                    "OnLookAtMinZKillFocus"),
        on<Problem>("look at max x", &wxProblem::m_textCtrlLookAtMaxX, wxEVT_KILL_FOCUS,
                    "OnLookAtMaxXKillFocus"),
        on<Problem>("look at max y", &wxProblem::m_textCtrlLookAtMaxY, wxEVT_KILL_FOCUS,
                    "OnLookAtMaxYKillFocus"),
        on<Problem>("look at max z", &wxProblem::m_textCtrlLookAtMaxZ, wxEVT_KILL_FOCUS,
                    "OnLookAtMaxZKillFocus"),
        on<Problem>("roll min", &wxProblem::m_textCtrlRollMin, wxEVT_KILL_FOCUS, "OnRollMinKillFocus"),
        on<Problem>("roll max", &wxProblem::m_textCtrlRollMax, wxEVT_KILL_FOCUS, "OnRollMaxKillFocus"),
        on<Problem>("fov min", &wxProblem::m_textCtrlFovMin, wxEVT_KILL_FOCUS, "OnFovMinKillFocus"),
        on<Problem>("fov max", &wxProblem::m_textCtrlFovMax, wxEVT_KILL_FOCUS, "OnFovMaxKillFocus"),
        on<Problem>("constraint selected", &wxProblem::m_listBoxConstraints, wxEVT_LISTBOX,
                    "OnConstraintSelect"),
        on<Problem>("add", &wxProblem::m_buttonAdd, wxEVT_BUTTON, "OnAddClick"),
        on<Problem>("remove", &wxProblem::m_buttonRemove, wxEVT_BUTTON, "OnRemoveClick"),
        on<Problem>("edit", &wxProblem::m_buttonEdit, wxEVT_BUTTON, "OnEditClick"),

        on<Constraint>("cancel", &wxConstraint::m_buttonCancel, wxEVT_BUTTON, "OnCancelClick"),
        on<Constraint>("close request", static_cast<wxWindow * wxConstraint::*>(nullptr), wxEVT_CLOSE_WINDOW,
                       "OnClose"),
        on<Constraint>("id left", &wxConstraint::m_textCtrlId, wxEVT_KILL_FOCUS, "OnIdKillFocus"),
        on<Constraint>("type chosen", &wxConstraint::m_choiceType, wxEVT_CHOICE, "OnTypeChange"),
        on<Constraint>("first object chosen", &wxConstraint::m_choiceObject1, wxEVT_CHOICE,
                       "OnObject1Change"),
        on<Constraint>("second object chosen", &wxConstraint::m_choiceObject2, wxEVT_CHOICE,
                       "OnObject2Change"),
        on<Constraint>("ok", &wxConstraint::m_buttonOk, wxEVT_BUTTON, "OnOkClick"),

        on<Solver>("solver type chosen", &wxSolverEvaluator::m_choiceSolverType, wxEVT_CHOICE,
                   "OnSolverTypeChange"),
        on<Solver>("particles typed", &wxSolverEvaluator::m_textCtrlParticles, wxEVT_TEXT, "OnParticlesText"),
        on<Solver>("c1 typed", &wxSolverEvaluator::m_textCtrlC1, wxEVT_TEXT, "OnC1Text"),
        on<Solver>("c2 typed", &wxSolverEvaluator::m_textCtrlC2, wxEVT_TEXT, "OnC2Text"),
        on<Solver>("max inertia typed", &wxSolverEvaluator::m_textCtrlMaxInertia, wxEVT_TEXT,
                   "OnMaxInertiaText"),
        on<Solver>("min inertia typed", &wxSolverEvaluator::m_textCtrlMinInertia, wxEVT_TEXT,
                   "OnMinInertiaText"),
        on<Solver>("max iterations typed", &wxSolverEvaluator::m_textCtrlMaxIterations, wxEVT_TEXT,
                   "OnMaxIterationsText"),
        on<Solver>("strategy chosen", &wxSolverEvaluator::m_choiceStrategy, wxEVT_CHOICE, "OnStrategyChange"),
        on<Solver>("evaluator chosen", &wxSolverEvaluator::m_choiceEvaluator, wxEVT_CHOICE,
                   "OnEvaluatorChange"),
    };
    // The reference stays valid for the rest of the process because the vector is a function-local
    // static.
    return cases;
}

/// Sends `control` an event of `type` as the toolkit would, to the control's own handlers first.
void send(wxWindow* control, wxEventType type)
{
    // Setting the event object matches the toolkit's own events, which handlers may inspect;
    // ProcessEvent starts at the control's handler chain, and command events then propagate to the
    // parent base, where its table may catch them.
    const auto deliver = [control](wxEvent& event) {
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    };
    // Each handler signature takes a specific event class, so the class is picked by type rather
    // than sending every event as a command event.
    if (type == wxEVT_LIST_ITEM_SELECTED || type == wxEVT_LIST_ITEM_ACTIVATED) {
        // The id is the control's own, as for an event the toolkit raises from that control.
        wxListEvent event(type, control->GetId());
        deliver(event);
    } else if (type == wxEVT_KILL_FOCUS) {
        // Focus events do not propagate, so a kill-focus handler is reached only when it is bound
        // on the field itself.
        wxFocusEvent event(type, control->GetId());
        deliver(event);
    } else if (type == wxEVT_CLOSE_WINDOW) {
        wxCloseEvent event(type, control->GetId());
        // A user's close request can be vetoed, so the handler sees the same choice it would get
        // from the window manager.
        event.SetCanVeto(true);
        deliver(event);
    } else {
        // Buttons, choices, list boxes and text changes all arrive as command events.
        wxCommandEvent event(type, control->GetId());
        deliver(event);
    }
}

// Parameterised over the event table; each test builds its own counting window in the fixture's
// host frame.
class EveryControlEvent : public ViewpointFormsTest, public ::testing::WithParamInterface<EventCase>
{
};

// The expected single entry with skipped true means the event ran exactly one recorded handler and
// that the base left it to go on to further handlers.
TEST_P(EveryControlEvent, ReachesItsOwnHandlerOnceAndGoesOn)
{
    const EventCase& c = GetParam();
    wxWindow* made = c.make(host);
    // A reference cast, so a make that returned something other than a counting window throws
    // instead of yielding null.
    auto& calls = dynamic_cast<Calls&>(*made);
    // The window is never shown; delivery goes through ProcessEvent and does not depend on it
    // being on screen.
    send(c.control(made), c.type);
    // A second entry would mean that one event reached two handlers.
    const std::vector<std::pair<std::string, bool>> expected = {{c.handler, true}};
    EXPECT_EQ(calls.calls, expected);
    // The frame's teardown pumps events, which completes this queued deletion.
    made->Destroy();
}

// Instantiated from the event table, its cases named by the same generator as the base suites.
INSTANTIATE_TEST_SUITE_P(Table, EveryControlEvent, ::testing::ValuesIn(eventCases()), qem::test::CaseName());

// The solver panel's subclass writes its fields with SetValue and relies on the one text event that sends
// (typing sends one per change too); ChangeValue sends none.
TEST_F(ViewpointFormsTest, AFieldWrittenWithSetValueReachesItsHandlerOnce)
{
    // Left in the host frame, which deletes it when the fixture tears down.
    auto* panel = new Solver(host);
    // SetValue must raise exactly one text event, which the handler both sees and skips.
    panel->m_textCtrlC1->SetValue("0.50");
    // ChangeValue sends no event, so it adds nothing to the record.
    panel->m_textCtrlC1->ChangeValue("0.25");
    // A single entry shows that the first write reached OnC1Text once and the second write did not
    // reach it at all.
    const std::vector<std::pair<std::string, bool>> expected = {{"OnC1Text", true}};
    EXPECT_EQ(panel->calls, expected);
}

// ---------------------------------------------------------------------------------------------------------
// Every text a base shows goes through the catalogue when it is set: built with the Italian catalogue in
// force, no base shows an English text that has a different Italian one.

/// The texts a window and its children show: labels, titles, tool tips, list and choice entries.
void gatherTexts(wxWindow* window, std::vector<wxString>& texts)
{
    // Empty texts are skipped because the catalogue lookup of an empty string is no sign of an
    // untranslated text.
    const auto keep = [&texts](const wxString& text) {
        if (!text.empty())
            texts.push_back(text);
    };
    // Only titles and labels of these control kinds are gathered; GetLabel on any other window is
    // not necessarily a text the user sees.
    if (auto* topLevel = wxDynamicCast(window, wxTopLevelWindow))
        keep(topLevel->GetTitle());
    else if (wxDynamicCast(window, wxStaticText) || wxDynamicCast(window, wxAnyButton) ||
             wxDynamicCast(window, wxCheckBox) || wxDynamicCast(window, wxStaticBox))
        keep(window->GetLabel());
    // A field's initial value counts as shown text, since a default word written into it would
    // also need translating.
    if (auto* field = wxDynamicCast(window, wxTextCtrl))
        keep(field->GetValue());
    // Tool tips are gathered from every window, containers included.
    keep(window->GetToolTipText());
    // List boxes and choices share this interface as a mixin, not as a window class, so the C++
    // dynamic_cast is used instead of wxDynamicCast.
    if (auto* entries = dynamic_cast<wxItemContainerImmutable*>(window))
        for (const wxString& entry : entries->GetStrings())
            keep(entry);
    // Depth first, parent before children.
    for (wxWindow* child : window->GetChildren())
        gatherTexts(child, texts);
}

/// The "qem" catalogue's Italian in force while it lives, looked up where the build puts it. Nothing else in
/// this test process sets the toolkit's translations, so there are none to restore.
class ItalianTexts
{
public:
    // QEM_CATALOGUE_DIR comes from the build; the loader looks for the catalogue in a language
    // directory below it.
    ItalianTexts()
    {
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QEM_CATALOGUE_DIR);
        auto* italian = new wxTranslations;
        italian->SetLanguage("it");
        // False when no "qem" catalogue for Italian is found; the test checks this before relying
        // on any lookup.
        mLoaded = italian->AddCatalog("qem");
        // wxTranslations::Set takes ownership of the object and deletes the one it replaces.
        wxTranslations::Set(italian);
    }
    // Setting null deletes the Italian translations, so later tests look texts up in no catalogue
    // at all.
    ~ItalianTexts() { wxTranslations::Set(nullptr); }
    // A copy would run the destructor twice and clear translations that another instance still
    // relies on.
    ItalianTexts(const ItalianTexts&) = delete;
    ItalianTexts& operator=(const ItalianTexts&) = delete;

    // Must be checked before lookups mean anything, because without a catalogue every text
    // translates to itself.
    bool loaded() const { return mLoaded; }

private:
    bool mLoaded = false;
};

// Same base table as the layout suite, checked here for translation instead of layout.
class EveryBaseInItalian : public ViewpointFormsTest, public ::testing::WithParamInterface<BaseCase>
{
};

// Once its text has gone through the catalogue, the shown text is Italian; wxGetTranslation
// returns an Italian text unchanged, as it has no entry of its own, so only an English text that
// was never translated can differ from its lookup.
TEST_P(EveryBaseInItalian, ShowsNoTextItsCatalogueTranslates)
{
    // Installed before the base is built, so the catalogue is in force while the base sets its
    // texts.
    const ItalianTexts italian;
    ASSERT_TRUE(italian.loaded()) << "no Italian \"qem\" catalogue below " << QEM_CATALOGUE_DIR;
    // Uses a word known to be in the catalogue, so a wrong or empty catalogue stops the test
    // instead of letting every text pass.
    ASSERT_EQ(wxGetTranslation("Cancel"), "Annulla") << "the catalogue does not translate the forms' texts";
    // Not shown; its texts are already set once it has been constructed.
    wxWindow* base = GetParam().make(host);
    std::vector<wxString> texts;
    gatherTexts(base, texts);
    for (const wxString& text : texts)
        EXPECT_EQ(wxGetTranslation(text), text) << "shown untranslated: \"" << text << "\"";
    // Destroyed while the Italian catalogue is still in force, since `italian` goes only at the
    // end of the scope.
    base->Destroy();
}

// Named by base, as in the layout suite.
INSTANTIATE_TEST_SUITE_P(Table, EveryBaseInItalian, ::testing::ValuesIn(baseCases), qem::test::CaseName());

} // namespace
