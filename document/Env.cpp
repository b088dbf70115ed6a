/*
 * Env builds the environment element either from a stored "environment" element or by importing a
 * model file, and it owns the walkable structure in mStructure. The structure comes from a
 * "connectivity" child or a structure file beside the model, or is made automatically by
 * getConnectivity. When structureOutdated is set, updateStructure rebuilds or replaces it. Both of
 * those paths write the structure's images through a FolderWriter by way of writeImages. findPath
 * uses the structure when there is one, and otherwise only a straight segment tested against the
 * visitor's body.
 */
#include "Env.h"

#include "Connectivity.h"
#include "ErrorReport.h"
#include "ExhibitionPath.h"
#include "FolderWriter.h"
#include "ModelFiles.h"
#include "StandingGround.h"
#include "Walking.h"

#include <OgreSceneManager.h>
#include <OgreStringConverter.h>

#include <tinyxml.h>
#include <wx/intl.h>
#include <wx/string.h>

namespace {

const char* const kEnvironmentFolder = "Environment";

} // namespace

Env::Env(Ogre::SceneManager* sceneManager, Ogre::Root* root, Ogre::RenderWindow* window,
         const std::string& baseFolder, const TiXmlElement* element)
    : Element(element, root, sceneManager->getRootSceneNode(), window, baseFolder),
      mEnvironmentFolder(structureFolder(baseFolder))
{
    // A null element, or one without "connectivity", leaves mStructure empty and structureDefined
    // false; the structure is then made later by getConnectivity or updateStructure.
    const TiXmlElement* connectivity = element ? element->FirstChildElement("connectivity") : nullptr;
    if (!connectivity)
        return;
    mStructure = std::make_unique<Connectivity>(connectivity, mEnvironmentFolder, getNode());
    qem::reportLeftOut(*mStructure,
                       wxString::Format(_("Parts of the walkable structure of the exhibition "
                                          "\"%s\" were left out (saving keeps them as they are):"),
                                        wxString::FromUTF8(baseFolder))
                           .utf8_string());
    const char* defined = connectivity->Attribute("structureDefined");
    structureDefined = Ogre::StringConverter::parseBool(defined ? defined : "");
}

Env::Env(Ogre::SceneManager* sceneManager, Ogre::Root* root, Ogre::RenderWindow* window,
         qem::FolderWriter& files, const std::string& modelFile)
    : Element(root, sceneManager->getRootSceneNode(), window, "Environment", files, modelFile,
              {qem::ModelLights::LightTheScene, true, qem::structureFiles(qem::modelFolder(modelFile))}),
      structureOutdated(true), mEnvironmentFolder(structureFolder(files.getFolder()))
{
    std::string error;
    // A failed read with an empty error is not logged; only a read that leaves a message is
    // logged.
    mStructure = qem::readStructureFile(mEnvironmentFolder, getNode(), error);
    if (mStructure)
        structureDefined = true;
    else if (!error.empty())
        qem::logMessage(error);
    reportImportWarning();
}

std::string Env::structureFolder(const std::string& exhibitionFolder) const
{
    std::string folder = ownFolder(exhibitionFolder);
    // The fallback keeps image writes and deletions inside the exhibition: for the exhibition
    // folder "/x/Show", the result is "/x/Show/Environment/".
    if (folder.empty()) {
        folder = qem::joinPath(exhibitionFolder, kEnvironmentFolder);
        qem::logMessage("The environment's file \"" + getFile() + "\" names no folder of its own inside \"" +
                        exhibitionFolder + "\": its structure keeps its images in \"" + folder + "\".");
    }
    // The trailing separator lets callers append image file names directly.
    return folder + "/";
}

Env::~Env()
{
    // The structure's volumes hang below the node, which unloading destroys.
    mStructure.reset();
}

