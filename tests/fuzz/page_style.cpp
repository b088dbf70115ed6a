// The style sheets of pages shown in the HTML panel: any text read as a page's rules, and its colours.

#include "FuzzSupport.h"

#include "NaviStyle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view page = qem::fuzz::text(data, size);
    const qem::PageStyle style = qem::readPageStyle(page);
    for (const std::string& colour : {style.background, style.color, style.linkColor})
        qem::styleColour(colour);
    qem::styleColour(page);
    return 0;
}
