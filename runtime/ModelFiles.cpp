#include "ModelFiles.h"

#include "ExhibitionPath.h"
#include "MaterialScriptGate.h"
#include "MaterialScriptNeeds.h"
#include "MeshNames.h"
#include "ModelFault.h"
#include "NaviText.h"
#include "SceneHelpers.h"
#include "XmlRead.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace qem {
namespace {

namespace fs = std::filesystem;

std::string extensionOf(const std::string& path)
{
    return asciiLower(fs::u8path(path).extension().u8string());
}

bool isScript(const std::string& path)
{
    const std::string extension = extensionOf(path);
    return extension == ".material" || extension == ".program";
}

/// `relative` ("a/b") joined to `base` ("c"): "c/a/b"; either may be empty.
std::string joined(const std::string& base, const std::string& relative)
{
    if (base.empty())
        return relative;
    return relative.empty() ? base : base + "/" + relative;
}

/// The folder part of a relative path ("a/b.png" gives "a") and its last part ("b.png").
std::pair<std::string, std::string> splitPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {std::string(), path};
    return {path.substr(0, slash), path.substr(slash + 1)};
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

/// Whether a name holds a NUL or another control byte: the file system reads such a name as another one (up
/// to its NUL), and no file of a model is named so.
bool hasControlCharacter(const std::string& name)
{
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

/// The whole of the regular file at `path`; none for anything else (a folder, above all, whose reading the
/// standard library raises as an error) or when it cannot be read.
std::optional<std::string> readWhole(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad())
            return std::nullopt;
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The files of the model's folder, each folder listed once, the first time a name in it is looked up.
class FolderIndex
{
public:
    explicit FolderIndex(fs::path root) : mRoot(std::move(root)) {}

    /// Whether the regular file `relative` ("a/b.png", no "." or ".." parts) is there.
    bool has(const std::string& relative)
    {
        if (hasControlCharacter(relative))
            return false;
        const auto [folder, name] = splitPath(relative);
        return listing(folder).files.count(name) > 0;
    }

    /// The frames of an animated texture that lie in `folder`: the numbers n of the files
    /// `stem`_n`extension`, n written as the renderer writes it (no leading zeros), in increasing order.
    const std::vector<std::uint32_t>& frames(const std::string& folder, const std::string& stem,
                                             const std::string& extension)
    {
        static const std::vector<std::uint32_t> none;
        if (hasControlCharacter(folder) || hasControlCharacter(stem) || hasControlCharacter(extension))
            return none;
        Listing& list = listing(folder);
        if (!list.framesIndexed) {
            list.framesIndexed = true;
            for (const std::string& file : list.files)
                indexFrame(list, file);
            for (auto& [key, numbers] : list.frames)
                std::sort(numbers.begin(), numbers.end());
        }
        const auto found = list.frames.find(stem + '\n' + extension);
        return found == list.frames.end() ? none : found->second;
    }

private:
    struct Listing
    {
        std::unordered_set<std::string> files;
        bool framesIndexed = false;
        std::unordered_map<std::string, std::vector<std::uint32_t>> frames; // stem "\n" extension -> numbers
    };

    Listing& listing(const std::string& folder)
    {
        const auto [at, added] = mFolders.try_emplace(folder);
        if (added) {
            std::error_code error;
            for (fs::directory_iterator entry(mRoot / fs::u8path(folder), error), end; !error && entry != end;
                 entry.increment(error)) {
                std::error_code kind;
                if (entry->is_regular_file(kind))
                    at->second.files.insert(entry->path().filename().u8string());
            }
        }
        return at->second;
    }

    static void indexFrame(Listing& list, const std::string& file)
    {
        const std::size_t dot = file.find_last_of('.');
        const std::size_t end = dot == std::string::npos ? file.size() : dot;
        std::size_t digits = end;
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(file[digits - 1])))
            --digits;
        if (digits == end || digits == 0 || file[digits - 1] != '_' || end - digits > 10 ||
            (file[digits] == '0' && end - digits > 1))
            return;
        const unsigned long long number = std::stoull(file.substr(digits, end - digits));
        if (number > 0xFFFFFFFFull)
            return;
        list.frames[file.substr(0, digits - 1) + '\n' + file.substr(end)].push_back(
            static_cast<std::uint32_t>(number));
    }

