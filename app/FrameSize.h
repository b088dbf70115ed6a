#pragma once

// The size of the editor's and the viewer's frames, kept in the settings "width" and "height".

#include <wx/gdicmn.h>

class wxConfigBase;
class wxFrame;

namespace qem {

class StoredFrameSize
{
public:
    /// Gives `frame` the stored size (1024 x 768 without one) and notes the client area that leaves it.
    void apply(wxFrame& frame, const wxConfigBase& config);

    /// Writes the frame's size when its client area is no longer the one noted: the author resized it. The
    /// window manager may give the frame's borders another size than the toolkit guessed when the size was
    /// applied, which changes the frame's size but keeps its client area; that is no change of the author's,
    /// and writing it would grow the frame a little at every start.
    void store(const wxFrame& frame, wxConfigBase& config) const;

private:
    wxSize mClientArea;
};

} // namespace qem
