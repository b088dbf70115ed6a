/*
 * Finds the COLLADA document inside a zip-packed model and resolves its references.
 * archivedDocument opens the file as a private zip archive and takes the document that
 * manifest.xml's dae_root names. Failing that, it takes the archive's single .dae file, and it
 * returns the document's name and text. isArchive recognises such a file by its zip signature.
 * pathInArchive turns a reference made in the document into a path from the archive's root.
 */
#include "ColladaArchive.h"

#include <XmlRead.h>

#include <OgreArchive.h>
#include <OgreException.h>
#include <OgreZip.h>

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace qem::collada {

namespace fs = std::filesystem;

namespace {

/// A url's "%xx" escapes undone.
std::string unescaped(const std::string& url)
{
    std::string text;
    for (std::size_t i = 0; i < url.size(); ++i) {
        // An escape needs two hex digits after '%'. A '%' near the end or before non-hex
        // characters is copied as it is, so "%4" stays "%4".
        if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            text += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's ++i then moves past the second.
            i += 2;
        } else {
            text += url[i];
        }
    }
    return text;
}

/// The document the manifest names, relative to the archive's root; empty without a manifest or a name.
std::string manifestDocument(Ogre::Archive& archive)
{
    if (!archive.exists("manifest.xml"))
        return {};
    TiXmlDocument manifest;
    if (!scopelet::parseXmlText(manifest, archive.open("manifest.xml")->getAsString()))
        return {};
    const TiXmlElement* root = manifest.RootElement();
    // Only a root element named dae_root counts, and its text is the name.
    const char* named = root && root->ValueStr() == "dae_root" ? root->GetText() : nullptr;
    std::string name = unescaped(named ? named : "");
    // Every leading "./" is removed, so "././a.dae" becomes "a.dae". One leading '/' is then
    // dropped, which makes the name relative to the archive's root.
    while (name.rfind("./", 0) == 0)
        name.erase(0, 2);
    if (!name.empty() && name.front() == '/')
        name.erase(0, 1);
    return name;
}

} // namespace

bool hasExtension(const std::string& path, const std::string& extension)
{
    if (path.size() < extension.size())
        return false;
    // Compares the tail without regard to case, so "Model.DAE" matches ".dae".
    return std::equal(extension.begin(), extension.end(), path.end() - static_cast<long>(extension.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

bool isArchive(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    char signature[4] = {};
    // A missing file, or one shorter than four bytes, fails the read and gives false.
    return file.read(signature, sizeof signature) && std::string(signature, 4) == std::string("PK\3\4", 4);
}

ArchivedDocument archivedDocument(const std::string& path)
{
    Ogre::ZipArchiveFactory zips;
    // An archive of our own, outside the renderer's archive manager: the resource group that later shows the
    // model's pictures keeps the manager's.
    const auto close = [&zips](Ogre::Archive* archive) {
        archive->unload();
        zips.destroyInstance(archive);
    };
    // The deleter unloads and destroys the archive on every exit, throws included. zips is
    // declared first, so it outlives the archive.
    std::unique_ptr<Ogre::Archive, decltype(close)> archive(zips.createInstance(path, true), close);
    try {
        archive->load();
        std::string name = manifestDocument(*archive);
        if (name.empty()) {
            // Lists files recursively, without directories.
            const Ogre::StringVectorPtr files = archive->list(true, false);
            std::vector<std::string> documents;
            std::copy_if(files->begin(), files->end(), std::back_inserter(documents),
                         [](const std::string& file) { return hasExtension(file, ".dae"); });
            // Without a manifest, zero or several .dae files is an error; no document is guessed.
            if (documents.size() != 1)
                throw std::runtime_error(documents.empty()
                                             ? "the archive holds no COLLADA document"
                                             : "the archive holds " + std::to_string(documents.size()) +
                                                   " COLLADA documents and no manifest naming one");
            name = documents.front();
        }
        // Only a name from the manifest can be missing here; a listed file exists.
        if (!archive->exists(name))
            throw std::runtime_error("the document '" + name +
                                     "' that the archive's manifest names is missing");
        return {name, archive->open(name)->getAsString()};
    } catch (const Ogre::Exception& failure) {
        throw std::runtime_error("the archive cannot be read (" + failure.getDescription() + ")");
    }
}

std::string pathInArchive(const std::string& document, const std::string& reference)
{
    std::string relative = reference;
    // Backslashes become slashes before the join. lexically_normal then resolves "..", so document
    // "models/a.dae" with reference "..\tex\b.png" gives "tex/b.png".
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return (fs::path(document).parent_path() / relative).lexically_normal().generic_string();
}

} // namespace qem::collada
