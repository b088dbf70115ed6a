// The renderer's "resources.cfg" as the program reads it.

#include "FuzzSupport.h"

#include "RenderPanel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        qem::readResourceLocations(qem::fuzz::writeInput(qem::fuzz::text(data, size), "resources.cfg"));
    } catch (const qem::RendererStartError&) {
    }
    return 0;
}
