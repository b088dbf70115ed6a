#include "SceneExport.h"

#include "AtomicFile.h"
#include "Element.h"
#include "ErrorReport.h"
#include "Exhibition.h"
#include "ExhibitionPath.h"
#include "FileAddress.h"
#include "FolderOperations.h"
#include "NameCheck.h"
#include "NodeWriters.h"
#include "NumberText.h"
#include "SceneHelpers.h"
#include "SceneText.h"
#include "Stops.h"
#include "VrmlString.h"
#include "XmlRead.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMaterialSerializer.h>
#include <OgreMeshSerializer.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

#include <tinyxml.h>
#include <wx/string.h>
#include <wx/translation.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

const char* const kVrmlHeader = "#VRML V2.0 utf8\n\n";

using qem::translated;

std::string inFolder(const std::string& folder, const std::string& fileName)
{
    return (fs::path(folder) / fileName).string();
}

const char* yesNo(bool value)
{
    return value ? "yes" : "no";
}

/// The name an entity of an element takes in the exported scene: the element's own for its only entity,
/// otherwise the element's name, "_" and the entity's index.
std::string entityName(const Element& element, std::size_t index)
{
    if (element.getEntities().size() == 1)
        return element.getName();
    return element.getName() + "_" + std::to_string(index);
}

/// Whether the first sub-entity's material receives shadows (the renderer's default without one).
bool receivesShadows(const Ogre::Entity& entity)
{
    if (entity.getNumSubEntities() == 0 || !entity.getSubEntity(0)->getMaterial())
        return true;
    return entity.getSubEntity(0)->getMaterial()->getReceiveShadows();
}

/// The oFusion scene's entry of one entity: "entity" with its five attributes.
TiXmlElement* osmEntry(const Ogre::Entity& entity, const std::string& name, const std::string& meshFile,
                       bool hidden)
{
    auto* entry = new TiXmlElement("entity");
    entry->SetAttribute("name", name);
    entry->SetAttribute("filename", meshFile);
    entry->SetAttribute("hidden", hidden ? "true" : "false");
    entry->SetAttribute("CastShadows", yesNo(entity.getCastShadows()));
    entry->SetAttribute("ReceiveShadows", yesNo(receivesShadows(entity)));
    return entry;
}

/// The dotScene document's entry of one entity: "node" holding its "entity".
TiXmlElement* sceneEntry(const Ogre::Entity& entity, const std::string& name, const std::string& meshFile)
{
    auto* entry = new TiXmlElement("node");
    entry->SetAttribute("name", name);
    auto* child = new TiXmlElement("entity");
    child->SetAttribute("name", name);
    child->SetAttribute("meshFile", meshFile);
    child->SetAttribute("castShadows", yesNo(entity.getCastShadows()));
    child->SetAttribute("receiveShadows", yesNo(receivesShadows(entity)));
    entry->LinkEndChild(child);
    return entry;
}

TiXmlElement* sceneRotation(const Ogre::Quaternion& rotation)
{
    auto* element = new TiXmlElement("rotation");
    element->SetAttribute("qx", qem::formatGeneral(rotation.x));
    element->SetAttribute("qy", qem::formatGeneral(rotation.y));
    element->SetAttribute("qz", qem::formatGeneral(rotation.z));
    element->SetAttribute("qw", qem::formatGeneral(rotation.w));
    return element;
}

