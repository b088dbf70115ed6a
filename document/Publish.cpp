// Publishing an exhibition for a web browser with a VRML97 or X3D plug-in: the fixed pages and pictures
// copied from the templates, the prototype file, the environment's scene and the exhibition's scene of tours,
// stops and items.

#include "ErrorReport.h"
#include "Exhibition.h"
#include "FileAddress.h"
#include "FileIndex.h"
#include "NodeWriters.h"
#include "SceneExport.h"
#include "SceneHelpers.h"
#include "SceneText.h"
#include "VrmlString.h"

#include <OgreSceneNode.h>

#include <tinyxml.h>
#include <wx/string.h>
#include <wx/translation.h>

#include <filesystem>
#include <initializer_list>

namespace fs = std::filesystem;

namespace {

// The scene's declarations of the five prototypes of "protoQEM.wrl", field by field as the file declares
// them.
const char* const kVrmlPrototypes = "#VRML V2.0 utf8\n\n"
                                    "EXTERNPROTO Item [\n"
                                    "field SFString name\n"
                                    "field MFNode item\n"
                                    "field SFVec3f position\n"
                                    "field SFBool visible\n"
                                    "eventOut MFString event\n"
                                    "] \"protoQEM.wrl#Item\"\n\n"
                                    "EXTERNPROTO Behavior [\n"
                                    "field MFString condition\n"
                                    "field MFString action\n"
                                    "] \"protoQEM.wrl#Behavior\"\n\n"
                                    "EXTERNPROTO Stop [\n"
                                    "field SFString name\n"
                                    "field SFVec3f position\n"
                                    "field SFRotation orientation\n"
                                    "field SFString description\n"
                                    "field MFString entry\n"
                                    "field MFString exit\n"
                                    "field MFNode behaviors\n"
                                    "]\"protoQEM.wrl#Stop\"\n\n"
                                    "EXTERNPROTO Tour [\n"
                                    "field SFString name\n"
                                    "field MFNode stops\n"
                                    "]\"protoQEM.wrl#Tour\"\n\n"
                                    "EXTERNPROTO Tours [\n"
                                    "eventIn\tMFString event\n"
                                    "field SFVec3f position\n"
                                    "field SFRotation orientation\n"
                                    "field MFNode tours\n"
                                    "field MFNode items\n"
                                    "] \"protoQEM.wrl#Tours\"\n\n";

// One field of an X3D prototype declaration; access is written as the "accessType" attribute.
struct Field
{
    const char* name;
    const char* type;
    const char* access;
};

// A prototype's fields in declaration order, written in that order into its "ExternProtoDeclare".
struct Prototype
{
    const char* name;
    std::initializer_list<Field> fields;
};

// The same declarations in X3D.
const Prototype kX3dPrototypes[] = {
    {"Item",
     {{"name", "SFString", "initializeOnly"},
      {"item", "MFNode", "initializeOnly"},
      {"position", "SFVec3f", "initializeOnly"},
      {"visible", "SFBool", "initializeOnly"},
      {"event", "MFString", "outputOnly"}}},
    {"Behavior", {{"condition", "MFString", "initializeOnly"}, {"action", "MFString", "initializeOnly"}}},
    {"Stop",
     {{"name", "SFString", "initializeOnly"},
      {"position", "SFVec3f", "initializeOnly"},
      {"orientation", "SFRotation", "initializeOnly"},
      {"description", "SFString", "initializeOnly"},
      {"entry", "MFString", "initializeOnly"},
      {"exit", "MFString", "initializeOnly"},
      {"behaviors", "MFNode", "initializeOnly"}}},
    {"Tour", {{"name", "SFString", "initializeOnly"}, {"stops", "MFNode", "initializeOnly"}}},
    {"Tours",
     {{"event", "MFString", "inputOnly"},
      {"position", "SFVec3f", "initializeOnly"},
      {"orientation", "SFRotation", "initializeOnly"},
      {"tours", "MFNode", "initializeOnly"},
      {"items", "MFNode", "initializeOnly"}}},
};

// Names of the published scene files; Exhibition::publish reserves them before stop pages or item
// files claim any name.
const char* const kExhibitionWrl = "Exhibition.wrl";
const char* const kExhibitionX3d = "Exhibition.x3d";
const char* const kEnvironmentX3d = "Environment.x3d";
// Copied from the templates and also the description that stops without a published page point to.
const char* const kEmptyPage = "empty.html";

using qem::translated;

/// A new "fieldValue" named `name`, with "value" when one is given.
TiXmlElement* fieldValue(const char* name, const std::string* value = nullptr)
{
    // Returned as a raw pointer: the element it is linked into with LinkEndChild owns it from then
    // on.
    auto* field = new TiXmlElement("fieldValue");
    field->SetAttribute("name", name);
    if (value)
        field->SetAttribute("value", *value);
    return field;
}

// This form always writes "value"; the pointer form with null leaves it out for fields that hold
// child nodes, such as "item", "tours", "items", "stops" and "behaviors".
TiXmlElement* fieldValue(const char* name, const std::string& value)
{
    return fieldValue(name, &value);
}

/// A new "ProtoInstance" of the prototype `name`.
std::unique_ptr<TiXmlElement> protoInstance(const char* name)
{
    // Held by a unique_ptr until the caller releases it into a parent.
    auto instance = std::make_unique<TiXmlElement>("ProtoInstance");
    instance->SetAttribute("name", name);
    return instance;
}

/// Where the templates lie: the program's "media/templates" below the application folder it is given, or
/// the folder itself for one that has none. Other pages named like the templates (the blank stop page beside
/// the program, the stops' pages of a sample exhibition) can then never be published in their place.
std::string templatesIn(const std::string& templateFolder)
{
    // E.g. "/opt/app" gives "/opt/app/media/templates" when that directory exists, otherwise
    // "/opt/app"; the error_code form turns a failed check into "not a directory" instead of an
    // exception.
    const fs::path media = fs::path(templateFolder) / "media" / "templates";
    std::error_code error;
    return fs::is_directory(media, error) ? media.string() : templateFolder;
}

/// The pose the tours node starts at: the entry stop's viewpoint; without a stop, the origin, unturned.
qem::Pose entryPose(const Exhibition& exhibition)
{
    const Stop* entry = exhibition.getEntryStop();
    // The Tours node is placed at this pose in both formats.
    return entry ? entry->getViewpoint().getPose()
                 : qem::Pose{Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY};
}

std::string itemDefinition(const Item& item)
{
    // The item's name passed through sanitizeName with "_Item" appended; the same text is used for
    // the item's DEF and for its ROUTE's source node, so both must come from here.
    return sanitizeName(item.getName()) + "_Item";
}

void appendVrmlItem(std::string& text, const Item& item, qem::SceneExport& run)
{
    text += "DEF ";
    text += itemDefinition(item);
    text += " Item { name ";
    text += qem::vrmlString(item.getName());
    // VRML spells booleans TRUE/FALSE, while the X3D form writes "true"/"false".
    text += item.isHidden() ? " visible FALSE" : " visible TRUE";
    text += " position ";
    qem::appendVector(text, item.getPosition());
    text += " item\n";
    // An item without a scene node writes an empty MFNode list, so the field is never left without
    // a value.
    if (const Ogre::SceneNode* node = item.getNode())
        qem::appendVrmlTransform(text, *node, run.files());
    else
        text += "[]";
    text += "\n}\n";
}

std::unique_ptr<TiXmlElement> x3dItem(const Item& item, qem::SceneExport& run)
{
    auto instance = protoInstance("Item");
    instance->SetAttribute("DEF", itemDefinition(item));
    instance->LinkEndChild(fieldValue("name", item.getName()));
    instance->LinkEndChild(fieldValue("visible", item.isHidden() ? "false" : "true"));
    instance->LinkEndChild(fieldValue("position", vectorToText(item.getPosition())));
    // Has no "value": the item's transform goes inside it as a child element.
    TiXmlElement* nodes = fieldValue("item");
    if (const Ogre::SceneNode* node = item.getNode())
        nodes->LinkEndChild(x3dTransform(*node, run.files()).release());
    instance->LinkEndChild(nodes);
    return instance;
}

void publishVrml(const Exhibition& exhibition, qem::SceneExport& run)
{
    std::string text = kVrmlPrototypes;
    // The environment goes into its own file; an empty name means it was not written, and then no
    // Inline is emitted so the scene names no missing file.
    const std::string environment = exportElement(qem::ModelVrml, *exhibition.getEnvironment(), nullptr, run);
    if (!environment.empty()) {
        text += "Inline { url ";
        text += qem::vrmlString(qem::fileAddress(environment));
        text += " }\n";
    }
    const qem::Pose pose = entryPose(exhibition);
    text += "DEF tours Tours {\nposition ";
    qem::appendVector(text, pose.position);
    text += "\norientation ";
    qem::appendAxisAngle(text, pose.orientation);
    text += "\ntours [\n";
    const Tours& tours = exhibition.getTours();
    for (std::size_t i = 0; i < tours.size(); ++i)
        text += tours.getTour(static_cast<int>(i))->toVrml(run);
    text += "]\nitems [\n";
    const auto& items = exhibition.getItems().getItems();
    for (const auto& item : items)
        appendVrmlItem(text, *item, run);
    text += "]\n}\n\n";
    // Each item's "event" output is routed into the Tours node's "event" input; the routes follow
    // the Tours node so every DEF they name is already declared.
    for (const auto& item : items)
        text += "ROUTE " + itemDefinition(*item) + ".event TO tours.event\n";
    // writeVrml ends the text with a carriage return and line feed; a failed write is recorded in
    // run's status rather than returned to the caller.
    run.writeVrml(kExhibitionWrl, text);
}

void publishX3d(const Exhibition& exhibition, qem::SceneExport& run)
{
    // The environment file is written even when the environment has no node, holding an empty
    // Scene.
    auto environment = std::make_unique<TiXmlElement>("Scene");
    if (const Ogre::SceneNode* node = exhibition.getEnvironment()->getNode())
        environment->LinkEndChild(x3dTransform(*node, run.files()).release());
    // Whether the environment file was written decides below whether the exhibition scene inlines
    // it.
    const bool environmentWritten = run.writeX3d(kEnvironmentX3d, std::move(environment));

    auto scene = std::make_unique<TiXmlElement>("Scene");
    for (const Prototype& prototype : kX3dPrototypes) {
        auto* declaration = new TiXmlElement("ExternProtoDeclare");
        declaration->SetAttribute("name", prototype.name);
        // The url is quoted by vrmlString, e.g. for "Item" it points at "protoQEM.x3d#Item".
        declaration->SetAttribute("url", qem::vrmlString(std::string("protoQEM.x3d#") + prototype.name));
        for (const Field& field : prototype.fields) {
            auto* element = new TiXmlElement("field");
            element->SetAttribute("name", field.name);
            element->SetAttribute("type", field.type);
            element->SetAttribute("accessType", field.access);
            declaration->LinkEndChild(element);
        }
        scene->LinkEndChild(declaration);
    }
    if (environmentWritten) {
        auto* inlined = new TiXmlElement("Inline");
        inlined->SetAttribute("url", qem::vrmlString(kEnvironmentX3d));
        scene->LinkEndChild(inlined);
    }

    // Same structure as the VRML form: position, orientation, tours and items as fields of one
    // Tours instance named "tours".
    auto tours = protoInstance("Tours");
    tours->SetAttribute("DEF", "tours");
    const qem::Pose pose = entryPose(exhibition);
    tours->LinkEndChild(fieldValue("position", vectorToText(pose.position)));
    tours->LinkEndChild(fieldValue("orientation", axisAngleToText(pose.orientation)));
    TiXmlElement* tourList = fieldValue("tours");
    const Tours& tourSet = exhibition.getTours();
    for (std::size_t i = 0; i < tourSet.size(); ++i)
        tourList->LinkEndChild(tourSet.getTour(static_cast<int>(i))->toX3d(run).release());
    tours->LinkEndChild(tourList);
    TiXmlElement* itemList = fieldValue("items");
    const auto& items = exhibition.getItems().getItems();
    for (const auto& item : items)
        itemList->LinkEndChild(x3dItem(*item, run).release());
    tours->LinkEndChild(itemList);
    scene->LinkEndChild(tours.release());

    // Routes are added after the Tours instance, in item order, matching the VRML form.
    for (const auto& item : items) {
        auto* route = new TiXmlElement("ROUTE");
        route->SetAttribute("fromNode", itemDefinition(*item));
        route->SetAttribute("fromField", "event");
        route->SetAttribute("toNode", "tours");
        route->SetAttribute("toField", "event");
        scene->LinkEndChild(route);
    }
    run.writeX3d(kExhibitionX3d, std::move(scene));
}

} // namespace