    fs::path mRoot;
    std::unordered_map<std::string, Listing> mFolders;
};

/// Collects the files of one model: each once, the model first.
class Collector
{
public:
    Collector(fs::path folder, const std::string& model) : mFolder(folder), mIndex(std::move(folder))
    {
        mResult.files.push_back(model);
        mListed.insert(model);
    }

    const fs::path& folder() const { return mFolder; }

    /// Whether the file at `relative` is there.
    bool has(const std::string& relative) { return mListed.count(relative) || mIndex.has(relative); }

    /// Adds the file at `relative` when it is there; whether it is.
    bool add(const std::string& relative)
    {
        if (mListed.count(relative))
            return true;
        if (!mIndex.has(relative))
            return false;
        mListed.insert(relative);
        mResult.files.push_back(relative);
        return true;
    }

    void miss(const std::string& address, const std::string& from, MissedFile::Why why,
              const std::string& last = {}, std::uint32_t count = 1)
    {
        if (mMissed.insert(from + '\n' + address).second)
            mResult.missed.push_back({address, from, why, last, count});
    }

    /// Where the file `address` that `from` names (a url when `url`, else a resource name: a path as it
    /// stands) is found in `places` (folders relative to the model's, as the renderer looks a resource up in
    /// its group's locations): its path relative to the model's folder, once added; none, listed as missed,
    /// when no place has it, and none unlisted when the address names no file.
    std::optional<std::string> addNamed(const std::string& address, const std::string& from,
                                        const std::vector<std::string>& places, bool url = false)
    {
        const NamedFile named = url ? namedFile(address) : resourceFile(address);
        if (named.kind == NamedFile::Elsewhere)
            return std::nullopt;
        if (named.kind == NamedFile::Outside) {
            miss(address, from, MissedFile::Outside);
            return std::nullopt;
        }
        for (const std::string& place : places)
            if (add(joined(place, named.path)))
                return joined(place, named.path);
        miss(address, from, MissedFile::NotFound);
        return std::nullopt;
    }

    /// The frames "base_0" to "base_<count - 1>" (with base's extension) of an animated texture that `from`
    /// names: those found in `places` are added, each gap between them is missed as one run.
    void addFrames(const std::string& base, std::uint32_t count, const std::string& from,
                   const std::vector<std::string>& places)
    {
        const NamedFile named = resourceFile(base);
        if (named.kind != NamedFile::Local) {
            if (named.kind == NamedFile::Outside)
                miss(base, from, MissedFile::Outside);
            return;
        }
        const std::pair<std::string, std::string> parts = splitPath(named.path);
        const std::string& folder = parts.first;
        const std::string& name = parts.second;
        const std::size_t dot = name.find_last_of('.');
        const std::string stem = name.substr(0, dot), extension = name.substr(dot);
        const auto frameName = [&](std::uint32_t n) {
            return joined(folder, stem + "_" + std::to_string(n) + extension);
        };
        // Each place's frames, the first place that has a frame giving it.
        std::map<std::uint32_t, std::string> found;
        for (const std::string& place : places)
            for (const std::uint32_t n : mIndex.frames(joined(place, folder), stem, extension)) {
                if (n >= count)
                    break;
                found.emplace(n, joined(place, frameName(n)));
            }
        std::uint32_t next = 0; // the first frame not yet accounted for
        const auto missRun = [&](std::uint32_t upTo) {
            if (next < upTo)
                miss(frameName(next), from, MissedFile::NotFound, upTo - next > 1 ? frameName(upTo - 1) : "",
                     upTo - next);
        };
        for (const auto& [n, path] : found) {
            missRun(n);
            add(path);
            next = n + 1;
        }
        missRun(count);
    }

    /// The model is not to be imported, for the reason `why` (the first one given counts).
    void refuse(const std::string& why)
    {
        if (mResult.unsafe.empty())
            mResult.unsafe = why;
    }