/// The entries of an element's entities in an oFusion scene (`format` qem::ModelOsm) or a dotScene document,
/// with their meshes, and a picture item's material.
void exportEntities(int format, const Element& element, TiXmlElement& list, qem::SceneExport& run)
{
    Ogre::SceneNode* node = element.getNode();
    if (!node)
        return;
    const bool picture = modelTypeOf(element.getFile()) == qem::ModelPicture;
    const Ogre::Vector3 position = node->_getDerivedPosition();
    const Ogre::Quaternion orientation = node->_getDerivedOrientation();
    const Ogre::Vector3 scale = node->_getDerivedScale();
    Ogre::MeshSerializer meshes;
    std::string materialFile;
    const std::vector<Ogre::Entity*>& entities = element.getEntities();
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const Ogre::Entity& entity = *entities[i];
        const std::string name = entityName(element, i);
        const std::string meshFile = run.claim(name, ".mesh");
        TiXmlElement* entry = format == qem::ModelOsm ? osmEntry(entity, name, meshFile, element.isHidden())
                                                      : sceneEntry(entity, name, meshFile);

        if (picture && entity.getNumSubEntities() > 0 && entity.getSubEntity(0)->getMaterial()) {
            // Both planes show one material: it is written once, under the material's own name.
            if (materialFile.empty())
                materialFile = run.claim(element.getName(), ".material");
            const Ogre::MaterialPtr& material = entity.getSubEntity(0)->getMaterial();
            try {
                Ogre::MaterialSerializer materials;
                materials.exportMaterial(material, inFolder(run.destinationFolder(), materialFile), false,
                                         false, "", material->getName());
            } catch (const Ogre::Exception& failure) {
                run.status().add(translated(_("The material \"%s\" was not written: %s"), materialFile,
                                            failure.getDescription()));
            }
        }

        // The planes of a picture lie 0.02 apart, the front one ahead along the node's z axis.
        Ogre::Vector3 at = position;
        if (picture)
            at += (orientation * Ogre::Vector3::UNIT_Z) * (i % 2 == 0 ? 0.01f : -0.01f);
        entry->LinkEndChild(vectorToXml("position", at));
        entry->LinkEndChild(format == qem::ModelOsm ? quaternionToXml("rotation", orientation)
                                                    : sceneRotation(orientation));
        entry->LinkEndChild(vectorToXml("scale", scale));

        try {
            meshes.exportMesh(entity.getMesh().get(), inFolder(run.destinationFolder(), meshFile));
        } catch (const Ogre::Exception& failure) {
            run.status().add(
                translated(_("The mesh \"%s\" was not written: %s"), meshFile, failure.getDescription()));
        }
        list.LinkEndChild(entry);
    }
}

} // namespace