// A Stop node; its description comes from run.stopDescription, which publishes the stop's page
// once and returns the cached address on later calls.
std::string StopInstance::toVrml(qem::SceneExport& run) const
{
    const Stop& stop = getStop();
    const qem::Pose pose = stop.getViewpoint().getPose();
    std::string text = "Stop {\nname ";
    text += qem::vrmlString(stop.getName());
    text += "\ndescription ";
    text += qem::vrmlString(run.stopDescription(stop));
    text += "\nposition ";
    qem::appendVector(text, pose.position);
    text += "\norientation ";
    qem::appendAxisAngle(text, pose.orientation);
    text += '\n';
    // Entry and exit lists are written only when present; the X3D form always writes both fields,
    // empty when absent.
    if (mEntry)
        text += "entry [" + mEntry->toMFString() + "]\n";
    if (mExit)
        text += "exit [" + mExit->toMFString() + "]\n";
    text += "behaviors [\n";
    for (std::size_t i = 0; i < mTransitions.size(); ++i) {
        const Behavior& transition = mTransitions.at(i);
        // A transition's condition is always written; a missing action gives an empty action list.
        text += "Behavior {\ncondition [" + transition.condition->toMFString() + "]\naction [";
        if (transition.action)
            text += transition.action->toMFString();
        text += "]\n}\n";
    }
    // Closes the behaviors list and then the Stop node.
    text += "]}\n";
    return text;
}

