#pragma once

// The files of the walkable structure in the environment folder: the names derived from cell names, the
// images read back (any image type) or rendered from above, and the log lines that report what could not be
// read, rendered or used.

#include <OgreImage.h>
#include <OgrePrerequisites.h>

#include <string>

namespace qem {

/// `folder` joined with `fileName` (the folder may end with a separator or not; empty means the current one).
std::string fileInFolder(const std::string& folder, const std::string& fileName);

/// The image read from `path` when it holds one; otherwise the box seen from above (vertical field of view
/// pi/4, 128 x 128 pixels, margins outside the box transparent) rendered in `sceneManager` and written to
/// `path` as PNG. An image that can be neither read nor rendered (no renderer running or no scene manager, a
/// box that is not finite, a file that cannot be written) is logged and left empty.
Ogre::Image topViewImage(Ogre::SceneManager* sceneManager, const std::string& path,
                         const Ogre::AxisAlignedBox& box);

/// Writes a line about the walkable structure to the renderer's log (qem::logMessage, with the structure's
/// prefix).
void logStructure(const std::string& message);

} // namespace qem
