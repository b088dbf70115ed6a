/*
 * Implements a stop's description record. Construction creates the description panel and applies
 * the layout. fromXml and toXml move the fields to and from a "description" element. The setters
 * change the source and the stored url, and push the change to the panel at once only while
 * isShown finds this object to be the runtime's current description. setOwnFile copies the page
 * templates into the stop's folder before pointing the url at them. getUrl and getFilePath resolve
 * the stored url against an exhibition folder according to the source.
 */
#include "StopDescription.h"

#include "DescriptionPanel.h"
#include "ExhibitionPath.h"
#include "FolderWriter.h"
#include "NaviLink.h"
#include "NumberText.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include <OgreStringConverter.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

const char* const kPageName = "description.";
const char* const kStopsFolder = "Stops";

// A missing attribute gives `missing`, and text that parseBool cannot read gives false. For
// example, no "relativeW" reads as true, while relativeW="maybe" reads as false.
bool flagAttribute(const TiXmlElement& element, const char* name, bool missing)
{
    const char* value = element.Attribute(name);
    return value ? Ogre::StringConverter::parseBool(value, false) : missing;
}

/// Writes a copy of the template `from` as the file `to` (relative to the exhibition folder) where no file
/// (nor a link) is yet; a template that cannot be read or a copy that cannot be written leaves it missing.
void copyTemplateIfMissing(qem::FolderWriter& files, const std::string& from, const std::string& to)
{
    // The whole file is read before anything is checked. A file that cannot be opened yields empty
    // bytes, and the check below then returns without writing.
    std::ifstream in(std::filesystem::u8path(from), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad())
        return;
    try {
        files.writeNewFile(to, bytes);
    } catch (const std::runtime_error&) {
        // Left missing, as a template that cannot be copied leaves it.
    }
}

} // namespace

StopDescription::StopDescription(int alignment, int width, bool relativeW, int height, bool relativeH,
                                 float opacity, bool transparent)
{
    qem::createDescriptionPanel(alignment);
    // The constructor's per-cent arguments go through setLayout, so the default width of 50 is
    // stored as the fraction 0.5.
    setLayout(relativeW, relativeH, width, height, alignment, opacity, transparent);
}

StopDescription::~StopDescription()
{
    // isShown compares the runtime's current description with this address, so the panel code is
    // given this pointer before the object goes.
    qem::forgetDescription(this);
}

std::unique_ptr<StopDescription> StopDescription::fromXml(const TiXmlElement* element)
{
    // The object starts with the constructor's defaults, so a null element returns exactly those.
    auto description = std::make_unique<StopDescription>();
    if (!element)
        return description;
    StopDescription& d = *description;
    // The number is parsed as unsigned and stored as it stands. The Source values run from 0 to 3.
    d.source = static_cast<int>(qem::parseUnsigned(qem::attributeText(element, "source")));
    d.url = qem::attributeText(element, "url");
    // The document holds the stored value, a fraction when relative such as 0.33, not the per cent
    // that setLayout takes.
    d.width = qem::parseReal(qem::attributeText(element, "width"));
    d.relativeW = flagAttribute(*element, "relativeW", true);
    d.height = qem::parseReal(qem::attributeText(element, "height"));
    d.relativeH = flagAttribute(*element, "relativeH", true);
    d.alignment = static_cast<int>(qem::parseUnsigned(qem::attributeText(element, "alignment")));
    d.opacity = qem::parseReal(qem::attributeText(element, "opacity"));
    d.transparent = flagAttribute(*element, "transparent", false);
    return description;
}

TiXmlElement* StopDescription::toXml() const
{
    auto* element = new TiXmlElement("description");
    // The fields are written as stored, so fromXml reads back the same values without going
    // through setLayout.
    element->SetAttribute("source", std::to_string(source));
    element->SetAttribute("url", url);
    element->SetAttribute("width", qem::formatGeneral(width, 6));
    element->SetAttribute("relativeW", relativeW ? "true" : "false");
    element->SetAttribute("height", qem::formatGeneral(height, 6));
    element->SetAttribute("relativeH", relativeH ? "true" : "false");
    element->SetAttribute("alignment", std::to_string(alignment));
    element->SetAttribute("opacity", qem::formatGeneral(opacity, 6));
    element->SetAttribute("transparent", transparent ? "true" : "false");
    return element;
}