std::unique_ptr<TiXmlElement> StopInstance::toX3d(qem::SceneExport& run) const
{
    const Stop& stop = getStop();
    const qem::Pose pose = stop.getViewpoint().getPose();
    auto instance = protoInstance("Stop");
    instance->LinkEndChild(fieldValue("name", stop.getName()));
    instance->LinkEndChild(fieldValue("description", run.stopDescription(stop)));
    instance->LinkEndChild(fieldValue("position", vectorToText(pose.position)));
    instance->LinkEndChild(fieldValue("orientation", axisAngleToText(pose.orientation)));
    // An absent entry or exit gives an empty "value" rather than a missing field.
    instance->LinkEndChild(fieldValue("entry", mEntry ? mEntry->toMFString() : std::string()));
    instance->LinkEndChild(fieldValue("exit", mExit ? mExit->toMFString() : std::string()));
    TiXmlElement* behaviors = fieldValue("behaviors");
    for (std::size_t i = 0; i < mTransitions.size(); ++i) {
        const Behavior& transition = mTransitions.at(i);
        auto behavior = protoInstance("Behavior");
        behavior->LinkEndChild(fieldValue("condition", transition.condition->toMFString()));
        behavior->LinkEndChild(
            fieldValue("action", transition.action ? transition.action->toMFString() : std::string()));
        behaviors->LinkEndChild(behavior.release());
    }
    instance->LinkEndChild(behaviors);
    return instance;
}

