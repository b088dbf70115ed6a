// Pages whose pictures give one dimension: their tags read as browsers read them, every picture of a size
// the address gives.

#include "FuzzSupport.h"

#include "NaviPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qem::withPictureProportions(qem::fuzz::text(data, size),
                                [](const std::string& address) -> std::optional<qem::PictureSize> {
                                    if (address.empty())
                                        return std::nullopt;
                                    return qem::PictureSize{int(address.size()), int(address[0]) - 64};
                                });
    return 0;
}
