#include "MaterialScriptGate.h"

#include <set>

namespace qem {

/// What a walk keeps of a script an import found.
struct ScriptImportWalk::Script
{
    ImportedScript::Kind kind = ImportedScript::Missing;
    std::optional<ScriptFault> fault;
    std::vector<ScriptImport> imports; ///< wherever they stand, in order
    bool definesSomething = false;     ///< it holds more than imports: the compiler keeps it once read
    std::set<std::string> objects;     ///< the names of the objects at its top, which an import may name
};

namespace {

/// The imports of a script, whether it holds anything else at its top, and the names of the objects there.
/// The compiler follows the imports at the top; those inside an object are followed too, lest one it follows
/// after all be missed.
void readImports(std::string_view text, std::vector<ScriptImport>& imports, bool& definesSomething,
                 std::set<std::string>& objects)
{
    const std::vector<ScriptNode> nodes = parseScript(text);
    collectImports(nodes, imports);
    for (const ScriptNode& node : nodes) {
        if (node.object || node.words.size() != 3 || node.words[0] != "import")
            definesSomething = true;
        if (node.object)
            objects.insert(nameOf(node));
    }
}

} // namespace

ScriptImportWalk::ScriptImportWalk(Opener open) : mOpen(std::move(open))
{
}

ScriptImportWalk::~ScriptImportWalk() = default;

const ScriptImportWalk::Script& ScriptImportWalk::read(const std::string& name)
{
    std::unique_ptr<Script>& script = mRead[name];
    if (!script) {
        script = std::make_unique<Script>();
        const ImportedScript found = mOpen(name);
        script->kind = found.kind;
        if (found.kind == ImportedScript::Found) {
            script->fault = scriptFault(found.text);
            if (!script->fault)
                readImports(found.text, script->imports, script->definesSomething, script->objects);
        }
    }
    return *script;
}

std::optional<ImportFault> ScriptImportWalk::check(const std::string& name, std::string_view text)
{
    if (const std::optional<ScriptFault> fault = scriptFault(text))
        return ImportFault{ImportFault::Unsafe, name, {}, fault->line, *fault};
    // The compiler's own walk, without its recursion: the scripts whose imports are being followed, the
    // first (the script handed to it) known by no name, the others by the names their importers wrote.
    struct Step
    {
        std::string name;
        const std::vector<ScriptImport>* imports;
        std::size_t next;
        bool definesSomething;
    };
    Script first;
    readImports(text, first.imports, first.definesSomething, first.objects);
    std::vector<Step> steps{{name, &first.imports, 0, false}};
    std::set<std::string> following; // the names of steps after the first
    std::set<std::string> kept;      // read whole, defining something: not read again
    std::size_t reads = 0;
    while (!steps.empty()) {
        Step& step = steps.back();
        if (step.next == step.imports->size()) {
            if (steps.size() > 1) {
                following.erase(step.name);
                if (step.definesSomething)
                    kept.insert(step.name);
            }
            steps.pop_back();
            continue;
        }
        const ScriptImport& import = (*step.imports)[step.next++];
        const auto undefined = [&](const Script& imported) {
            return import.target != "*" && !imported.objects.count(import.target);
        };
        if (kept.count(import.name)) {
            if (undefined(read(import.name)))
                return ImportFault{ImportFault::Undefined, step.name, import.name, import.line, {},
                                   import.target};
            continue;
        }
        if (following.count(import.name))
            return ImportFault{ImportFault::Circular, step.name, import.name, import.line};
        if (++reads > kMostImportReads)
            return ImportFault{ImportFault::Endless, step.name, import.name, import.line};
        const Script& imported = read(import.name);
        if (imported.kind == ImportedScript::Missing)
            continue;
        if (imported.kind == ImportedScript::Unreadable)
            return ImportFault{ImportFault::Unreadable, step.name, import.name, import.line};
        if (imported.fault)
            return ImportFault{ImportFault::Unsafe, import.name, {}, imported.fault->line, *imported.fault};
        if (undefined(imported))
            return ImportFault{ImportFault::Undefined, step.name, import.name, import.line, {},
                               import.target};
        following.insert(import.name);
        steps.push_back({import.name, &imported.imports, 0, imported.definesSomething});
    }
    return std::nullopt;
}

const std::vector<std::string>& scriptFileEndings()
{
    // GPU programs, materials, particle systems, compositors, the shader system's scripts, overlays and
    // font definitions.
    static const std::vector<std::string> endings = {".program", ".material", ".particle", ".compositor",
                                                     ".os",      ".overlay",  ".fontdef"};
    return endings;
}

} // namespace qem
