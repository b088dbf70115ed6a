/*
 * Ties the viewer's view to toolkit events: the event table sends every mouse event to onMouse,
 * keys to the shared key handlers and ticks of the ID_TIMER timer to onTimer, which renders a
 * frame. onMouse converts the toolkit event, adds whether a document is shown to the view's
 * context and hands both to the viewer's routing, with this view as the operations it calls back.
 */
#include "RenderWeb.h"

#include "ClickTarget.h"

#include "Manipulation.h"

#include "Exhibition.h"

#include "RuntimeState.h"

const int RenderWeb::ID_TIMER = wxWindow::NewControlId();

// clang-format off
wxBEGIN_EVENT_TABLE(RenderWeb, qem::RenderView)
    EVT_SIZE(RenderWeb::onSize)
    EVT_LEFT_DOWN(RenderWeb::onMouse)
    EVT_LEFT_UP(RenderWeb::onMouse)
    EVT_MIDDLE_DOWN(RenderWeb::onMouse)
    EVT_MIDDLE_UP(RenderWeb::onMouse)
    EVT_RIGHT_DOWN(RenderWeb::onMouse)
    EVT_RIGHT_UP(RenderWeb::onMouse)
    EVT_MOTION(RenderWeb::onMouse)
    EVT_LEFT_DCLICK(RenderWeb::onMouse)
    EVT_MIDDLE_DCLICK(RenderWeb::onMouse)
    EVT_RIGHT_DCLICK(RenderWeb::onMouse)
    EVT_LEAVE_WINDOW(RenderWeb::onMouse)
    EVT_ENTER_WINDOW(RenderWeb::onMouse)
    EVT_MOUSEWHEEL(RenderWeb::onMouse)
    EVT_KEY_DOWN(RenderWeb::onKeyDown)
    EVT_KEY_UP(RenderWeb::onKeyUp)
    EVT_TIMER(RenderWeb::ID_TIMER, RenderWeb::onTimer)
wxEND_EVENT_TABLE()
    // clang-format on

    RenderWeb::RenderWeb(wxWindow* parent, const std::string& appFolder)
    : RenderView(parent, appFolder, ID_TIMER, 15)
{
    // Called here rather than in the base constructor: createRenderWindow is virtual, so only once
    // RenderWeb exists does the call reach this class's override.
    startRendering();
}

bool RenderWeb::createRenderWindow()
{
    // Only the control's window id is passed; no configured extras such as the editor's FSAA.
    return createWindowOnControl({});
}

bool RenderWeb::clickTargetAt(double x, double y)
{
    // Without a document nothing is a click target; otherwise the item owning the node picked at
    // (x, y) decides.
    return mDocument && qem::isClickTarget(mDocument->getItems().findByNode(pickItemAt(x, y)));
}

void RenderWeb::onMouse(wxMouseEvent& event)
{
    qem::ViewContext context = viewContext();
    // The shared context knows nothing of documents, so this flag is filled in here before
    // routing.
    context.documentShown = mDocument != nullptr;
    qem::routeViewerMouse(qem::pointerEventOf(event), context, mPointer, qem::runtime().navigation.border,
                          *this);
}
