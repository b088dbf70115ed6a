#pragma once

// The viewer's 3-D view beside its browser panel: a 15 ms tick, the visit's picks, and the hand cursor over
// the items a click would do something with.

#include "RenderView.h"

class Exhibition;

class RenderWeb : public qem::RenderView
{
public:
    /// Made as a child of `parent` (its frame need not be shown yet) and rendering at once. Without a
    /// renderer configuration the process ends with code 0.
    RenderWeb(wxWindow* parent, const std::string& appFolder);

    /// The renderer's window is made on the control.
    bool createRenderWindow() override;
    /// Starts the view's tick.
    void start() { startTick(); }

    /// The exhibition shown (the viewer frame sets it once loaded); none at first.
    void setDocument(Exhibition* document) { mDocument = document; }
    Exhibition* getDocument() const { return mDocument; }

    /// The tick timer's id, from the toolkit's id generator.
    static const int ID_TIMER;

protected:
    bool clickTargetAt(double x, double y) override;

private:
    void onMouse(wxMouseEvent& event);

    Exhibition* mDocument = nullptr;

    wxDECLARE_EVENT_TABLE();
};
