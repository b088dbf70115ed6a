#pragma once

// The display settings dialog: how a stop's description panel lies over the 3-D view (where it is anchored,
// its width and height in per cent of the view's window or in pixels, its opacity, a transparent
// background). Every change goes to the description at once (StopDescription::setLayout), so a panel on show
// follows the controls; there is no OK or Cancel. Opening fills the controls and changes nothing.
//
// The Stops page opens it with one call, which returns when the author has closed it:
//     FrameOSD(editorFrame, &stop.getDescription(), renderWindow);

#include "dOSDSettings.h"

class StopDescription;

namespace Ogre {
class RenderWindow;
}

namespace qem::osd {

/// A size control's state: its range, its value and the unit entry (0 per cent of the window, 1 pixels).
struct SizeSpin
{
    int minimum;
    int maximum;
    int value;
    int unit;
    bool operator==(const SizeSpin& other) const
    {
        return minimum == other.minimum && maximum == other.maximum && value == other.value &&
               unit == other.unit;
    }
};

/// The ranges of the two units.
constexpr int kMaxPercent = 100;
constexpr int kMaxPixels = 4096;

/// The control for a stored size: a fraction shows as per cent (rounded), pixels as their whole part; the
/// value held within the unit's range.
SizeSpin fill(bool relative, float size);
/// The opacity (0 to 1) as a whole percentage, rounded, within 1 to 100.
int opacityPercent(float opacity);
/// Pixels of a window `windowPixels` wide (or high) as per cent of it: the whole part, within 1 to 100.
int toPercent(int pixels, int windowPixels);
/// Per cent of a window as pixels: the whole part, within 1 to 4096.
int toPixels(int percent, int windowPixels);

} // namespace qem::osd

class FrameOSD : public dOSDSettings
{
public:
    /// Fills the controls from `description` (none: the controls keep their first values and nothing is
    /// applied), shows the dialog modally and returns when the author has closed it. `window` (the editor's
    /// render window) gives the sizes that convert between the units.
    FrameOSD(wxWindow* parent, StopDescription* description, Ogre::RenderWindow* window);

protected:
    void OnAlignmentChoice(wxCommandEvent& event) override;
    void OnWidthChange(wxCommandEvent& event) override;
    void OnWidthUnitChoice(wxCommandEvent& event) override;
    void OnHeightChange(wxCommandEvent& event) override;
    void OnHeightUnitChoice(wxCommandEvent& event) override;
    void OnOpacityChange(wxCommandEvent& event) override;
    void OnTransparentCheck(wxCommandEvent& event) override;

private:
    /// Writes every control's value into the description.
    void apply();
    /// A unit chosen for the width (or the height): converts the value when the description has the other
    /// unit, then applies.
    void convertUnit(wxSpinCtrl* spin, wxChoice* unit, bool storedRelative, int windowPixels);

    StopDescription* mDescription;
    Ogre::RenderWindow* mWindow;
};