    ModelFiles take() { return std::move(mResult); }

private:
    fs::path mFolder;
    FolderIndex mIndex;
    ModelFiles mResult;
    std::set<std::string> mListed;
    std::unordered_set<std::string> mMissed;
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

/// The lines of a program's source that include another file ("#include "name"" or "#include <name>").
std::vector<std::string> includedFiles(const std::string& source)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = source.find("#include", at)) != std::string::npos) {
        std::size_t open = at + 8;
        at = open;
        while (open < source.size() && (source[open] == ' ' || source[open] == '\t'))
            ++open;
        if (open >= source.size() || (source[open] != '"' && source[open] != '<'))
            continue;
        const std::size_t close = source.find_first_of(source[open] == '"' ? "\"\n" : ">\n", open + 1);
        if (close == std::string::npos || source[close] == '\n')
            continue;
        names.push_back(source.substr(open + 1, close - open - 1));
    }
    return names;
}

/// The files of `folder` (not of its sub-folders) that the renderer reads as scripts when the folder is a
/// location of a resource group, as it finds them: regular files (through links), not hidden, ending as a
/// kind of script ends (letter case counting); by name.
std::vector<std::string> scriptFilesIn(const fs::path& folder)
{
    std::vector<std::string> scripts;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code kind;
        const std::string name = entry->path().filename().u8string();
        if (name.empty() || name[0] == '.' || !entry->is_regular_file(kind))
            continue;
        for (const std::string& ending : scriptFileEndings())
            if (name.size() > ending.size() &&
                name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
                scripts.push_back(name);
                break;
            }
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

/// What an import of `name` finds among the locations `folders` of a model, as the renderer's compiler finds
/// it in their resource group (MaterialScriptReader.h): the first of them that holds a file of exactly that
/// name directly, not hidden and no folder. A name with a separator names no such file, nor does "." or "..".
ImportedScript openImport(const std::vector<fs::path>& folders, const std::string& name)
{
    if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos || hasControlCharacter(name))
        return {};
    std::error_code error;
    for (const fs::path& folder : folders) {
        const fs::path file = folder / fs::u8path(name);
        const fs::file_status status = fs::status(file, error);
        if (!fs::exists(status) || fs::is_directory(status))
            continue;
        if (std::optional<std::string> text = readWhole(file))
            return {ImportedScript::Found, std::move(*text)};
        return {ImportedScript::Unreadable, {}};
    }
    return {};
}

/// The files of a dotScene document or an oFusion scene beside the document itself.
class SceneModel
{
public:
    SceneModel(Collector& collector, const std::string& model, std::vector<std::string> places)
        : mCollector(collector), mModel(model), mPlaces(std::move(places))
    {
    }

    /// Refuses the model when a script the renderer reads from the folders `locations` (relative to the
    /// model's, as its loader joins them; "" the model's own) must not reach the renderer's compiler: checked
    /// as the loader's gate checks the resource group's locations (ModelResources.h), folder by folder in
    /// order and by name within one, with the imports found as the compiler finds them there, so that the
    /// first refusal is the one the loader would give, in its words.
    void checkScripts(const std::vector<std::string>& locations)
    {
        std::vector<fs::path> folders;
        const std::string base = mCollector.folder().u8string();
        for (const std::string& location : locations)
            folders.push_back(fs::u8path(location.empty() ? base : base + "/" + location));
        ScriptImportWalk walk([&folders](const std::string& name) { return openImport(folders, name); });
        for (const fs::path& folder : folders)
            for (const std::string& script : scriptFilesIn(folder)) {
                const std::optional<std::string> text = readWhole(folder / fs::u8path(script));
                if (!text) {
                    mCollector.refuse(unreadableScriptText(script));
                    return;
                }
                if (const std::optional<ImportFault> fault = walk.check(script, *text)) {
                    mCollector.refuse(importFaultText(*fault));
                    return;
                }
            }
    }

