// Material or program scripts as a model's folder holds them, given to the model's resource group as the
// program gives them: read first by the program's reader, with what their imports bring in, and handed to the
// renderer's script compiler, in this process, only when the reader finds nothing unsafe in them. Whatever
// the reader accepts must never end the process, nor keep it busy.
//
// The input is the script "model.material" and the scripts beside it, so that scripts may import one another
// (qem::test::writeScriptFolder).

#include "FuzzSupport.h"

#include "HeadlessOgre.h"
#include "ModelResources.h"
#include "ScriptTexts.h"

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
    const std::filesystem::path folder = qem::fuzz::freshFolder();
    qem::test::writeScriptFolder(qem::fuzz::text(data, size), folder);
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup("Model", true);
    groups.addResourceLocation(folder.string(), "FileSystem", "Model");
    try {
        qem::initialiseModelGroup("Model");
    } catch (const Ogre::Exception&) {
        // refused by the reader, or by the compiler in its own words
    } catch (const std::exception&) {
    }
    groups.destroyResourceGroup("Model");
    return 0;
}
