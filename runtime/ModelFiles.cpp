#include "ModelFiles.h"

#include "ExhibitionPath.h"
#include "NaviText.h"
#include "SceneHelpers.h"
#include "XmlRead.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>

namespace qem {
namespace {

namespace fs = std::filesystem;

std::string extensionOf(const std::string& path)
{
    return asciiLower(fs::u8path(path).extension().u8string());
}

// What a folder of a dotScene or oFusion model brings whether it is named or not: the scripts that define
// the materials and programs its meshes use by name, the programs' sources, skeletons and pictures.
const std::set<std::string> kScripts = {".material", ".program"};
const std::set<std::string> kPrograms = {".cg",   ".hlsl", ".glsl", ".glslv", ".glslf", ".glsles",
                                         ".vert", ".frag", ".geom", ".tesc",  ".tese",  ".comp",
                                         ".vp",   ".fp",   ".asm",  ".fx"};
const std::set<std::string> kPictures = {".png",  ".jpg", ".jpeg", ".tga", ".dds", ".bmp", ".gif", ".tif",
                                         ".tiff", ".psd", ".hdr",  ".exr", ".ktx", ".pvr", ".webp"};

bool isOwnKind(const std::string& path)
{
    const std::string extension = extensionOf(path);
    return kScripts.count(extension) || kPrograms.count(extension) || kPictures.count(extension) ||
           extension == ".skeleton";
}

bool isRegularFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

/// `relative` ("a/b") joined to `base` ("c"): "c/a/b"; either may be empty.
std::string joined(const std::string& base, const std::string& relative)
{
    if (base.empty())
        return relative;
    return relative.empty() ? base : base + "/" + relative;
}

/// What a resource name (a mesh, a texture, a script, a location of a model) names as a file: a path inside
/// the model's folder, as written; one that is absolute or steps out with ".." lies outside.
NamedFile resourceFile(const std::string& name)
{
    NamedFile named;
    if (trimHtmlSpace(name).empty())
        return named;
    const std::optional<std::string> path = relativeInsideFolder(name);
    named.kind = path ? NamedFile::Local : NamedFile::Outside;
    if (path)
        named.path = *path;
    return named;
}

/// Collects the files of one model: each once, the model first.
class Collector
{
public:
    Collector(fs::path folder, const std::string& model) : mFolder(std::move(folder))
    {
        mResult.files.push_back(model);
        mListed.insert(model);
    }

    const fs::path& folder() const { return mFolder; }

    /// Adds the file at `relative` when it is there; whether it is.
    bool add(const std::string& relative)
    {
        if (mListed.count(relative))
            return true;
        if (!isRegularFile(mFolder / fs::u8path(relative)))
            return false;
        mListed.insert(relative);
        mResult.files.push_back(relative);
        return true;
    }

    void miss(const std::string& address, const std::string& from, MissedFile::Why why)
    {
        for (const MissedFile& known : mResult.missed)
            if (known.address == address && known.from == from)
                return;
        mResult.missed.push_back({address, from, why});
    }

    /// The file `address` that `from` names (a url when `url`, else a resource name: a path as it stands),
    /// looked up in each of `places` (folders relative to the model's, as the renderer looks a resource up in
    /// its group's locations); listed as missed when none has it.
    void addNamed(const std::string& address, const std::string& from, const std::vector<std::string>& places,
                  bool url = false)
    {
        const NamedFile named = url ? namedFile(address) : resourceFile(address);
        if (named.kind == NamedFile::Elsewhere)
            return;
        if (named.kind == NamedFile::Outside) {
            miss(address, from, MissedFile::Outside);
            return;
        }
        for (const std::string& place : places)
            if (add(joined(place, named.path))) {
                if (isScript(named.path))
                    readScript(joined(place, named.path), places);
                return;
            }
        miss(address, from, MissedFile::NotFound);
    }

    /// The scripts, programs, skeletons and pictures lying in the folder `place` (relative to the model's),
    /// not in its sub-folders; the files the scripts name, looked up in `places`.
    void addOwnFiles(const std::string& place, const std::vector<std::string>& places)
    {
        std::vector<std::string> found;
        std::error_code error;
        for (fs::directory_iterator entry(mFolder / fs::u8path(place), error), end; !error && entry != end;
             entry.increment(error))
            if (entry->is_regular_file(error) && isOwnKind(entry->path().u8string()))
                found.push_back(joined(place, entry->path().filename().u8string()));
        std::sort(found.begin(), found.end());
        for (const std::string& file : found)
            add(file);
        for (const std::string& file : found)
            if (isScript(file))
                readScript(file, places);
    }

    ModelFiles take() { return std::move(mResult); }

private:
    static bool isWholeNumber(const std::string& text)
    {
        return !text.empty() && text.size() < 6 &&
               std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
    }

