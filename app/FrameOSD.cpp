/*
 * Turns a stop description's layout values into the dialog's controls and back again. The free
 * functions in qem::osd do the arithmetic: stored fractions become whole per cent, pixels keep
 * their whole part, and every result is clamped to the range 1 through the unit's maximum. The
 * constructor fills the controls from the description and then runs the dialog modally. Each
 * control's handler calls apply, which writes every control into the description, so after each
 * handler the description matches what the controls show. A unit change first converts the spin's
 * value against the render window's width or height, then applies.
 */
#include "FrameOSD.h"

#include "StopDescription.h"

#include <OgreRenderWindow.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>

#include <algorithm>
#include <cmath>

namespace qem::osd {

namespace {

// Both units share the lower bound 1, so zero or negative input becomes 1. The 64-bit argument
// lets products such as 4096 * 100 be formed before they are clamped.
int clampTo(long long value, int maximum)
{
    return static_cast<int>(std::clamp<long long>(value, 1, maximum));
}

} // namespace

// Relative 0.25 becomes 25 with unit 0. Pixels 300.7 become 300 with unit 1. A stored 0 shows as 1
// in either unit.
SizeSpin fill(bool relative, float size)
{
    if (relative)
        return {1, kMaxPercent, clampTo(std::llround(size * 100.0), kMaxPercent), 0};
    return {1, kMaxPixels, clampTo(static_cast<long long>(size), kMaxPixels), 1};
}

int opacityPercent(float opacity)
{
    // 0.5 becomes 50; a stored 0 shows as 1.
    return clampTo(std::llround(opacity * 100.0), kMaxPercent);
}

int toPercent(int pixels, int windowPixels)
{
    // A window of no size, as when no render window was given, makes every value the whole window.
    if (windowPixels <= 0)
        return kMaxPercent;
    // Integer division truncates: 480 pixels of a 1920-wide window give 48000 / 1920 = 25, and
    // 1000 pixels give 52.
    return clampTo(static_cast<long long>(pixels) * 100 / windowPixels, kMaxPercent);
}

int toPixels(int percent, int windowPixels)
{
    // A negative window size counts as 0, so the result is 0 and clamps to 1. For example, 25 per
    // cent of 1920 gives 480, and 100 per cent of 8000 gives 8000, which clamps to 4096.
    return clampTo(static_cast<long long>(percent) * std::max(windowPixels, 0) / 100, kMaxPixels);
}

} // namespace qem::osd

namespace {

void fillSize(wxSpinCtrl* spin, wxChoice* unit, bool relative, float size)
{
    const qem::osd::SizeSpin state = qem::osd::fill(relative, size);
    // The range is set before the value because the spin control keeps its value inside its range:
    // a pixel width of 300 set while the range still ended at 100 would show as 100.
    spin->SetRange(state.minimum, state.maximum);
    spin->SetValue(state.value);
    unit->SetSelection(state.unit);
}

} // namespace

FrameOSD::FrameOSD(wxWindow* parent, StopDescription* description, Ogre::RenderWindow* window)
    : dOSDSettings(parent), mDescription(description), mWindow(window)
{
    // Setting the controls reaches no handler: filling applies nothing.
    if (mDescription) {
        // The stored alignment is used directly as the choice's entry index.
        m_choiceAlignment->SetSelection(mDescription->alignment);
        fillSize(m_spinWidth, m_choiceWidthUnit, mDescription->relativeW, mDescription->width);
        fillSize(m_spinHeight, m_choiceHeightUnit, mDescription->relativeH, mDescription->height);
        m_spinOpacity->SetValue(qem::osd::opacityPercent(mDescription->opacity));
        m_checkTransparent->SetValue(mDescription->transparent);
    }
    ShowModal();
}

void FrameOSD::apply()
{
    if (!mDescription)
        return;
    // Unit entry 0 means per cent. The opacity spin's 75 becomes 0.75.
    mDescription->setLayout(m_choiceWidthUnit->GetSelection() == 0, m_choiceHeightUnit->GetSelection() == 0,
                            m_spinWidth->GetValue(), m_spinHeight->GetValue(),
                            m_choiceAlignment->GetSelection(), m_spinOpacity->GetValue() / 100.0f,
                            m_checkTransparent->GetValue());
}

void FrameOSD::convertUnit(wxSpinCtrl* spin, wxChoice* unit, bool storedRelative, int windowPixels)
{
    // The value is converted only when the chosen unit differs from the description's. Choosing
    // the unit already stored keeps the value. Because apply stores the new unit, switching back
    // later converts again from the new state.
    const bool relative = unit->GetSelection() == 0;
    if (relative && !storedRelative) {
        const int percent = qem::osd::toPercent(spin->GetValue(), windowPixels);
        // The range is set before the value, for the same reason as in fillSize.
        spin->SetRange(1, qem::osd::kMaxPercent);
        spin->SetValue(percent);
    } else if (!relative && storedRelative) {
        const int pixels = qem::osd::toPixels(spin->GetValue(), windowPixels);
        spin->SetRange(1, qem::osd::kMaxPixels);
        spin->SetValue(pixels);
    }
    // apply records the newly chosen unit in the description, so the next unit change compares
    // against it.
    apply();
}

void FrameOSD::OnAlignmentChoice(wxCommandEvent&)
{
    apply();
}

void FrameOSD::OnWidthChange(wxCommandEvent&)
{
    apply();
}

void FrameOSD::OnWidthUnitChoice(wxCommandEvent&)
{
    if (!mDescription)
        return;
    // Without a render window the size passed is 0, so switching to per cent gives 100 and
    // switching to pixels gives 1.
    convertUnit(m_spinWidth, m_choiceWidthUnit, mDescription->relativeW,
                mWindow ? static_cast<int>(mWindow->getWidth()) : 0);
}

void FrameOSD::OnHeightChange(wxCommandEvent&)
{
    apply();
}

void FrameOSD::OnHeightUnitChoice(wxCommandEvent&)
{
    if (!mDescription)
        return;
    convertUnit(m_spinHeight, m_choiceHeightUnit, mDescription->relativeH,
                mWindow ? static_cast<int>(mWindow->getHeight()) : 0);
}

void FrameOSD::OnOpacityChange(wxCommandEvent&)
{
    apply();
}

void FrameOSD::OnTransparentCheck(wxCommandEvent&)
{
    apply();
}