void StopDescription::setLayout(bool relativeWidth, bool relativeHeight, int newWidth, int newHeight,
                                int newAlignment, float newOpacity, bool newTransparent)
{
    relativeW = relativeWidth;
    relativeH = relativeHeight;
    // The editor gives relative sizes in per cent.
    width = relativeWidth ? static_cast<float>(newWidth) / 100.0f : static_cast<float>(newWidth);
    height = relativeHeight ? static_cast<float>(newHeight) / 100.0f : static_cast<float>(newHeight);
    alignment = newAlignment;
    opacity = newOpacity;
    transparent = newTransparent;
    // A description that is not shown only records the layout; the panel picks it up when it is
    // laid out later.
    if (isShown())
        layoutDescriptionDisplay(this);
}

void StopDescription::setUrl(const std::string& address)
{
    url = address;
    source = SourceUrl;
    if (isShown())
        qem::loadDescriptionPage(address);
}

void StopDescription::setFile(const std::string& exhibitionFolder, const std::string& file)
{
    url = file;
    // The stored url stays relative. getUrl turns it into a file address only when the page is
    // loaded.
    source = SourceChosenFile;
    if (isShown())
        qem::loadDescriptionPage(getUrl(exhibitionFolder));
}

void StopDescription::setNone()
{
    // The url is kept, so getFilePath can still derive the editor twin of a former own page.
    source = SourceNone;
    if (isShown())
        qem::hideDescriptionPanel();
}

bool StopDescription::setOwnFile(qem::FolderWriter& files, const std::string& stopFolder)
{
    // The stop's folder comes from the document: the templates are copied only inside the exhibition.
    const std::optional<std::string> folder = qem::relativeInsideFolder(stopFolder);
    // Returning here happens before any write or field change.
    if (!folder)
        return false;
    // For a stop folder "Stops/Hall", page is "Stops/Hall/description." and takes "xml" or "html"
    // below.
    const std::string page = *folder + "/" + kPageName;
    const std::string templates = qem::joinPath(files.getFolder(), kStopsFolder);
    // Each template is copied independently. A page that already exists keeps its content.
    copyTemplateIfMissing(files, qem::joinPath(templates, "empty.xml"), page + "xml");
    copyTemplateIfMissing(files, qem::joinPath(templates, "empty.html"), page + "html");
    // The url points at the page even when its copy failed, so the file may still be missing.
    url = page + "html";
    source = SourceOwn;
    if (isShown())
        qem::loadDescriptionPage(getUrl(files.getFolder()));
    return true;
}

std::string StopDescription::getUrl(const std::string& exhibitionFolder) const
{
    if (source == SourceOwn || source == SourceChosenFile)
        return qem::fileAddressOf(qem::joinPath(exhibitionFolder, url));
    return url;
}

std::string StopDescription::getFilePath(const std::string& exhibitionFolder, bool asStored,
                                         bool editorDocument) const
{
    // The stored text is returned as it stands, never joined with the folder.
    if (asStored || source == SourceUrl)
        return url;
    if ((source == SourceOwn || source == SourceNone) && editorDocument) {
        // For "Stops/Hall/description.html" this finds the last dot and yields
        // "<folder>/Stops/Hall/description.xml".
        const std::size_t dot = url.rfind('.');
        if (dot == std::string::npos)
            return std::string();
        return qem::joinPath(exhibitionFolder, url.substr(0, dot) + ".xml");
    }
    return qem::joinPath(exhibitionFolder, url);
}

bool StopDescription::isShown() const
{
    // Compared by address: another description with equal fields is not shown.
    return qem::runtime().description.current == this;
}
