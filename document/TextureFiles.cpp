#include "TextureFiles.h"

#include "ErrorReport.h"
#include "FileIndex.h"
#include "ModelResources.h"

#include <OgreArchive.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace qem {
namespace {

std::string lastComponent(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path itself with links and "." and ".." resolved, so that one file reached two ways is one file.
std::string realPath(const std::string& path)
{
    std::error_code error;
    const fs::path real = fs::canonical(fs::path(path), error);
    return error ? fs::absolute(fs::path(path), error).lexically_normal().string() : real.string();
}

// The file `file` of the resource group `group`, from the group's folders in their order.
std::string fileInGroup(const std::string& group, const std::string& file)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (file.empty() || !groups.resourceGroupExists(group))
        return {};
    const std::string base = lastComponent(file);
    try {
        const Ogre::FileInfoListPtr found = groups.findResourceFileInfo(group, file);
        for (const Ogre::FileInfo& info : *found) {
            // The look-up takes wildcards; only the file of exactly this name will do.
            if (info.archive && info.archive->getType() == "FileSystem" &&
                (info.filename == file || info.basename == base))
                return (fs::path(info.archive->getName()) / info.filename).string();
        }
    } catch (const Ogre::Exception&) {
        // a folder that cannot be listed holds nothing we can copy
    }
    return {};
}

} // namespace

TextureFiles::TextureFiles(std::string sourceFolder, std::string destinationFolder)
    : mSource(std::move(sourceFolder)), mDestination(std::move(destinationFolder))
{
}

TextureFiles::~TextureFiles() = default;

std::string TextureFiles::copy(const Ogre::TextureUnitState& unit)
{
    if (unit.getContentType() != Ogre::TextureUnitState::CONTENT_NAMED)
        return {};
    const std::string name = unit.getTextureName();
    if (name.empty())
        return {};
    const Ogre::Pass* pass = unit.getParent();
    const Ogre::Material* material = pass && pass->getParent() ? pass->getParent()->getParent() : nullptr;
    const std::string group = material ? material->getGroup() : Ogre::RGN_DEFAULT;

    const auto known = mUnits.find({group, name});
    if (known != mUnits.end())
        return known->second;
    const std::string path = locate(group, name);
    std::string copied;
    if (path.empty()) {
        mProblems.push_back("The texture '" + name +
                            "' was not found; the scene shows the surface without it.");
        logMessage(mProblems.back());
    } else {
        copied = copyFile(path, name);
    }
    mUnits.emplace(std::make_pair(group, name), copied);
    return copied;
}

void TextureFiles::reserve(const std::string& name)
{
    mTaken.insert(name);
}

std::string TextureFiles::claim(const std::string& fileName)
{
    std::string name = freeName(fileName);
    mTaken.insert(name);
    return name;
}

std::string TextureFiles::locate(const std::string& group, const std::string& name)
{
    // A texture made for one model's group under group + "/" + name loads another name's files: those are
    // the ones to look up, in the group the texture belongs to.
    std::string file = name;
    std::string fileGroup = group;
    if (auto* textures = Ogre::TextureManager::getSingletonPtr()) {
        if (const Ogre::TexturePtr texture = textures->getByName(name, group)) {
            fileGroup = texture->getGroup();
            const std::vector<std::string> files = textureSourceFiles(*texture);
            if (!files.empty() && !files.front().empty())
                file = files.front();
        }
    }
    std::string path = fileInGroup(fileGroup, file);
    if (path.empty() && fileGroup != group)
        path = fileInGroup(group, file);
    if (path.empty()) {
        if (!mSourceFiles)
            mSourceFiles = std::make_unique<FileIndex>(mSource);
        path = mSourceFiles->find(lastComponent(file));
    }
    return path;
}

std::string TextureFiles::copyFile(const std::string& path, const std::string& name)
{
    const std::string real = realPath(path);
    const auto done = mCopies.find(real);
    if (done != mCopies.end())
        return done->second;

    const std::string copyName = freeName(fs::path(real).filename().string());
    const fs::path target = fs::path(mDestination) / copyName;
    std::error_code error;
    // Exporting into the folder the picture comes from leaves it where it is.
    if (!fs::equivalent(fs::path(real), target, error) || error) {
        error.clear();
        fs::copy_file(fs::path(real), target, fs::copy_options::overwrite_existing, error);
    }
    if (error) {
        mProblems.push_back("The texture '" + name + "' could not be copied to '" + target.string() +
                            "': " + error.message());
        logMessage(mProblems.back());
        mCopies.emplace(real, std::string());
        return {};
    }
    mTaken.insert(copyName);
    mCopies.emplace(real, copyName);
    return copyName;
}

std::string TextureFiles::freeName(const std::string& fileName) const
{
    std::string base = fileName;
    for (char& c : base) {
        if (c == '#' || c == '?' || c == '%' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    }
    if (!mTaken.count(base))
        return base;
    const fs::path file(base);
    const std::string stem = file.stem().string();
    const std::string extension = file.extension().string();
    for (unsigned n = 0;; ++n) {
        const std::string candidate = stem + "_" + std::to_string(n) + extension;
        if (!mTaken.count(candidate))
            return candidate;
    }
}

} // namespace qem
