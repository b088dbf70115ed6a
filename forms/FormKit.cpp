/*
 * Implements the layout helpers the forms share: growing windows to their sizers, minimum widths,
 * labels, lines, white panels and drawn bitmaps. setSashOnFirstIdle places the sash at once and
 * then creates a SashOnFirstIdle handler. That handler places the sash again on the splitter's
 * first idle event, unbinds itself and schedules its own deletion. If the splitter is destroyed
 * first, the handler unbinds and schedules its deletion then.
 */
#include "FormKit.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace qem::forms {

namespace {

/// The sash position `position`, moved further in where the first pane needs more room: its best width in a
/// vertical split, its best height in a horizontal one. 0 (the middle) stays.
int sashFor(const wxSplitterWindow* splitter, int position)
{
    const wxWindow* first = splitter->GetWindow1();
    // A zero or negative position, or a splitter without a first pane, passes through unchanged.
    if (position <= 0 || !first)
        return position;
    const wxSize needed = first->GetBestSize();
    // A requested 150 with a first pane whose best width is 220, in a vertical split, gives 220.
    return std::max(position, splitter->GetSplitMode() == wxSPLIT_VERTICAL ? needed.x : needed.y);
}

/// Sets the sash once on the splitter's first idle event, then unbinds itself and goes. When the splitter
/// goes first, it goes with it.
class SashOnFirstIdle : public wxEvtHandler
{
public:
    SashOnFirstIdle(wxSplitterWindow* splitter, int position) : mSplitter(splitter), mPosition(position)
    {
        mSplitter->Bind(wxEVT_IDLE, &SashOnFirstIdle::onIdle, this);
        mSplitter->Bind(wxEVT_DESTROY, &SashOnFirstIdle::onDestroy, this);
    }

private:
    void onIdle(wxIdleEvent& event)
    {
        // Skip lets the splitter's other idle handlers still run.
        event.Skip();
        mSplitter->SetSashPosition(sashFor(mSplitter, mPosition));
        finish();
    }

    void onDestroy(wxWindowDestroyEvent& event)
    {
        event.Skip();
        // Only the splitter's own destruction ends the handler.
        if (event.GetEventObject() == mSplitter)
            finish();
    }

    void finish()
    {
        mSplitter->Unbind(wxEVT_IDLE, &SashOnFirstIdle::onIdle, this);
        mSplitter->Unbind(wxEVT_DESTROY, &SashOnFirstIdle::onDestroy, this);
        // Not deleted here: the toolkit is still inside this object's handler.
        wxTheApp->ScheduleForDestruction(this);
    }

    // Not owned: the splitter belongs to its parent window.
    wxSplitterWindow* mSplitter;
    int mPosition;
};

} // namespace

void setSashOnFirstIdle(wxSplitterWindow* splitter, int position)
{
    splitter->SetSashPosition(sashFor(splitter, position));
    // The handler is not stored by the caller; it is deleted only through the
    // ScheduleForDestruction call in finish.
    new SashOnFirstIdle(splitter, position);
}

wxPanel* fillWithWhitePanel(wxWindow* window)
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* panel = new wxPanel(window, wxID_ANY);
    panel->SetBackgroundColour(*wxWHITE);
    // Proportion 1 with wxEXPAND makes the panel take the window's whole client area.
    outer->Add(panel, 1, wxEXPAND, 0);
    window->SetSizer(outer);
    return panel;
}

void fitPanel(wxPanel* panel, wxSizer* sizer)
{
    panel->SetSizer(sizer);
    panel->Layout();
    sizer->Fit(panel);
    wxWindow* window = panel->GetParent();
    window->Layout();
    // The parent needs a sizer of its own, as fillWithWhitePanel gives it.
    window->GetSizer()->Fit(window);
}

void growToFit(wxWindow* window, const wxSize& design)
{
    wxSize needed = design;
    if (wxSizer* sizer = window->GetSizer())
        needed.IncTo(sizer->ComputeFittingClientSize(window));
    const wxSize client = window->GetClientSize();
    if (client.x < needed.x || client.y < needed.y)
        window->SetClientSize(wxSize(std::max(client.x, needed.x), std::max(client.y, needed.y)));
}

void setMinSizeFitting(wxWindow* window, const wxSize& design)
{
    wxSize minimum = design;
    if (wxSizer* sizer = window->GetSizer())
        minimum.IncTo(sizer->ComputeFittingClientSize(window));
    // The minimum is set before growing, and growToFit gets the already-combined size.
    window->SetMinClientSize(minimum);
    growToFit(window, minimum);
}

void setMinWidth(wxWindow* control, int design)
{
    // A height of -1 leaves the minimum height to the control.
    control->SetMinSize(wxSize(std::max(design, control->GetBestSize().x), -1));
}

void setMinFieldWidth(wxTextCtrl* field, int design, const wxString& sample)
{
    // Measures the sample in the field's own font, then asks the field for its full width around
    // that much text.
    const int needed = field->GetSizeFromTextSize(field->GetTextExtent(sample).x).x;
    field->SetMinSize(wxSize(std::max(design, needed), -1));
}

wxStaticText* label(wxWindow* parent, const wxString& text)
{
    auto* made = new wxStaticText(parent, wxID_ANY, text);
    // Wrap(-1) turns wrapping off.
    made->Wrap(-1);
    return made;
}

void addLine(wxWindow* parent, wxSizer* box)
{
    box->Add(new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
}

wxBitmap drawnPicture(int width, int height, const wxColour& background,
                      const std::function<void(wxDC&)>& paint)
{
    // 24 bits without alpha: the background fills every pixel before paint draws.
    wxBitmap picture(width, height, 24);
    wxMemoryDC dc(picture);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    if (paint)
        paint(dc);
    // Releases the bitmap from the DC before it is returned.
    dc.SelectObject(wxNullBitmap);
    return picture;
}

} // namespace qem::forms
