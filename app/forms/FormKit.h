#pragma once

// What every user-interface base in the forms library shares. The bases are written by hand in the style a
// form designer generates: the constructor builds the controls and sizers and binds each control event to a
// virtual handler whose default only lets the event go on; the destructor unbinds them; the hand-written
// subclass in app/ overrides the handlers it needs. Forms link the toolkit only, never the model or the 3-D
// runtime, so layout and initial-state tests run without a renderer.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/string.h>

#include <functional>
#include <string>

class wxDC;
class wxPanel;
class wxSizer;
class wxSplitterWindow;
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
/// is known; that idle handler then unbinds itself, so a position the user sets later stays.
void setSashOnFirstIdle(wxSplitterWindow* splitter, int position);

/// A white panel filling `window` (a dialog whose controls stand on white); the window's sizer holds it.
wxPanel* fillWithWhitePanel(wxWindow* window);

/// Gives the panel its sizer, then fits the panel and its window to their contents.
void fitPanel(wxPanel* panel, wxSizer* sizer);

/// A picture the program draws itself (the forms' art is drawn, not shipped as image files): a bitmap of the
/// given size filled with `background`, then painted by `paint`.
wxBitmap drawnPicture(int width, int height, const wxColour& background, const std::function<void(wxDC&)>& paint);

} // namespace qem::forms
