#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class TextureUnitState;
}

namespace qem {

class FileIndex;

/// The picture files that the scenes of one export or publication name. A scene writer hands each texture
/// unit it writes to this; the file the unit's texture loads is copied into the destination folder, and the
/// scene's url names the copy. One object serves a whole export, so that every scene file of it names each
/// picture the same way and two different pictures never share a name.
///
/// A unit's file is the one its texture loads: for a texture a loader made under group + "/" + name (a copy
/// for one model), the file of the texture it copies; looked up first where the texture's resource group
/// finds it (the element's own folder, or the zip archive of a zipped model), then, for a texture no group
/// can find, as the first file of its name in the source folder's tree. Every picture is written as PNG or
/// JPEG, the formats every browser shows: one of another format ("duckCM.tga") is converted to PNG by the
/// renderer's image codecs and named after its new type ("duckCM.png"); one they cannot read is left out
/// as a problem. Files of one name and equal content (one picture that several items' folders each hold) are
/// written once and named alike from every use. The copy keeps the file's name; a second, different file of
/// a name already used gets a numbered one ("wood.jpg", "wood_0.jpg", "wood_1.jpg"), and characters that
/// would change the meaning of a url ("#", "?", "%") become "_". Scenes name a copy by its address
/// (qem::fileAddress), which escapes blanks and the like.
class TextureFiles
{
public:
    TextureFiles(std::string sourceFolder, std::string destinationFolder);
    ~TextureFiles();
    TextureFiles(const TextureFiles&) = delete;
    TextureFiles& operator=(const TextureFiles&) = delete;

    /// The name of the copy of the file `unit` shows, in the destination folder; the first time, the file is
    /// copied there (replacing a file of that name). Empty when the unit shows no picture file, or when its
    /// file can be neither found nor copied: then the scene names no texture for it, and the reason is logged
    /// and kept in problems().
    std::string copy(const Ogre::TextureUnitState& unit);

    /// Keeps `name` in the destination folder for a file placed there by someone else (a page, a logo):
    /// no picture is copied under it.
    void reserve(const std::string& name);

    /// A name in the destination folder for a file that the export writes itself, named after something of
    /// the exhibition (an element's scene, an entity's mesh, a stop's page): `fileName` as a copied picture's
    /// name is made (characters that would change a url's meaning become "_"; numbered when taken), kept from
    /// then on, so that no two files of one export share a name and a url names exactly the file.
    std::string claim(const std::string& fileName);

    /// What could not be found or copied, one line each, in the order met.
    const std::vector<std::string>& problems() const { return mProblems; }

    /// Where a picture is read from: a file, or an entry of a zip archive.
    struct Source
    {
        std::string path;  ///< the file, or the archive
        std::string entry; ///< the picture's path inside the archive; empty for a file
    };

private:
    Source locate(const std::string& group, const std::string& name);
    std::string copyFile(const Source& source, const std::string& name);
    std::string freeName(const std::string& fileName) const;
    void fail(std::string problem);

    std::string mSource;
    std::string mDestination;
    std::unique_ptr<FileIndex> mSourceFiles; // walked on the first look-up that needs it
    std::map<std::pair<std::string, std::string>, std::string> mUnits; // (group, texture) -> name or ""
    std::map<std::string, std::string> mCopies; // a source copied (real path, "#" entry) -> its name there
    // (file name, hash of the bytes) of a copy -> its name in the destination
    std::multimap<std::pair<std::string, std::size_t>, std::string> mContents;
    std::set<std::string> mTaken;
    std::vector<std::string> mProblems;
};

} // namespace qem