    /// The scripts the renderer reads from the model's places: every material and program script in each
    /// (not in its sub-folders).
    void readPlaceScripts()
    {
        for (const std::string& place : mPlaces) {
            std::vector<std::string> found;
            std::error_code error;
            for (fs::directory_iterator entry(mCollector.folder() / fs::u8path(place), error), end;
                 !error && entry != end; entry.increment(error))
                if (entry->is_regular_file(error) && isScript(entry->path().u8string()))
                    found.push_back(joined(place, entry->path().filename().u8string()));
            std::sort(found.begin(), found.end());
            for (const std::string& script : found)
                readScript(script);
        }
    }

    /// A script the model names itself: it comes along whether its materials are used or not.
    void addNamedScript(const std::string& address)
    {
        if (const std::optional<std::string> script = mCollector.addNamed(address, mModel, mPlaces))
            if (isScript(*script))
                readScript(*script);
    }

    /// A mesh an entity names, with its skeleton; the materials it names are used.
    void addMesh(const std::string& address)
    {
        const std::optional<std::string> mesh = mCollector.addNamed(address, mModel, mPlaces);
        if (!mesh || !mMeshesRead.insert(*mesh).second)
            return;
        std::optional<MeshNames> names;
        try {
            std::ifstream in(mCollector.folder() / fs::u8path(*mesh), std::ios::binary);
            names = readMeshNames(in);
        } catch (const std::exception&) {
            // a mesh whose reading fails is one that cannot be read
        }
        if (!names) {
            mMaterialsUnknown = true;
            return;
        }
        for (const std::string& material : names->materials)
            useMaterial(material);
        if (!names->skeleton.empty())
            mCollector.addNamed(names->skeleton, *mesh, mPlaces);
    }

    void useMaterial(const std::string& name)
    {
        if (!name.empty() && mUsedSeen.insert(name).second)
            mUsed.push_back(name);
    }

    /// The scripts, pictures and program sources the materials used need.
    void addMaterialFiles()
    {
        const ScriptNeeds needs = mMaterialsUnknown ? mLibrary.needsOfEverything() : mLibrary.needs(mUsed);
        for (const std::string& script : needs.scripts) {
            mCollector.add(script);
            const auto missing = mMissingImports.find(script);
            if (missing != mMissingImports.end())
                for (const std::string& import : missing->second)
                    mCollector.addNamed(import, script, mPlaces);
        }
        for (const ScriptFile& file : needs.files) {
            if (file.frames > 0) {
                mCollector.addFrames(file.name, file.frames, file.script, mPlaces);
                continue;
            }
            const std::optional<std::string> path = mCollector.addNamed(file.name, file.script, mPlaces);
            if (path && file.source)
                addIncludes(*path);
        }
    }

private:
    void readScript(const std::string& script)
    {
        if (mLibrary.has(script))
            return;
        const std::optional<std::string> text = readWhole(mCollector.folder() / fs::u8path(script));
        const std::vector<std::string> imports = mLibrary.add(script, text.value_or(std::string()));
        for (const std::string& import : imports) {
            const NamedFile named = resourceFile(import);
            std::optional<std::string> found;
            if (named.kind == NamedFile::Local)
                for (const std::string& place : mPlaces)
                    if (mCollector.has(joined(place, named.path))) {
                        found = joined(place, named.path);
                        break;
                    }
            if (!found) {
                mMissingImports[script].push_back(import); // missed only when the script is needed
                continue;
            }
            readScript(*found);
            mLibrary.addImport(script, *found);
        }
    }

    /// The files a program's source includes, and those they include.
    void addIncludes(const std::string& source)
    {
        if (!mSourcesRead.insert(source).second)
            return;
        const std::optional<std::string> text = readWhole(mCollector.folder() / fs::u8path(source));
        if (!text)
            return;
        for (const std::string& name : includedFiles(*text))
            if (const std::optional<std::string> path = mCollector.addNamed(name, source, mPlaces))
                addIncludes(*path);
    }