namespace qem {

namespace {

std::string lines(const std::vector<std::string>& texts)
{
    std::string text;
    for (const std::string& line : texts) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

} // namespace

std::string ExportStatus::text() const
{
    return lines(mProblems);
}

std::string ExportStatus::warningText() const
{
    return lines(mWarnings);
}

void ExportStatus::add(std::string problem)
{
    mProblems.push_back(std::move(problem));
}

void ExportStatus::warn(std::string warning)
{
    mWarnings.push_back(std::move(warning));
}

SceneExport::SceneExport(std::string exhibitionFolder, std::string destinationFolder)
    : mExhibitionFolder(std::move(exhibitionFolder)), mDestinationFolder(std::move(destinationFolder)),
      mFiles(mExhibitionFolder, mDestinationFolder)
{
}

std::string SceneExport::claim(const std::string& name, const std::string& extension)
{
    return mFiles.claim(fileStem(name) + extension);
}

bool SceneExport::writeFile(const std::string& fileName, std::string_view content)
{
    try {
        writeFileAtomically(inFolder(mDestinationFolder, fileName), content); // into the export's destination
        return true;
    } catch (const std::runtime_error& failure) {
        mStatus.add(failure.what());
        return false;
    }
}

bool SceneExport::writeVrml(const std::string& fileName, const std::string& text)
{
    // One line of a text file as the format's first readers wrote it: a carriage return and a line feed end
    // the file, the text's own lines end in line feeds.
    return writeFile(fileName, text + "\r\n");
}

bool SceneExport::writeX3d(const std::string& fileName, std::unique_ptr<TiXmlElement> scene)
{
    TiXmlDocument document;
    auto* root = new TiXmlElement("X3D");
    root->SetAttribute("profile", "Full");
    root->SetAttribute("version", "3.0");
    document.LinkEndChild(root);
    root->LinkEndChild(scene.release());
    TiXmlPrinter printer;
    document.Accept(&printer);
    return writeFile(fileName, std::string_view(printer.CStr(), printer.Size()));
}

bool SceneExport::copyIn(const std::string& source, const std::string& fileName)
{
    const fs::path target = fs::path(mDestinationFolder) / fileName;
    std::error_code error;
    // A file published into the folder it comes from stays where it is.
    if (fs::equivalent(fs::path(source), target, error) && !error)
        return true;
    error.clear();
    const auto replacing = fs::copy_options::overwrite_existing;
    fs::copy_file(fs::path(source), target, replacing, error); // into the export's destination
    if (!error)
        return true;
    mStatus.add(translated(_("The file \"%s\" was not copied: %s"), target.string(), error.message()));
    return false;
}

std::string SceneExport::stopDescription(const Stop& stop)
{
    const StopDescription& description = stop.getDescription();
    if (description.source == StopDescription::SourceUrl)
        return description.url;
    if (description.source != StopDescription::SourceOwn &&
        description.source != StopDescription::SourceChosenFile)
        return "empty.html";
    const auto known = mStopPages.find(&stop);
    if (known != mStopPages.end())
        return known->second;

    // The page the program shows for the stop: its own page in its own folder (whatever name the stop has
    // now), or the file chosen for it. Only pages of the exhibition are published.
    const std::string relative = description.source == StopDescription::SourceOwn
                                     ? stop.getFolder() + "/description.html"
                                     : description.url;
    const std::optional<std::string> page = pathInsideFolder(mExhibitionFolder, relative);
    std::string value = "empty.html";
    std::error_code error;
    if (!page || !isSameOrInside(*page, mExhibitionFolder) || !fs::is_regular_file(*page, error)) {
        mStatus.warn(translated(_("The description page \"%s\" of the stop \"%s\" was not found in the "
                                  "exhibition: the stop is published without it."),
                                relative, stop.getName()));
    } else {
        const std::string name = claim(stop.getName(), ".html");
        if (copyIn(*page, name))
            value = fileAddress(name);
    }
    mStopPages.emplace(&stop, value);
    return value;
}

ExportStatus SceneExport::finish()
{
    for (const std::string& problem : mFiles.problems())
        mStatus.warn(problem);
    return mStatus;
}

bool prepareDestination(const std::string& destination, ExportStatus& status)
{
    if (destination.empty()) {
        status.add(_("No destination folder was given: nothing was written.").utf8_string());
        return false;
    }
    std::error_code error;
    fs::create_directories(destination, error); // the export's destination
    if (!fs::is_directory(destination, error)) {
        status.add(
            translated(_("The destination folder \"%s\" cannot be made: nothing was written."), destination));
        return false;
    }
    return true;
}

} // namespace qem

namespace {

/// Copies the element's own folder into the destination, without clearing it; false, with the reason in the
/// status, when the element has no folder of its own inside the exhibition or it cannot be copied.
bool copyOwnFolder(const Element& element, qem::SceneExport& run)
{
    const std::string folder = element.ownFolder(run.exhibitionFolder());
    // A folder reached through a link from outside the exhibition is not the exhibition's to give away.
    if (folder.empty() || !qem::isSameOrInside(folder, run.exhibitionFolder())) {
        run.status().add(translated(_("The files of \"%s\" do not lie in a folder of their own inside the "
                                      "exhibition: they were not exported."),
                                    element.getName()));
        return false;
    }
    if (!copyFolder(folder, run.destinationFolder(), false)) { // into the export's destination
        run.status().add(
            translated(_("The folder \"%s\" was not copied into \"%s\"."), folder, run.destinationFolder()));
        return false;
    }
    return true;
}

} // namespace

std::string exportElement(int format, const Element& element, TiXmlElement* list, qem::SceneExport& run)
{
    if (format == qem::ModelVrml) {
        const std::string fileName = run.claim(element.getName(), ".wrl");
        std::string text = kVrmlHeader;
        if (const Ogre::SceneNode* node = element.getNode())
            qem::appendVrmlTransform(text, *node, run.files());
        return run.writeVrml(fileName, text) ? fileName : std::string();
    }
    if ((format == qem::ModelOsm || format == qem::ModelDotScene) && copyOwnFolder(element, run) && list)
        exportEntities(format, element, *list, run);
    return {};
}

namespace {

/// The exhibition's name: its document's file name without the extension.
std::string exhibitionName(const Exhibition& exhibition)
{
    return fs::path(exhibition.getFilePath()).stem().string();
}

void exportVrml(const Exhibition& exhibition, qem::SceneExport& run)
{
    const std::string world = run.claim(exhibitionName(exhibition), ".wrl");
    std::string text = kVrmlHeader;
    const auto inlineElement = [&](const Element& element) {
        const std::string file = exportElement(qem::ModelVrml, element, nullptr, run);
        if (file.empty())
            return; // an inline naming a file that is not there would break the scene
        const std::string name = sanitizeName(element.getName());
        if (!name.empty())
            text += "DEF " + name + " ";
        text += "Inline { url " + qem::vrmlString(qem::fileAddress(file)) + " }\n";
    };
    inlineElement(*exhibition.getEnvironment());
    for (const auto& item : exhibition.getItems().getItems())
        inlineElement(*item);
    run.writeVrml(world, text);
}

void exportX3d(const Exhibition& exhibition, Ogre::SceneManager& sceneManager, qem::SceneExport& run)
{
    const std::string file = run.claim(exhibitionName(exhibition), ".x3d");
    auto scene = std::make_unique<TiXmlElement>("Scene");
    scene->LinkEndChild(x3dTransform(*sceneManager.getRootSceneNode(), run.files()).release());
    run.writeX3d(file, std::move(scene));
}

/// The oFusion (`format` qem::ModelOsm) or dotScene form: the environment's folder with its scene document
/// gaining the items' entries, saved under the exhibition's name.
void exportSceneDocument(const Exhibition& exhibition, int format, qem::SceneExport& run)
{
    const Env& environment = *exhibition.getEnvironment();
    const std::string folder = environment.ownFolder(run.exhibitionFolder());
    // The environment's files keep their names: the items' meshes and materials take others.
    std::error_code error;
    if (!folder.empty())
        for (const auto& entry : fs::directory_iterator(folder, error))
            if (entry.is_regular_file(error))
                run.files().reserve(entry.path().filename().string());
    const std::string saved =
        run.claim(exhibitionName(exhibition), format == qem::ModelOsm ? ".osm" : ".scene");
    if (!copyOwnFolder(environment, run))
        return;

    const std::string copied =
        inFolder(run.destinationFolder(), fs::path(environment.getFile()).filename().string());
    TiXmlDocument document;
    TiXmlElement* root =
        scopelet::readXmlFile(document, copied, TIXML_ENCODING_UTF8) ? document.RootElement() : nullptr;
    if (!root) {
        run.status().add(translated(_("The scene document \"%s\" cannot be read (%s): the items were not "
                                      "exported."),
                                    copied, scopelet::xmlReadError(document)));
        return;
    }
    const char* listName = format == qem::ModelOsm ? "entities" : "nodes";
    TiXmlElement* list = root->FirstChildElement(listName);
    if (!list)
        list = root->LinkEndChild(new TiXmlElement(listName))->ToElement();
    for (const auto& item : exhibition.getItems().getItems())
        exportElement(format, *item, list, run);
    TiXmlPrinter printer;
    document.Accept(&printer);
    run.writeFile(saved, std::string_view(printer.CStr(), printer.Size()));
}

} // namespace

qem::ExportStatus Exhibition::exportScene(const std::string& destination, const std::string& format) const
{
    qem::ExportStatus status;
    if (!mEnvironment) {
        status.add(_("The exhibition has no environment: nothing was exported.").utf8_string());
        return status;
    }
    // The environment's own form, or VRML or X3D asked by name.
    const bool sceneDocument = !format.empty() && format == ownSceneFormat();
    if (format != "VRML" && format != "X3D" && !sceneDocument) {
        status.add(
            translated(_("The exhibition cannot be exported as \"%s\": nothing was written."), format));
        return status;
    }
    if (!qem::prepareDestination(destination, status))
        return status;

    qem::SceneExport run(getFolder(), destination);
    if (format == "VRML")
        exportVrml(*this, run);
    else if (format == "X3D")
        exportX3d(*this, *mSceneManager, run);
    else
        exportSceneDocument(*this, modelTypeOf(mEnvironment->getFile()), run);
    return run.finish();
}

std::string Exhibition::ownSceneFormat() const
{
    if (!mEnvironment)
        return {};
    switch (modelTypeOf(mEnvironment->getFile())) {
    case qem::ModelOsm:
        return "OSM";
    case qem::ModelDotScene:
        return "SCENE";
    default:
        return {};
    }
}
