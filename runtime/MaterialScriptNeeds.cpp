#include "MaterialScriptNeeds.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <locale.h>
#include <optional>
#include <set>
#include <unordered_map>

namespace qem {
namespace {

bool endsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// An object's class ("material", "pass", "vertex_program", ...), whether abstract or not.
const std::string& classOf(const ScriptNode& node)
{
    static const std::string none;
    if (node.words.empty())
        return none;
    return node.words[0] == "abstract" && node.words.size() > 1 ? node.words[1] : node.words[0];
}

/// A name with an extension that does not start with a digit: a file, rather than a texture the program
/// makes ("RenderTarget") or a number.
bool isFileName(const std::string& name)
{
    const std::size_t dot = name.find_last_of('.');
    const std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || dot + 1 >= name.size() || (slash != std::string::npos && dot < slash))
        return false;
    return !std::isdigit(static_cast<unsigned char>(name[dot + 1]));
}

locale_t cNumbers()
{
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return locale;
}

/// As the renderer tells a number: the whole text reads as one, in the C locale.
bool isNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    strtod_l(text.c_str(), &end, cNumbers());
    return end == text.c_str() + text.size();
}

/// A frame count as the renderer reads one: the whole number the text starts with (decimal, or hexadecimal
/// or octal by its prefix), kept to 32 bits; none when it starts with none.
std::optional<std::uint32_t> frameCount(const std::string& text)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (end == text.c_str())
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

/// The six pictures of a cube map named `name`: its faces, or the one file of a format that holds all six.
std::vector<std::string> cubeFaces(const std::string& name, bool oneFile)
{
    const std::size_t dot = name.find_last_of('.');
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (oneFile && (extension == "dds" || extension == "ktx" || extension == "oitd"))
        return {name};
    std::vector<std::string> faces;
    for (const char* face : {"_fr", "_bk", "_lf", "_rt", "_up", "_dn"})
        faces.push_back(name.substr(0, dot) + face + name.substr(dot));
    return faces;
}

} // namespace

/// Where each name is defined: the top-level objects of every script.
struct ScriptLibrary::Definitions
{
    struct Definition
    {
        const std::string* script;
        const ScriptNode* node;
    };
    std::unordered_multimap<std::string, Definition> byName;
};

ScriptLibrary::ScriptLibrary() : mDefinitions(std::make_unique<Definitions>())
{
}

ScriptLibrary::~ScriptLibrary() = default;

std::vector<std::string> ScriptLibrary::add(const std::string& file, std::string_view text)
{
    std::vector<std::string> imports;
    const auto [at, added] = mScripts.emplace(file, std::vector<ScriptNode>());
    if (!added)
        return imports;
    at->second = parseScript(text);
    for (const ScriptNode& node : at->second) {
        if (node.object)
            mDefinitions->byName.emplace(nameOf(node), Definitions::Definition{&at->first, &node});
        else if (node.words.size() == 3 && node.words[0] == "import")
            imports.push_back(node.words[2]);
    }
    return imports;
}

void ScriptLibrary::addImport(const std::string& file, const std::string& imported)
{
    mImports[file].push_back(imported);
}

bool ScriptLibrary::has(const std::string& file) const
{
    return mScripts.count(file) > 0;
}

ScriptNeeds ScriptLibrary::needs(const std::vector<std::string>& materials) const
{
    return resolve(materials, false);
}

ScriptNeeds ScriptLibrary::needsOfEverything() const
{
    return resolve({}, true);
}

namespace {

/// The walk from the materials used through everything they name.
class NeedsWalk
{
public:
    template <class Find> explicit NeedsWalk(Find find) : mFind(std::move(find)) {}

    void useMaterial(const std::string& name)
    {
        use(name, [](const std::string& cls) { return cls == "material"; });
    }
    void useProgram(const std::string& name)
    {
        use(name, [](const std::string& cls) { return endsWith(cls, "_program"); });
    }

    void visit(const std::string& script, const ScriptNode& node)
    {
        if (!mVisited.insert(&node).second)
            return;
        needScript(script);
        inherit(node);
        walk(script, node.children);
    }

    void needScript(const std::string& script)
    {
        if (mScriptsSeen.insert(script).second)
            mNeeds.scripts.push_back(script);
    }

    const std::vector<std::string>& scripts() const { return mNeeds.scripts; }

    /// The values set for the variables that name files, once the walk is done; `topLevel` are the "set"
    /// lines outside any object of the scripts needed.
    ScriptNeeds finish(const std::vector<std::pair<std::string, const ScriptNode*>>& topLevel)
    {
        for (const auto& [script, node] : topLevel)
            mSets.push_back({node->words[1], node->words[2], script});
        for (const Set& set : mSets)
            if (mFileVariables.count(set.variable))
                addFile(set.value, set.script);
        return std::move(mNeeds);
    }

private:
    struct Set
    {
        std::string variable, value, script;
    };

    template <class Fits> void use(const std::string& name, Fits fits)
    {
        mFind(name, [&](const std::string& script, const ScriptNode& node) {
            if (fits(classOf(node)))
                visit(script, node);
        });
    }

