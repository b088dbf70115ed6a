#pragma once

// What every user-interface base in the forms library shares. The bases are written by hand in the style a
// form designer generates: the constructor builds the controls and sizers and binds each control event to a
// virtual handler whose default only lets the event go on; the destructor unbinds them; the hand-written
// subclass in app/ overrides the handlers it needs. Forms link the toolkit only, never the model or the 3-D
// runtime, so layout and initial-state tests run without a renderer.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <string>

class wxDC;
class wxPanel;
class wxSizer;
class wxSplitterWindow;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace qem {

/// Text from the program (UTF-8 everywhere inside) to the toolkit.
inline wxString toWx(const std::string& utf8)
{
    return wxString::FromUTF8(utf8);
}

/// Text from the toolkit to the program, as UTF-8.
inline std::string fromWx(const wxString& text)
{
    return text.utf8_string();
}

} // namespace qem

namespace qem::forms {

/// The default body of every generated handler: the event goes on to the next handler, as if none were
/// bound.
template <class Event> void skipEvent(Event& event)
{
    event.Skip();
}

/// Gives a split splitter its sash position now and once more on its first idle event, when its final size
/// is known; that idle handler then unbinds itself, so a position the user sets later stays. The sash stands
/// at `position` or, where the first pane needs more room to show its controls whole, that much further in;
/// 0 is the toolkit's middle of the splitter.
void setSashOnFirstIdle(wxSplitterWindow* splitter, int position);

/// A white panel filling `window` (a dialog whose controls stand on white); the window's sizer holds it.
wxPanel* fillWithWhitePanel(wxWindow* window);

/// Gives the panel its sizer, then fits the panel and its window to their contents.
void fitPanel(wxPanel* panel, wxSizer* sizer);

/// Grows `window` (it never shrinks) so that its client area is at least `design` and holds what its sizer
/// needs. A top-level window is sized by its client area: the window manager's frame comes on top, whatever
/// size it turns out to have once the window shows.
void growToFit(wxWindow* window, const wxSize& design = wxSize(0, 0));

/// Gives `window` the minimum client size `design`, grown in each direction where its sizer needs more: this
/// toolkit's fonts and controls may take more room than the design planned for, and a smaller window would
/// cut its controls off. A window smaller than its new minimum grows to it (growToFit).
void setMinSizeFitting(wxWindow* window, const wxSize& design);

/// Gives a control the minimum width `design`, or its own best width when that is more, so that its text is
/// never cut off.
void setMinWidth(wxWindow* control, int design);

/// Gives a text field the minimum width `design`, or the width it needs to show `sample` whole (its frame and
/// margins included) when that is more.
void setMinFieldWidth(wxTextCtrl* field, int design, const wxString& sample);

/// A label of `parent` showing `text` on one line, as long as the text (never wrapped).
wxStaticText* label(wxWindow* parent, const wxString& text);

/// Adds a horizontal line of `parent` across `box`, 5 pixels from what is around it.
void addLine(wxWindow* parent, wxSizer* box);

/// A picture the program draws itself (the forms' art is drawn, not shipped as image files): a bitmap of the
/// given size filled with `background`, then painted by `paint`.
wxBitmap drawnPicture(int width, int height, const wxColour& background,
                      const std::function<void(wxDC&)>& paint);

} // namespace qem::forms
