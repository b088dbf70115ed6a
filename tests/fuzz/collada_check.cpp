// The check a COLLADA document passes before the reader below the import sees it.

#include "FuzzSupport.h"

#include "ColladaCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TiXmlDocument document;
    if (qem::fuzz::parse(document, qem::fuzz::text(data, size)))
        qem::collada::checkDocument(document);
    return 0;
}
