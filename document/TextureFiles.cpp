#include "TextureFiles.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "FileIndex.h"
#include "ImageFile.h"
#include "ModelResources.h"

#include <OgreArchive.h>
#include <OgreImage.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgrePixelFormat.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>
#include <OgreZip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>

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

// Where the resource group `group` finds the file `file`, from its locations in their order: a file of one
// of its folders, or an entry of one of its zip archives.
TextureFiles::Source fileInGroup(const std::string& group, const std::string& file)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (file.empty() || !groups.resourceGroupExists(group))
        return {};
    const std::string base = lastComponent(file);
    try {
        const Ogre::FileInfoListPtr found = groups.findResourceFileInfo(group, file);
        for (const Ogre::FileInfo& info : *found) {
            // The look-up takes wildcards; only the file of exactly this name will do.
            if (!info.archive || (info.filename != file && info.basename != base))
                continue;
            if (info.archive->getType() == "FileSystem")
                return {(fs::path(info.archive->getName()) / info.filename).string(), {}};
            if (info.archive->getType() == "Zip")
                return {info.archive->getName(), info.filename};
        }
    } catch (const Ogre::Exception&) {
        // a folder that cannot be listed holds nothing we can copy
    }
    return {};
}

/// Whether a browser must show a picture of the file `name`: PNG and JPEG are the formats every VRML97 and
/// X3D browser reads.
bool isWebPicture(const std::string& name)
{
    const std::string extension = fileExtension(name);
    return extension == "png" || extension == "jpg" || extension == "jpeg";
}

/// The picture `bytes` of the file `name` written as PNG; false, with the reason in `why`, when no codec
/// reads it (or the image library cannot write what it reads, a compressed texture's blocks).
bool convertToPng(const std::string& name, std::string& bytes, std::string& why)
{
    try {
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(bytes.data(), bytes.size(), false, true));
        Ogre::Image image;
        image.load(stream, fileExtension(name));
        if (Ogre::PixelUtil::isCompressed(image.getFormat())) {
            why = "its pixels are compressed";
            return false;
        }
        bytes = image.encode("png")->getAsString();
        return true;
    } catch (const Ogre::Exception& failure) {
        why = failure.getDescription();
        return false;
    }
}

/// The bytes of `source`; false, with the reason in `why`, when they cannot be read.
bool readSource(const TextureFiles::Source& source, std::string& bytes, std::string& why)
{
    if (source.entry.empty()) {
        std::ifstream in(fs::path(source.path), std::ios::binary);
        if (!in) {
            why = "it cannot be opened";
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    try {
        Ogre::ZipArchiveFactory zips;
        // The archive goes whether it reads or throws (a damaged one).
        const auto destroy = [&zips](Ogre::Archive* archive) { zips.destroyInstance(archive); };
        const std::unique_ptr<Ogre::Archive, decltype(destroy)> archive(
            zips.createInstance(source.path, true), destroy);
        archive->load();
        const Ogre::DataStreamPtr stream = archive->open(source.entry);
        bytes = stream ? stream->getAsString() : std::string();
        if (!stream) {
            why = "the archive holds no such picture";
            return false;
        }
        return true;
    } catch (const Ogre::Exception& failure) {
        why = failure.getDescription();
        return false;
    }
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
    const Source source = locate(group, name);
    std::string copied;
    if (source.path.empty()) {
        fail("The texture '" + name + "' was not found; the scene shows the surface without it.");
    } else {
        copied = copyFile(source, name);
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

TextureFiles::Source TextureFiles::locate(const std::string& group, const std::string& name)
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
    Source source = fileInGroup(fileGroup, file);
    if (source.path.empty() && fileGroup != group)
        source = fileInGroup(group, file);
    if (source.path.empty()) {
        if (!mSourceFiles)
            mSourceFiles = std::make_unique<FileIndex>(mSource);
        source.path = mSourceFiles->find(lastComponent(file));
    }
    return source;
}

std::string TextureFiles::copyFile(const Source& source, const std::string& name)
{
    const std::string real = realPath(source.path) + (source.entry.empty() ? "" : "#" + source.entry);
    const auto done = mCopies.find(real);
    if (done != mCopies.end())
        return done->second;

    std::string bytes, why;
    if (!readSource(source, bytes, why)) {
        fail("The texture '" + name + "' could not be read from '" + real + "': " + why);
        mCopies.emplace(real, std::string());
        return {};
    }
    // A picture in a format that browsers need not read is written as PNG, named after its new type.
    std::string fileName = fs::path(source.entry.empty() ? source.path : source.entry).filename().string();
    if (!isWebPicture(fileName)) {
        if (!convertToPng(fileName, bytes, why)) {
            fail("The texture '" + name + "' could not be written as PNG from '" + real + "': " + why);
            mCopies.emplace(real, std::string());
            return {};
        }
        fileName = fs::path(fileName).replace_extension(".png").string();
    }
    // The same picture lying in several folders (every item made from one model holds its own copy) is
    // written once.
    const std::pair<std::string, std::size_t> content(fileName, std::hash<std::string>()(bytes));
    for (auto [at, end] = mContents.equal_range(content); at != end; ++at) {
        std::ifstream in(fs::path(mDestination) / at->second, std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes) {
            mCopies.emplace(real, at->second);
            return at->second;
        }
    }

    const std::string copyName = freeName(fileName);
    const fs::path target = fs::path(mDestination) / copyName;
    std::error_code error;
    // Exporting into the folder the picture comes from leaves it where it is.
    if (!source.entry.empty() || !fs::equivalent(fs::path(source.path), target, error) || error) {
        try {
            writeFileAtomically(target.string(), bytes); // into the export's destination
        } catch (const std::runtime_error& failure) {
            fail("The texture '" + name + "' could not be copied to '" + target.string() +
                 "': " + failure.what());
            mCopies.emplace(real, std::string());
            return {};
        }
    }
    mTaken.insert(copyName);
    mCopies.emplace(real, copyName);
    mContents.emplace(content, copyName);
    return copyName;
}

void TextureFiles::fail(std::string problem)
{
    mProblems.push_back(std::move(problem));
    logMessage(mProblems.back());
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
