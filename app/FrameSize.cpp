/*
 * Restores and saves a frame's client-area size through the settings keys "width" and "height".
 * Reading falls back to 1024 by 768, and writing passes those same values to writeChangedSetting
 * as the defaults.
 */
#include "FrameSize.h"

#include "Configuration.h"

#include <wx/config.h>
#include <wx/frame.h>

namespace qem {

namespace {

/// The frames' size when "width" and "height" give none.
constexpr long kDefaultWidth = 1024;
constexpr long kDefaultHeight = 768;

} // namespace

void applyStoredSize(wxFrame& frame, const wxConfigBase& config)
{
    frame.SetClientSize(
        wxSize(config.ReadLong("width", kDefaultWidth), config.ReadLong("height", kDefaultHeight)));
}

void storeSize(const wxFrame& frame, wxConfigBase& config)
{
    const wxSize size = frame.GetClientSize();
    writeChangedSetting(config, "width", long(size.x), kDefaultWidth);
    writeChangedSetting(config, "height", long(size.y), kDefaultHeight);
}

} // namespace qem
