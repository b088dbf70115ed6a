#pragma once

// What a page of the editor frame asks of the frame that owns it: the open exhibition, a save with its news
// in the status line, the other pages' names read again after a rename, the right-hand panel, and the
// computation of a stop's viewpoint in the frame's mode. A page reaches no other page but through these.

#include "Cameras.h"

#include <optional>

class Exhibition;
class Stop;

class PageHost
{
public:
    /// The open exhibition; none until the first load or create succeeds.
    virtual Exhibition* openExhibition() const = 0;
    /// Saves the open exhibition (after the 3-D view has rendered one frame when `renderFirst`) and says how
    /// it went in the status line; false when it was not saved.
    virtual bool saveExhibition(bool renderFirst = false) = 0;
    /// After a rename of an item, a stop or a tour: every list and text of the pages that shows a name reads
    /// the names again, keeping what is selected.
    virtual void showRenamed() = 0;
    /// Runs the dialog of the frame's mode that computes the stop's viewpoint, modally; the view of the
    /// camera the computation handed over last, if it handed one over.
    virtual std::optional<qem::ViewPose> computeViewpoint(Stop& stop) = 0;

protected:
    ~PageHost() = default;
};
