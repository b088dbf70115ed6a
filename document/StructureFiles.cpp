/*
 * Supplies the walkable structure's file names, its top-view images and its log lines. A top view
 * is read back from its file when possible, and rendered again otherwise. Every failure ends in a
 * log line and an empty image, never an exception.
 */
#include "StructureFiles.h"

#include "ErrorReport.h"
#include "ImageFile.h"
#include "Snapshot.h"

#include <OgreAxisAlignedBox.h>

#include <filesystem>
#include <stdexcept>

namespace qem {

std::string fileInFolder(const std::string& folder, const std::string& fileName)
{
    return (std::filesystem::path(folder) / fileName).string();
}

Ogre::Image topViewImage(Ogre::SceneManager* sceneManager, const std::string& path,
                         const Ogre::AxisAlignedBox& box)
{
    Ogre::Image image;
    std::error_code error;
    // The error_code overload does not throw, so a path whose existence cannot be checked counts
    // as missing and is rendered.
    const bool exists = std::filesystem::exists(path, error);
    if (exists && readImageFile(path, image))
        return image;
    // A file that is present but unreadable is reported and then replaced by a fresh rendering.
    if (exists)
        logStructure("The image \"" + path + "\" cannot be read; it is rendered again.");
    // Without off-screen rendering the caller gets the empty image declared above.
    if (!canRenderOffScreen(sceneManager)) {
        logStructure("The top view \"" + path + "\" cannot be rendered without a renderer.");
        return image;
    }
    // Rendering failures are caught so that callers never see an exception, only the logged reason
    // and an empty image.
    try {
        return renderBoxImage(sceneManager, path, Ogre::Radian(Ogre::Math::PI / 4), box,
                              Ogre::Vector3::NEGATIVE_UNIT_Y, 128, 128);
    } catch (const std::exception& e) {
        logStructure("The top view \"" + path + "\" was not rendered: " + e.what());
    }
    return image;
}

void logStructure(const std::string& message)
{
    logMessage("Walkable structure: " + message);
}

} // namespace qem
