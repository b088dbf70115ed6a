// Link addresses of the HTML panel: script calls read as data, pages, places and network addresses.

#include "FuzzSupport.h"

#include "NaviLink.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view address = qem::fuzz::text(data, size);
    qem::parseScriptCall(address);
    qem::percentDecode(address);
    qem::addressScheme(address);
    qem::splitFragment(address);
    const std::string path = qem::filePathOf(address);
    if (!path.empty() && path[0] == '/')
        qem::filePathOf(qem::fileAddressOf(path));
    qem::resolveLink(address, "file:///exhibition/Stops/Hall/description.html");
    qem::resolveLink(address, "");
    return 0;
}
