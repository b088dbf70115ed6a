#pragma once

// The size of the editor's and the viewer's frames, kept in the settings "width" and "height": the size of
// their inside (the client area), which is all the program decides. The window manager puts its own frame
// around it, whose size the toolkit learns only once the window shows: a frame's outer size written at the
// end and given back at the next start as the size of its inside would grow the window at every start.

#include <wx/gdicmn.h>

class wxConfigBase;
class wxFrame;

namespace qem {

/// Gives `frame`'s client area the stored size (1024 x 768 without one).
void applyStoredSize(wxFrame& frame, const wxConfigBase& config);

/// Writes the size of the frame's client area, unless the settings hold it already.
void storeSize(const wxFrame& frame, wxConfigBase& config);

} // namespace qem