std::string Tour::toVrml(qem::SceneExport& run) const
{
    // The tour's stops follow the order of its instances.
    std::string text = "Tour {\nname " + qem::vrmlString(mName) + "\nstops [\n";
    for (const auto& instance : mInstances)
        text += instance->toVrml(run);
    text += "]}\n";
    return text;
}

std::unique_ptr<TiXmlElement> Tour::toX3d(qem::SceneExport& run) const
{
    auto instance = protoInstance("Tour");
    instance->LinkEndChild(fieldValue("name", mName));
    TiXmlElement* stops = fieldValue("stops");
    for (const auto& stop : mInstances)
        stops->LinkEndChild(stop->toX3d(run).release());
    instance->LinkEndChild(stops);
    return instance;
}

// Checks run before anything is written: an unknown format, a missing environment or a destination
// that cannot be made each return the status with nothing published.
qem::ExportStatus Exhibition::publish(const std::string& destination, const std::string& templateFolder,
                                      const std::string& format) const
{
    qem::ExportStatus status;
    // The format must be exactly "VRML 97" or "X3D".
    const bool vrml = format == "VRML 97";
    if (!vrml && format != "X3D") {
        status.add(
            translated(_("The exhibition cannot be published as \"%s\": nothing was written."), format));
        return status;
    }
    if (!mEnvironment) {
        status.add(_("The exhibition has no environment: nothing was published.").utf8_string());
        return status;
    }
    if (!qem::prepareDestination(destination, status))
        return status;

    qem::SceneExport run(getFolder(), destination);
    // The fixed files of the publication keep their names: no picture or page takes one of them.
    const std::string templates = templatesIn(templateFolder);
    const qem::FileIndex templateFiles(templates);
    // Pairs of template file name and published name; only the index page is renamed, from the
    // format's own template to "index.html".
    const std::pair<const char*, const char*> copies[] = {
        {"logo.jpg", "logo.jpg"},
        {"credits.html", "credits.html"},
        {kEmptyPage, kEmptyPage},
        {vrml ? "index_vrml.html" : "index_x3d.html", "index.html"},
        {vrml ? "protoQEM.wrl" : "protoQEM.x3d", vrml ? "protoQEM.wrl" : "protoQEM.x3d"},
    };
    // All fixed names are reserved before any claim, so a stop named "credits" cannot have its
    // page published as "credits.html".
    for (const auto& [name, target] : copies)
        run.files().reserve(target);
    // Both scene names are reserved whatever the format, so "Environment.x3d" is kept free in a
    // VRML publication too.
    for (const char* scene : {vrml ? kExhibitionWrl : kExhibitionX3d, kEnvironmentX3d})
        run.files().reserve(scene);
    for (const auto& [name, target] : copies) {
        const std::string found = templateFiles.find(name);
        // A missing template is recorded and publishing goes on with the other files and the
        // scenes.
        if (found.empty())
            run.status().add(translated(_("The template \"%s\" was not found in \"%s\"."), name, templates));
        else
            run.copyIn(found, target);
    }

    // The scenes are written after the fixed files are copied, so stop pages claimed while writing
    // them get names outside the reserved ones.
    if (vrml)
        publishVrml(*this, run);
    else
        publishX3d(*this, run);
    // finish adds the file index's problems as warnings and returns everything gathered during the
    // run.
    return run.finish();
}
