#pragma once

#include <wx/panel.h>

class wxGauge;
class wxStaticText;

/// A result row's base, always 25 pixels high: a label 85 pixels wide (right-aligned, empty at first), a
/// gauge (range 100) taking the spare width and a number 35 pixels wide (empty at first). It has no handlers.
class wxProgress : public wxPanel
{
public:
    wxProgress(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(-1, 25), long style = wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);

    wxStaticText* m_textLabel;
    wxGauge* m_gauge;
    wxStaticText* m_textValue;
};
