#pragma once

// A stop's HTML description: where its page comes from, how the description panel is laid out while it is
// shown (DescriptionPanel.h), its "description" element in the document, and the stop's own description
// files. A stop owns one (the document's stop list makes, reads, writes and destroys it); the visit and the
// editor hand it to showDescription.
//
// Constructing or reading the first description makes the process's HTML panel "Display" when the panel
// manager exists (scene set-up made it). A description that is the one shown changes the panel at once when
// its source or layout changes.

#include <memory>
#include <string>

class TiXmlElement;
namespace qem {
class FolderWriter;
}

class StopDescription
{
public:
    /// Where the page comes from.
    enum Source
    {
        SourceOwn = 0,        ///< the stop's own page, "description.html" in the stop's folder
        SourceUrl = 1,        ///< an address, loaded as it stands
        SourceChosenFile = 2, ///< a file the author chose, relative to the exhibition folder
        SourceNone = 3,       ///< no page: the panel stays hidden
    };

    /// A description with no page (source none) and the given layout, as setLayout takes it: `width` and
    /// `height` in pixels, or in per cent of the window when relative. The defaults are those of a new stop:
    /// top left, half the window's width and a third of its height, opaque.
    explicit StopDescription(int alignment = 1, int width = 50, bool relativeW = true, int height = 33,
                             bool relativeH = true, float opacity = 1.0f, bool transparent = false);
    /// When this is the description shown, the panel is hidden at once and shows nothing any more.
    ~StopDescription();
    StopDescription(const StopDescription&) = delete;
    StopDescription& operator=(const StopDescription&) = delete;

    /// A description from a "description" element; no element gives the defaults of the constructor. Missing
    /// "relativeW" and "relativeH" read as true, a missing "url" as empty, a number or flag that cannot be
    /// read as 0 or false. The panel is not laid out again.
    static std::unique_ptr<StopDescription> fromXml(const TiXmlElement* element);
    /// A new "description" element with the attributes source, url, width, relativeW, height, relativeH,
    /// alignment, opacity, transparent, in this order; the caller links it into its tree.
    TiXmlElement* toXml() const;

    /// The layout as the editor gives it: a relative width or height in per cent (stored as a fraction),
    /// otherwise in pixels.
    void setLayout(bool relativeW, bool relativeH, int width, int height, int alignment, float opacity,
                   bool transparent);
    /// The page at an address.
    void setUrl(const std::string& address);
    /// The page in a file, relative to the exhibition folder.
    void setFile(const std::string& exhibitionFolder, const std::string& file);
    /// No page; when shown, the panel is hidden at once.
    void setNone();
    /// The stop's own page: "description.html" in the stop's folder (relative to the exhibition folder of
    /// `files`), with its editor twin "description.xml". Each that does not exist yet is written through
    /// `files` as a copy of the template "empty.html" or "empty.xml" in the exhibition's "Stops" folder (a
    /// template that cannot be read or a copy that cannot be written leaves the file missing). False, with
    /// nothing changed and nothing written, when the stop's folder does not lie inside the exhibition folder.
    bool setOwnFile(qem::FolderWriter& files, const std::string& stopFolder);

    /// The address the panel loads: a "file://" address of the file for the own page and a chosen file, the
    /// stored address otherwise.
    std::string getUrl(const std::string& exhibitionFolder) const;
    /// The file behind the description: the stored text when `asStored` or for an address; for the own page
    /// (or none) with `editorDocument`, the editor's twin "....xml" of the stored file (empty when its name
    /// has no "."); otherwise the stored file in the exhibition folder.
    std::string getFilePath(const std::string& exhibitionFolder, bool asStored, bool editorDocument) const;

    // The record, in the document's terms. Set directly, the fields change nothing on screen until the
    // panel is laid out again (layoutDescriptionDisplay).
    bool relativeW = true;    ///< width is a fraction of the window's width
    bool relativeH = true;    ///< height is a fraction of the window's height
    std::string url;          ///< the address, or the file relative to the exhibition folder
    float width = 0.5f;       ///< pixels, or a fraction of the window's width
    float height = 0.33f;     ///< pixels, or a fraction of the window's height
    float opacity = 1.0f;     ///< 0 to 1
    bool transparent = false; ///< the page's background lets the view through
    int alignment = 1;        ///< where the panel sits, 0 to 8 (RelativePosition's order)
    int source = SourceNone;  ///< a Source

private:
    /// Whether this is the description the panel shows.
    bool isShown() const;
};