    /// The pictures of "anim_texture base.png 3 ...": base_0.png, base_1.png, base_2.png.
    static std::vector<std::string> animationFrames(const std::string& base, int count)
    {
        const fs::path file = fs::u8path(base);
        std::vector<std::string> frames;
        for (int i = 0; i < count; ++i)
            frames.push_back(
                (file.parent_path() /
                 fs::u8path(file.stem().u8string() + "_" + std::to_string(i) + file.extension().u8string()))
                    .generic_u8string());
        return frames;
    }

    static bool isScript(const std::string& path)
    {
        const std::string extension = extensionOf(path);
        return kScripts.count(extension) > 0;
    }

    /// The files a material or program script names: the textures of "texture", "cubic_texture" and
    /// "anim_texture", the sources of programs ("source") and the scripts it imports. Only names with an
    /// extension are files: a texture may name one the program makes.
    void readScript(const std::string& script, const std::vector<std::string>& places)
    {
        if (!mRead.insert(script).second)
            return;
        std::ifstream in(mFolder / fs::u8path(script), std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            line = line.substr(0, line.find("//"));
            std::istringstream words(line);
            std::vector<std::string> tokens{std::istream_iterator<std::string>(words),
                                            std::istream_iterator<std::string>()};
            if (tokens.size() < 2)
                continue;
            const std::string keyword = tokens.front();
            std::vector<std::string> names;
            if (keyword == "texture" || keyword == "source")
                names.push_back(tokens[1]);
            else if (keyword == "anim_texture" && tokens.size() == 4 && isWholeNumber(tokens[2]))
                names = animationFrames(tokens[1], std::stoi(tokens[2]));
            else if (keyword == "cubic_texture" || keyword == "anim_texture")
                names.assign(tokens.begin() + 1, tokens.end());
            else if (keyword == "import" && tokens.size() >= 4 && tokens[2] == "from")
                names.push_back(tokens[3]);
            for (std::string name : names) {
                if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                    name = name.substr(1, name.size() - 2);
                if (fs::u8path(name).has_extension() && extensionOf(name).size() > 1 &&
                    !std::isdigit(static_cast<unsigned char>(extensionOf(name)[1])))
                    addNamed(name, script, places);
            }
        }
    }

    fs::path mFolder;
    ModelFiles mResult;
    std::set<std::string> mListed;
    std::set<std::string> mRead;
};

/// Calls `visit` for every element below `element`, depth first.
template <class Visit> void everyElement(const TiXmlElement* element, Visit visit)
{
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        visit(*child);
        everyElement(child, visit);
    }
}

} // namespace

std::string modelFolder(const std::string& modelPath)
{
    const std::string folder = fs::u8path(modelPath).parent_path().u8string();
    return folder.empty() ? "." : folder;
}

ModelFiles modelFiles(const std::string& modelPath)
{
    const std::string model = fs::u8path(modelPath).filename().u8string();
    Collector collector(fs::u8path(modelFolder(modelPath)), model);
    const int type = modelTypeOf(modelPath);
    const bool zipped = extensionOf(model) == ".zae";
    if ((type != ModelCollada || zipped) && type != ModelDotScene && type != ModelOsm)
        return collector.take();

    TiXmlDocument document;
    if (!scopelet::readXmlFile(document, modelPath) || !document.RootElement())
        return collector.take();
    const TiXmlElement& root = *document.RootElement();

    if (type == ModelCollada) {
        // Version 1.4 names a picture in "init_from" itself, 1.5 in its "ref"; either is a url.
        everyElement(&root, [&](const TiXmlElement& element) {
            if (element.ValueStr() != "image")
                return;
            for (const TiXmlElement* from = element.FirstChildElement("init_from"); from;
                 from = from->NextSiblingElement("init_from")) {
                const TiXmlElement* ref = from->FirstChildElement("ref");
                const char* text = ref ? ref->GetText() : from->GetText();
                if (text)
                    collector.addNamed(text, model, {""}, true);
            }
        });
        return collector.take();
    }

    // The folders the renderer finds the model's resources in: its own, and an oFusion scene's locations.
    std::vector<std::string> places = {""};
    if (type == ModelOsm) {
        if (const TiXmlElement* locations = root.FirstChildElement("locations"))
            for (const TiXmlElement* location = locations->FirstChildElement(); location;
                 location = location->NextSiblingElement()) {
                const std::string address = attributeText(location, "path");
                const NamedFile named = resourceFile(address);
                if (named.kind == NamedFile::Local)
                    places.push_back(named.path);
                else if (named.kind == NamedFile::Outside)
                    collector.miss(address, model, MissedFile::Outside);
            }
    }
    for (const std::string& place : places)
        collector.addOwnFiles(place, places);

    everyElement(&root, [&](const TiXmlElement& element) {
        const std::string& kind = element.ValueStr();
        if (type == ModelDotScene && kind == "entity")
            collector.addNamed(attributeText(&element, "meshFile"), model, places);
        else if (type == ModelDotScene && kind == "file")
            collector.addNamed(attributeText(&element, "name"), model, places);
        else if (type == ModelOsm && kind == "entity")
            collector.addNamed(attributeText(&element, "filename"), model, places);
    });
    return collector.take();
}

} // namespace qem
