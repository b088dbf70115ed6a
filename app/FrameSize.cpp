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

void StoredFrameSize::apply(wxFrame& frame, const wxConfigBase& config)
{
    frame.SetSize(wxSize(config.ReadLong("width", kDefaultWidth), config.ReadLong("height", kDefaultHeight)));
    mClientArea = frame.GetClientSize();
}

void StoredFrameSize::store(const wxFrame& frame, wxConfigBase& config) const
{
    if (frame.GetClientSize() == mClientArea)
        return;
    const wxSize size = frame.GetSize();
    writeChangedSetting(config, "width", long(size.x), kDefaultWidth);
    writeChangedSetting(config, "height", long(size.y), kDefaultHeight);
}

} // namespace qem
