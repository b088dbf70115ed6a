// The document's "navigation" element, written again, and the avatar sizes walking makes of it.

#include "FuzzRuntime.h"

#include "Walking.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qem::fuzz::runtimeScene();
    TiXmlDocument document;
    const TiXmlElement* root = qem::fuzz::parse(document, qem::fuzz::text(data, size));
    readNavigation(root);
    std::unique_ptr<TiXmlElement> written(writeNavigation());
    qem::avatarSize();
    return 0;
}
