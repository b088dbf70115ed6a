// What an import copies of a model: the model file (its kind chosen by the input's first byte) and, after the
// first NUL byte, a material script beside it, read for the files they name.

#include "FuzzSupport.h"

#include "ModelFiles.h"

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kModels[] = {"model.dae", "model.scene", "model.osm"};
    const std::string_view input = qem::fuzz::text(data + 1, size - 1);
    const std::size_t split = input.find('\0');
    const std::string model = qem::fuzz::writeInput(input.substr(0, split), kModels[data[0] % 3]);
    if (split != std::string_view::npos) {
        const std::string_view script = input.substr(split + 1);
        std::ofstream(std::filesystem::path(model).parent_path() / "model.material", std::ios::binary)
            .write(script.data(), static_cast<std::streamsize>(script.size()));
    }
    qem::modelFiles(model);
    return 0;
}
