// What an import copies of a model, and what an author is told when it cannot be read: the model file (its
// kind chosen by the input's first byte) and, after the first NUL byte, a material script beside it, after
// the second a mesh "model.mesh", read for the files they name and for what is wrong with the model.

#include "FuzzSupport.h"

#include "ModelFault.h"
#include "ModelFiles.h"

#include <filesystem>
#include <fstream>

namespace {

void writeBeside(const std::string& model, const char* name, std::string_view bytes)
{
    std::ofstream(std::filesystem::path(model).parent_path() / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kModels[] = {"model.dae", "model.scene", "model.osm", "model.zae", "model.png"};
    const std::string_view input = qem::fuzz::text(data + 1, size - 1);
    const std::size_t script = input.find('\0');
    const std::string model = qem::fuzz::writeInput(input.substr(0, script), kModels[data[0] % 5]);
    if (script != std::string_view::npos) {
        const std::string_view rest = input.substr(script + 1);
        const std::size_t mesh = rest.find('\0');
        writeBeside(model, "model.material", rest.substr(0, mesh));
        if (mesh != std::string_view::npos)
            writeBeside(model, "model.mesh", rest.substr(mesh + 1));
    }
    qem::modelFiles(model);
    qem::modelFileFault(model);
    return 0;
}