TiXmlElement* Env::toXml() const
{
    TiXmlElement* element = Element::toXml();
    element->SetValue("environment");
    if (mStructure) {
        TiXmlElement* connectivity = mStructure->toXml();
        // Storing the flag lets the reading constructor restore whether the structure is the
        // author's.
        connectivity->SetAttribute("structureDefined", structureDefined ? "true" : "false");
        element->LinkEndChild(connectivity);
    }
    return element;
}

void Env::writeImages(qem::FolderWriter& files, const std::vector<std::string>& images,
                      const std::function<void()>& make)
{
    std::vector<std::string> relatives;
    // An image outside the writer's folder, for which relativeOf gives nothing, is left out of the
    // list handed to writeBy.
    for (const std::string& image : images)
        if (const std::optional<std::string> relative = files.relativeOf(image))
            relatives.push_back(*relative);
    files.writeBy(relatives, make);
}

Connectivity* Env::getConnectivity(qem::FolderWriter& files, const Ogre::Vector3& avatar,
                                   const Ogre::Vector3& entry, const std::vector<Ogre::AxisAlignedBox>& items)
{
    // An existing structure is returned as it stands, even when structureOutdated is set; only
    // updateStructure refreshes it.
    if (!mStructure)
        writeImages(files, Connectivity::automaticImageFiles(mEnvironmentFolder), [&] {
            mStructure = std::make_unique<Connectivity>(
                mEnvironmentFolder, getNode(), qem::automaticCellBox(getNode(), entry, items, avatar.y),
                avatar);
        });
    return mStructure.get();
}

void Env::updateStructure(qem::FolderWriter& files, const Ogre::Vector3& avatar, const Ogre::Vector3& entry,
                          const std::vector<Ogre::AxisAlignedBox>& items)
{
    if (!structureOutdated)
        return;
    if (structureDefined && mStructure) {
        // The author's structure is rebuilt in place, with its own image list.
        writeImages(files, mStructure->imageFiles(), [&] { mStructure->rebuild(); });
    } else {
        // The images of an automatic structure show the scene before the change: made again, not read.
        if (mStructure)
            mStructure->deleteImageFiles(files);
        // The folder is taken from the writer's current folder here, not from mEnvironmentFolder.
        const std::string folder = structureFolder(files.getFolder());
        writeImages(files, Connectivity::automaticImageFiles(folder), [&] {
            // The old structure's volumes go before the new one makes its own.
            mStructure.reset();
            mStructure = std::make_unique<Connectivity>(
                folder, getNode(), qem::automaticCellBox(getNode(), entry, items, avatar.y), avatar);
        });
    }
    // This line is reached only when writing did not throw, so a failed write leaves the structure
    // marked out of date.
    structureOutdated = false;
    // With no structure there are no volumes to show, so the flag is cleared to match.
    if (mStructure)
        mStructure->showVolumes(structureShown);
    else
        structureShown = false;
}

namespace qem {

std::unique_ptr<Polyline> findPath(Env& environment, const Ogre::Vector3& from, const Ogre::Vector3& to,
                                   std::string* whyNone)
{
    Connectivity* structure = environment.getStructure();
    const BodySize body = structure ? structure->bodySize() : bodyOfVisitor();
    // The threshold 4 is the squared distance of 2 m. For example, from (0,0,0) to (1,0,1) the
    // squared distance is 2, so the straight segment is tried first even when there is a
    // structure.
    if ((!structure || from.squaredDistance(to) < 4) && carriedAlong({from, to}, body))
        return std::make_unique<Polyline>(from, to);
    // This is reached when the points are far apart or the straight segment is blocked.
    if (structure)
        return structure->walkableRoute(from, to, whyNone);
    if (whyNone)
        *whyNone = "without a walkable structure, only a straight way is tried, and something stands in it.";
    return nullptr;
}

BodySize bodyOfVisitor()
{
    // The navigation size is repacked in BodySize order: height, radius, step.
    const AvatarSize size = avatarSize();
    return {size.height, size.radius, size.step};
}

} // namespace qem