    Collector& mCollector;
    std::string mModel;
    std::vector<std::string> mPlaces;
    ScriptLibrary mLibrary;
    std::map<std::string, std::vector<std::string>> mMissingImports;
    std::vector<std::string> mUsed;
    std::set<std::string> mUsedSeen;
    std::set<std::string> mMeshesRead;
    std::set<std::string> mSourcesRead;
    bool mMaterialsUnknown = false;
};

bool isZipped(const std::string& path)
{
    return extensionOf(path) == ".zae";
}

} // namespace

ModelRead readModel(const std::string& path)
{
    ModelRead read;
    std::optional<std::string> bytes = readWhole(fs::u8path(path));
    if (!bytes)
        return read;
    read.read = true;
    read.bytes = std::move(*bytes);
    if (modelTypeOf(path) == ModelCollada && !isZipped(path)) {
        auto document = std::make_shared<TiXmlDocument>();
        if (scopelet::parseXmlText(*document, read.bytes))
            read.document = std::move(document);
    }
    return read;
}

std::string modelFolder(const std::string& modelPath)
{
    const std::string folder = fs::u8path(modelPath).parent_path().u8string();
    return folder.empty() ? "." : folder;
}

ModelFiles modelFiles(const std::string& modelPath)
{
    const int type = modelTypeOf(modelPath);
    if ((type != ModelCollada || isZipped(modelPath)) && type != ModelDotScene && type != ModelOsm)
        return modelFiles(modelPath, ModelRead());
    return modelFiles(modelPath, readModel(modelPath));
}

ModelFiles modelFiles(const std::string& modelPath, const ModelRead& read)
{
    const std::string model = fs::u8path(modelPath).filename().u8string();
    Collector collector(fs::u8path(modelFolder(modelPath)), model);
    const int type = modelTypeOf(modelPath);
    if ((type != ModelCollada || isZipped(model)) && type != ModelDotScene && type != ModelOsm)
        return collector.take();

    // The COLLADA document's parse comes with it; the scene files are small enough to parse here.
    TiXmlDocument parsed;
    const TiXmlDocument* document = read.document.get();
    if (!document) {
        if (!read.read || !scopelet::parseXmlText(parsed, read.bytes))
            return collector.take();
        document = &parsed;
    }
    if (!document->RootElement())
        return collector.take();
    const TiXmlElement& root = *document->RootElement();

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
    // Its loader reads the scripts of all of them, those outside the model's folder too.
    std::vector<std::string> places = {""}, locations = {""};
    if (type == ModelOsm) {
        if (const TiXmlElement* list = root.FirstChildElement("locations"))
            for (const TiXmlElement* location = list->FirstChildElement(); location;
                 location = location->NextSiblingElement()) {
                const std::string address = attributeText(location, "path");
                locations.push_back(address);
                const NamedFile named = resourceFile(address);
                if (named.kind == NamedFile::Local)
                    places.push_back(named.path);
                else if (named.kind == NamedFile::Outside)
                    collector.miss(address, model, MissedFile::Outside);
            }
    }
    SceneModel scene(collector, model, places);
    scene.checkScripts(locations);
    scene.readPlaceScripts();

    everyElement(&root, [&](const TiXmlElement& element) {
        const std::string& kind = element.ValueStr();
        if (type == ModelDotScene) {
            if (kind == "entity") {
                scene.addMesh(attributeText(&element, "meshFile"));
                scene.useMaterial(attributeText(&element, "material"));
                scene.useMaterial(attributeText(&element, "materialName"));
            } else if (kind == "subentity") {
                scene.useMaterial(attributeText(&element, "materialName"));
            } else if (kind == "plane" || kind == "skyBox" || kind == "skyDome" || kind == "skyPlane") {
                scene.useMaterial(attributeText(&element, "material"));
            } else if (kind == "file") {
                scene.addNamedScript(attributeText(&element, "name"));
            }
        } else if (kind == "entity") {
            scene.addMesh(attributeText(&element, "filename"));
        } else if (kind == "skyTechnique") {
            scene.useMaterial(attributeText(&element, "material"));
        }
    });
    scene.addMaterialFiles();
    return collector.take();
}

} // namespace qem
