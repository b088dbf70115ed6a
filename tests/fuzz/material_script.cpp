// A material or program script as a model's folder holds it, given to the model's resource group as the
// program gives it: read first by the program's reader, and handed to the renderer's script compiler, in this
// process, only when the reader finds nothing unsafe in it. Whatever the reader accepts must never end the
// process.

#include "FuzzSupport.h"

#include "HeadlessOgre.h"
#include "ModelResources.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool compiling = [] {
        qem::fuzz::scene();
        qem::test::HeadlessOgre::instance().enableScriptCompiling();
        return true;
    }();
    (void)compiling;
    const std::string script = qem::fuzz::writeInput(qem::fuzz::text(data, size), "model.material");
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup("Model", true);
    groups.addResourceLocation(std::filesystem::path(script).parent_path().string(), "FileSystem", "Model");
    try {
        qem::initialiseModelGroup("Model");
    } catch (const Ogre::Exception&) {
        // refused by the reader, or by the compiler in its own words
    } catch (const std::exception&) {
    }
    groups.destroyResourceGroup("Model");
    return 0;
}
