// The program's settings file, "qem.ini", as the program reads it at start, reports it, writes back an
// unchanged setting and a changed one.

#include "FuzzSupport.h"

#include "Configuration.h"

#include <wx/config.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static wxInitializer toolkit;
    const std::string file = qem::fuzz::writeInput(qem::fuzz::text(data, size), "qem.ini");
    setenv("QEM_USER_DATA_DIR", std::filesystem::path(file).parent_path().c_str(), 1);
    wxConfigBase* config = qem::openConfiguration();
    qem::unreadableSettings(*config);
    qem::duplicatedSettings(*config);
    for (const char* key : {"browser", "log", "expertMode"})
        qem::writeChangedSetting(*config, key, config->ReadBool(key, false), false);
    for (const char* key : {"width", "height", "FSAA"})
        qem::writeChangedSetting(*config, key, config->ReadLong(key, 0), 0L);
    config->ReadDouble("sampleRate", 1.0);
    config->Read("language", wxEmptyString);
    // A changed setting written back, on every line of a key the file sets more than once.
    qem::writeChangedSetting(*config, "width", config->ReadLong("width", 0) == 1 ? 2L : 1L, 0L);
    config->Flush();
    delete wxConfigBase::Set(nullptr);
    return 0;
}