    /// The objects of the same class that `node` names after its ":".
    void inherit(const ScriptNode& node)
    {
        const std::string& cls = classOf(node);
        for (const std::string& parent : node.parents)
            use(parent, [&cls](const std::string& other) { return other == cls; });
    }

    void walk(const std::string& script, const std::vector<ScriptNode>& nodes)
    {
        for (const ScriptNode& node : nodes) {
            if (node.object) {
                if (endsWith(classOf(node), "_program_ref"))
                    useProgram(nameOf(node));
                inherit(node);
                walk(script, node.children);
            } else {
                property(script, node);
            }
        }
    }

    void property(const std::string& script, const ScriptNode& node)
    {
        const std::vector<std::string>& w = node.words;
        const std::string& key = w[0];
        const auto values = [&w]() { return std::vector<std::string>(w.begin() + 1, w.end()); };
        if (key == "texture" && w.size() >= 2) {
            const bool cube = std::find(w.begin() + 2, w.end(), "cubic") != w.end();
            if (!cube || !isFileName(w[1]))
                addFile(w[1], script);
            else
                for (const std::string& face : cubeFaces(w[1], true))
                    addFile(face, script);
        } else if (key == "anim_texture" && w.size() >= 4) {
            if (isNumber(w[2])) {
                // The short form: a base name and a number of frames.
                if (const std::optional<std::uint32_t> count = frameCount(w[2]); count && *count > 0)
                    addFile(w[1], script, *count);
            } else if (isNumber(w.back())) {
                // The long form: each frame by its name, then the duration.
                for (std::size_t i = 1; i + 1 < w.size(); ++i)
                    addFile(w[i], script);
            }
        } else if (key == "cubic_texture" && (w.size() == 3 || w.size() == 8)) {
            if (w.size() == 8) {
                for (std::size_t i = 1; i < 7; ++i)
                    addFile(w[i], script);
            } else if (isFileName(w[1])) {
                for (const std::string& face : cubeFaces(w[1], w[2] == "combinedUVW"))
                    addFile(face, script);
            }
        } else if (key == "source" && w.size() >= 2) {
            addFile(w[1], script, 0, true);
        } else if ((key == "shadow_caster_material" || key == "shadow_receiver_material") && w.size() >= 2) {
            useMaterial(w[1]);
        } else if (key == "delegate" || key == "attach") {
            for (const std::string& program : values())
                useProgram(program);
        } else if (key == "lighting_stage" && w.size() >= 3 && w[1] == "normal_map") {
            addFile(w[2], script);
        } else if (key == "set" && w.size() == 3) {
            mSets.push_back({w[1], w[2], script});
        }
    }

    void addFile(const std::string& name, const std::string& script, std::uint32_t frames = 0,
                 bool source = false)
    {
        if (name.size() > 1 && name.front() == '$') {
            mFileVariables.insert(name);
            return;
        }
        if (!isFileName(name))
            return;
        if (mFilesSeen.insert(script + '\n' + name + '\n' + std::to_string(frames)).second)
            mNeeds.files.push_back({name, script, frames, source});
    }

    std::function<void(const std::string&, const std::function<void(const std::string&, const ScriptNode&)>&)>
        mFind;
    std::set<const ScriptNode*> mVisited;
    std::set<std::string> mScriptsSeen;
    std::set<std::string> mFilesSeen;
    std::set<std::string> mFileVariables;
    std::vector<Set> mSets;
    ScriptNeeds mNeeds;
};

} // namespace

ScriptNeeds ScriptLibrary::resolve(const std::vector<std::string>& materials, bool everything) const
{
    NeedsWalk walk([this](const std::string& name,
                          const std::function<void(const std::string&, const ScriptNode&)>& each) {
        const auto [begin, end] = mDefinitions->byName.equal_range(name);
        // In the order the scripts were added, and within one in its own order.
        std::vector<Definitions::Definition> found;
        for (auto at = begin; at != end; ++at)
            found.push_back(at->second);
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return a.script != b.script ? *a.script < *b.script : a.node < b.node;
        });
        for (const Definitions::Definition& definition : found)
            each(*definition.script, *definition.node);
    });
    if (everything) {
        for (const auto& [script, nodes] : mScripts)
            for (const ScriptNode& node : nodes)
                if (node.object && classOf(node) == "material")
                    walk.visit(script, node);
    } else {
        for (const std::string& material : materials)
            walk.useMaterial(material);
    }

    // The scripts needed import others, which are needed as well; their "set" lines outside any object
    // hold for what they define.
    for (std::size_t i = 0; i < walk.scripts().size(); ++i) {
        const auto imports = mImports.find(walk.scripts()[i]);
        if (imports != mImports.end())
            for (const std::string& imported : imports->second)
                walk.needScript(imported);
    }
    std::vector<std::pair<std::string, const ScriptNode*>> topLevel;
    for (const std::string& script : walk.scripts()) {
        const auto nodes = mScripts.find(script);
        if (nodes == mScripts.end())
            continue;
        for (const ScriptNode& node : nodes->second)
            if (!node.object && node.words.size() == 3 && node.words[0] == "set")
                topLevel.emplace_back(script, &node);
    }
    return walk.finish(topLevel);
}

} // namespace qem
