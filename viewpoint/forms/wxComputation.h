#pragma once

#include "FormKit.h"

#include <wx/panel.h>

class wxBoxSizer;
class wxButton;
class wxGauge;
class wxScrolledWindow;
class wxStaticBitmap;
class wxStaticLine;
class wxStaticText;

/// The computation panel's base: "Find Best Camera" and "Evaluate Camera" beside the 128 x 96 preview (empty
/// at first), the hidden label "Viewpoint quality:", the quality gauge (range 100) with its number, a
/// separator line and the results area, a scrolled window whose rows panel holds the result rows in
/// `m_sizerRows` (empty at first). Its minimum size is 250 x 200.
///
/// Under the two buttons `m_sizerSearch`, hidden at first, holds what a running search shows: how far it has
/// come (a gauge of range 100) and the button "Stop" that ends it.
class wxComputation : public wxPanel
{
public:
    wxComputation(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(250, -1),
                  long style = wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);
    ~wxComputation() override;

    wxButton* m_buttonEvaluateCamera;
    wxStaticBitmap* m_bitmapPreview;
    wxStaticText* m_textQuality;
    wxGauge* m_gaugeQuality;
    wxStaticText* m_textQualityValue;
    wxStaticLine* m_staticline;
    wxScrolledWindow* m_scrolledResults;
    wxPanel* m_panelRows;
    wxBoxSizer* m_sizerRows;
    wxButton* m_buttonFindBestCamera;
    wxBoxSizer* m_sizerSearch;
    wxGauge* m_gaugeSearch;
    wxButton* m_buttonStop;

protected:
    virtual void OnFindBestCameraClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnEvaluateCameraClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
    virtual void OnStopClick(wxCommandEvent& event) { qem::forms::skipEvent(event); }
};
