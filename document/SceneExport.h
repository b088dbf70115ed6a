#pragma once

// What the static scene export and the publication share: the status they hand back, the running export
// with its destination's file names and the files it writes, and the export of one element.
//
// Every file name made from a name of the exhibition (an element's scene, an entity's mesh, a picture item's
// material, a stop's page) is one component in the destination, without separators or "..", and free among
// the files the same export writes (qem::TextureFiles::claim); the url or entry that refers to it names
// exactly that file. Scenes are UTF-8. Nothing already in the destination is removed: files of the same names
// are replaced.

#include "TextureFiles.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Element;
class Stop;
class TiXmlElement;

namespace qem {

/// How an export or a publication went: done when nothing failed, otherwise the problems met (a file that
/// could not be written or found), one text each, ready to be shown, in the order met; and apart from them
/// the warnings: what was written without a part it names (a picture that was not found, a stop's page).
/// What could be written is written all the same.
class ExportStatus
{
public:
    bool done() const { return mProblems.empty(); }
    const std::vector<std::string>& problems() const { return mProblems; }
    const std::vector<std::string>& warnings() const { return mWarnings; }
    /// The problems, one a line.
    std::string text() const;
    /// The warnings, one a line.
    std::string warningText() const;

    void add(std::string problem);
    void warn(std::string warning);

private:
    std::vector<std::string> mProblems;
    std::vector<std::string> mWarnings;
};

/// One export or publication while it runs: the exhibition folder it reads from, the destination folder it
/// writes into, the names of the files it places there (pictures copied, names claimed), the stops' pages
/// copied so far, and what went wrong.
class SceneExport
{
public:
    SceneExport(std::string exhibitionFolder, std::string destinationFolder);

    const std::string& exhibitionFolder() const { return mExhibitionFolder; }
    const std::string& destinationFolder() const { return mDestinationFolder; }
    TextureFiles& files() { return mFiles; }
    /// The status so far; the pictures that could not be found or copied join its warnings in finish().
    ExportStatus& status() { return mStatus; }

    /// A free name in the destination for the file `name` + `extension`, the name made one component first
    /// (qem::fileStem).
    std::string claim(const std::string& name, const std::string& extension);

    /// Writes `content` as `fileName` in the destination, replacing a file of that name whole. False, with
    /// the reason in the status, when the file cannot be written.
    bool writeFile(const std::string& fileName, std::string_view content);
    /// Writes the VRML97 text `text` (UTF-8) as `fileName` in the destination, replacing a file of that name
    /// whole: the text as it stands, its own lines ending in line feeds, then a carriage return and a line
    /// feed. False, with the reason in the status, when the file cannot be written.
    bool writeVrml(const std::string& fileName, const std::string& text);
    /// Writes the X3D document whose "Scene" element is `scene` as `fileName` in the destination, replacing a
    /// file of that name whole: the root "X3D" with "profile" = "Full" and "version" = "3.0", no XML
    /// declaration. False, with the reason in the status, when the file cannot be written.
    bool writeX3d(const std::string& fileName, std::unique_ptr<TiXmlElement> scene);
    /// Copies the file `source` into the destination as `fileName`, replacing one of that name. False, with
    /// the reason in the status, when it cannot be copied.
    bool copyIn(const std::string& source, const std::string& fileName);

    /// The "description" a published stop carries, by its description's source: "empty.html" for none, the
    /// address as stored for an address, and for the stop's own page or a chosen file the name of the page's
    /// copy in the destination, "<stop name>.html" (claimed; the page is copied the first time a stop is
    /// asked for). The own page is "description.html" in the stop's own folder, a chosen file the file the
    /// description names; only a page inside the exhibition folder is copied. A page that is missing, lies
    /// elsewhere or cannot be copied gives "empty.html", with the reason in the status's warnings.
    std::string stopDescription(const Stop& stop);

    /// The status with the pictures that could not be found or copied joined to its warnings; call once, at
    /// the end.
    ExportStatus finish();

private:
    std::string mExhibitionFolder;
    std::string mDestinationFolder;
    TextureFiles mFiles;
    ExportStatus mStatus;
    std::unordered_map<const Stop*, std::string> mStopPages;
};

/// The destination folder made ready: empty text is refused, a missing folder is made. False, with the
/// reason in `status`, when there is no folder to write into.
bool prepareDestination(const std::string& destination, ExportStatus& status);

} // namespace qem

/// Exports one element of the exhibition into the running export, by `format` (the model types of
/// qem::ModelType):
/// - qem::ModelOsm and qem::ModelDotScene: the element's folder (only when it lies inside the exhibition
///   folder) is copied into the destination, without clearing it, and each of its entities gets an entry
///   appended to `list` ("entity" of an oFusion scene, "node" of a dotScene document) with the element
///   node's world position, orientation and scale, and its mesh written to "<entity name>.mesh". An element
///   of one entity names it after itself, of more after itself, "_" and its index ("Vase_0", "Vase_1"). A
///   picture item's two planes lie 0.01 in front of and behind its node along the node's world z axis, and
///   its material is written once as "<element name>.material".
/// - qem::ModelVrml: the element's VRML97 file "<element name>.wrl", the header line and the element node's
///   transform (vrmlTransform).
/// Any other format writes nothing. Returns the name of the VRML97 file written (empty when it was not, and
/// for the other formats). Problems go to the export's status.
std::string exportElement(int format, const Element& element, TiXmlElement* list, qem::SceneExport& run);
