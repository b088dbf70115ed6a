#include "ImageFile.h"

#include "AtomicFile.h"

#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgreImage.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace qem {

bool readImageFile(const std::string& path, Ogre::Image& image, const std::string& format)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return false;
    try {
        auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
        if (!*file)
            return false;
        Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(file.release(), true));
        Ogre::Image read;
        read.load(stream, format);
        image = std::move(read);
        return true;
    } catch (const std::exception&) {
        return false; // not an image, or no codec reads it in that format
    }
}

void writeImageFile(const Ogre::Image& image, const std::string& path, const std::string& format)
{
    std::string data;
    try {
        // Image::encode is not const, but leaves the image as it was.
        data = const_cast<Ogre::Image&>(image).encode(format)->getAsString();
    } catch (const Ogre::Exception& e) {
        throw std::runtime_error("Cannot write the image file \"" + path + "\": " + e.getDescription());
    }

    // Its error names the file and says why, in one sentence.
    writeFileAtomically(path, data);
}

std::string fileExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

} // namespace qem
