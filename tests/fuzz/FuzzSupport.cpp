/*
 * Gives every fuzz target the same three things: one headless scene manager made on first use with
 * the cube entities "vase" and "bust", one scratch folder per process, and the input parsed as XML
 * by the program's own reader. writeInput goes through freshFolder, so writing an input first
 * wipes every file an earlier input left there. It also wipes files written earlier for the same
 * input, so any file written beside it must come after it. The folder is removed only when the
 * process ends normally; a crash leaves it in place.
 */
#include "FuzzSupport.h"

#include "HeadlessOgre.h"
#include "XmlRead.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace qem::fuzz {

Ogre::SceneManager* scene()
{
    // Made once per process and shared by every input, because making the entities a second time
    // under the same names would fail in Ogre.
    static Ogre::SceneManager* sceneManager = [] {
        Ogre::SceneManager* made = qem::test::HeadlessOgre::instance().createSceneManager();
        for (const char* name : {"vase", "bust"})
            made->getRootSceneNode()->createChildSceneNode(name)->attachObject(
                made->createEntity(name, Ogre::SceneManager::PT_CUBE));
        return made;
    }();
    return sceneManager;
}

namespace {

/// A folder under the system's temporary folder, removed when the process ends normally.
struct ProcessFolder
{
    ProcessFolder()
        : path((std::filesystem::temp_directory_path() / ("qem-fuzz-" + std::to_string(::getpid()))).string())
    {
        std::filesystem::create_directories(path);
    }
    ~ProcessFolder()
    {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing while the process exits.
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

const std::string& freshFolder()
{
    // The folder is made on the first call and destroyed at normal exit. Each call then deletes
    // what the folder holds but keeps the folder itself.
    static const ProcessFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        std::filesystem::remove_all(entry.path());
    return folder.path;
}

std::string writeInput(std::string_view input, const std::string& name)
{
    const std::string path = freshFolder() + "/" + name;
    // The stream is binary, so the bytes land exactly as the fuzzer gave them. The temporary
    // stream is closed at the end of the statement, so the file is complete before its path is
    // returned.
    std::ofstream(path, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    return path;
}

const TiXmlElement* parse(TiXmlDocument& document, std::string_view input)
{
    scopelet::parseXmlText(document, input);
    // Null when the text has no root element.
    return document.RootElement();
}

} // namespace qem::fuzz
