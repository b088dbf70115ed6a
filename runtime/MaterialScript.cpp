#include "MaterialScript.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <locale.h>
#include <optional>
#include <set>
#include <unordered_map>

namespace qem {
namespace {

struct Token
{
    enum Kind
    {
        Word,
        Quote,
        Variable,
        Newline,
        Open,
        Close,
        Colon,
    };
    Kind kind;
    std::string text; ///< a word, a quote without its quotes, a variable with its "$"
    std::size_t line; ///< from 1, as the renderer counts lines
};

/// A blank between words of a script as the renderer's reader counts one: a line feed is a word of its own.
bool isScriptBlank(char c)
{
    return c == ' ' || c == '\r' || c == '\t';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

/// A byte no name of a script holds: the control characters (a tab or a line end inside quotes among them).
bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

/// The renderer's script lexer, state for state: what it makes of a text is what it reads in the file. It
/// notes the first control character it puts into a word, a quote or a variable.
class Lexer
{
public:
    explicit Lexer(std::string_view text) { run(text); }

    std::vector<Token> tokens;
    /// The line of the first name that holds a control character; 0 when none does.
    std::size_t controlLine = 0;

private:
    enum State
    {
        Ready,
        Comment,
        MultiComment,
        InWord,
        InQuote,
        InVariable,
        PossibleComment,
    };

    void add(const std::string& lexeme)
    {
        if (lexeme.size() == 1 && isLineEnd(lexeme[0])) {
            if (tokens.empty() || tokens.back().kind != Token::Newline)
                tokens.push_back({Token::Newline, {}, mLine});
        } else if (lexeme == "{") {
            tokens.push_back({Token::Open, {}, mLine});
        } else if (lexeme == "}") {
            tokens.push_back({Token::Close, {}, mLine});
        } else if (lexeme == ":") {
            tokens.push_back({Token::Colon, {}, mLine});
        } else if (lexeme.size() >= 2 && lexeme.front() == '"' && lexeme.back() == '"') {
            tokens.push_back({Token::Quote, lexeme.substr(1, lexeme.size() - 2), mLine});
        } else if (lexeme.size() > 1 && lexeme.front() == '$') {
            tokens.push_back({Token::Variable, lexeme, mLine});
        } else if (!lexeme.empty()) {
            tokens.push_back({Token::Word, lexeme, mLine});
        }
    }

    /// Puts `c` into the name being read.
    void extend(std::string& lexeme, char c)
    {
        if (isControl(c) && controlLine == 0)
            controlLine = mLine;
        lexeme += c;
    }

    void run(std::string_view text)
    {
        std::string lexeme;
        State state = Ready;
        char c = 0, last = 0;
        unsigned braces = 0;
        for (const char next : text) {
            last = c;
            c = next;
            if (state == Ready || state == InWord || state == InVariable) {
                if (c == '{') {
                    ++braces;
                } else if (c == '}') {
                    if (braces == 0)
                        return; // the renderer reads no further than an unmatched "}"
                    --braces;
                }
            }
            step(state, lexeme, c, last);
            // Line ends are counted apart from the tokens: "\r\n" is one, a lone "\r" or "\n" one each.
            if (c == '\r' || (c == '\n' && last != '\r'))
                ++mLine;
        }
        if (state == InWord || state == InVariable)
            add(lexeme);
    }

    void step(State& state, std::string& lexeme, char c, char last)
    {
        switch (state) {
        case Ready:
            if (c == '"') {
                lexeme = c;
                state = InQuote;
            } else if (c == '$') {
                lexeme = c;
                state = InVariable;
            } else if (isLineEnd(c)) {
                add(std::string(1, c));
            } else if (!isScriptBlank(c)) {
                lexeme.clear();
                extend(lexeme, c);
                state = c == '/' ? PossibleComment : InWord;
            }
            break;
        case Comment:
            if (isLineEnd(c)) {
                add(std::string(1, c));
                state = Ready;
            }
            break;
        case MultiComment:
            if (c == '/' && last == '*')
                state = Ready;
            break;
        case PossibleComment:
            if (c == '/' && last == '/') {
                lexeme.clear();
                state = Comment;
                break;
            }
            if (c == '*' && last == '/') {
                lexeme.clear();
                state = MultiComment;
                break;
            }
            state = InWord;
            [[fallthrough]];
        case InWord:
        case InVariable:
            if (isLineEnd(c)) {
                add(lexeme);
                add(std::string(1, c));
                state = Ready;
            } else if (isScriptBlank(c)) {
                add(lexeme);
                state = Ready;
            } else if (c == '{' || c == '}' || c == ':') {
                add(lexeme);
                add(std::string(1, c));
                state = Ready;
            } else {
                extend(lexeme, c);
            }
            break;
        case InQuote:
            if (c == '\\')
                break; // what follows it decides
            if (c == '"' && last == '\\') {
                lexeme += c;
            } else if (c == '"') {
                lexeme += c;
                add(lexeme);
                state = Ready;
            } else if (last == '\\') {
                lexeme += '\\';
                extend(lexeme, c);
            } else {
                extend(lexeme, c);
            }
            break;
        }
    }

    std::size_t mLine = 1;
};

bool isName(const Token& token)
{
    return token.kind == Token::Word || token.kind == Token::Quote;
}

/// Whether the value of a "set" line names a variable, as the renderer reads the value when it puts it in
/// place of the variable.
bool namesVariable(const std::string& value)
{
    const Lexer lexer(value);
    return std::any_of(lexer.tokens.begin(), lexer.tokens.end(),
                       [](const Token& token) { return token.kind == Token::Variable; });
}

/// The renderer's script parser: a word starts a property, which "{" (after it, or on a later line) makes an
/// object; a property ends at its line's end, or at a "}", which also closes its object. The first fault
/// (ScriptFault) it meets goes to `fault`, when given; the parse ends there.
std::vector<ScriptNode> parseTokens(const std::vector<Token>& tokens, std::optional<ScriptFault>* fault)
{
    std::vector<ScriptNode> top;
    std::vector<ScriptNode*> open;     // the objects whose "{" is not closed yet, outermost first
    std::vector<std::size_t> openedOn; // the line of each one's "{"
    ScriptNode* current = nullptr;     // the property or object header being read
    const auto container = [&]() -> std::vector<ScriptNode>& {
        return open.empty() ? top : open.back()->children;
    };
    const auto skipLineEnds = [&](std::size_t i) {
        while (i < tokens.size() && tokens[i].kind == Token::Newline)
            ++i;
        return i;
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (!current) {
            if (token.kind == Token::Close && !open.empty()) {
                open.pop_back();
                openedOn.pop_back();
            } else if (token.kind == Token::Word && token.text == "import") {
                // import <what> from <script>
                ScriptNode node;
                node.line = token.line;
                node.words.push_back(token.text);
                if (i + 1 >= tokens.size() || !isName(tokens[i + 1]))
                    return top; // the renderer refuses the whole script
                node.words.push_back(tokens[++i].text);
                i += 2;
                if (i >= tokens.size() || !isName(tokens[i]))
                    return top;
                node.words.push_back(tokens[i].text);
                container().push_back(std::move(node));
            } else if (token.kind == Token::Word && token.text == "set") {
                ScriptNode node;
                node.line = token.line;
                node.words.push_back(token.text);
                if (i + 2 >= tokens.size() || tokens[i + 1].kind != Token::Variable || !isName(tokens[i + 2]))
                    return top;
                node.words.push_back(tokens[i + 1].text);
                node.words.push_back(tokens[i + 2].text);
                if (fault && namesVariable(node.words[2])) {
                    *fault = ScriptFault{ScriptFault::VariableInValue, token.line};
                    return top;
                }
                i += 2;
                container().push_back(std::move(node));
            } else if (token.kind == Token::Word) {
                container().push_back(ScriptNode{{token.text}, {}, {}, false, token.line});
                current = &container().back();
            }
            continue;
        }
        switch (token.kind) {
        case Token::Newline: {
            const std::size_t next = skipLineEnds(i);
            if (next >= tokens.size() || tokens[next].kind != Token::Open)
                current = nullptr;
            break;
        }
        case Token::Colon: {
            std::size_t j = skipLineEnds(i + 1);
            if (j >= tokens.size() || !isName(tokens[j]))
                return top;
            for (; j < tokens.size() && isName(tokens[j]); ++j)
                current->parents.push_back(tokens[j].text);
            i = j - 1;
            break;
        }
        case Token::Open:
            if (open.size() >= kDeepestScript) {
                if (fault)
                    *fault = ScriptFault{ScriptFault::TooDeep, token.line};
                return top;
            }
            // The compiler takes a particle system's emitter or affector for one wherever it stands, and
            // reaches for the system around it.
            if (fault && open.empty() &&
                (current->words[0] == "emitter" || current->words[0] == "affector")) {
                *fault = ScriptFault{ScriptFault::OutsideItsObject, current->line};
                return top;
            }
            current->object = true;
            open.push_back(current);
            openedOn.push_back(token.line);
            current = nullptr;
            i = skipLineEnds(i + 1) - 1;
            break;
        case Token::Close:
            current = nullptr;
            if (!open.empty()) {
                open.pop_back();
                openedOn.pop_back();
            }
            break;
        case Token::Word:
        case Token::Quote:
        case Token::Variable:
            current->words.push_back(token.text);
            break;
        }
    }
    if (fault && !open.empty())
        *fault = ScriptFault{ScriptFault::Unclosed, openedOn.front()};
    return top;
}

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

/// An object's name; empty when it has none.
std::string nameOf(const ScriptNode& node)
{
    const std::size_t at = !node.words.empty() && node.words[0] == "abstract" ? 2 : 1;
    return at < node.words.size() ? node.words[at] : std::string();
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

std::vector<ScriptNode> parseScript(std::string_view text)
{
    return parseTokens(Lexer(text).tokens, nullptr);
}

std::optional<ScriptFault> scriptFault(std::string_view text)
{
    const Lexer lexer(text);
    std::optional<ScriptFault> fault;
    parseTokens(lexer.tokens, &fault);
    // The first in the text: a control character stops no parse, so one after the parse's fault counts not.
    if (lexer.controlLine > 0 && (!fault || lexer.controlLine <= fault->line))
        fault = ScriptFault{ScriptFault::ControlCharacter, lexer.controlLine};
    return fault;
}

namespace {

/// The imports among `nodes` and in what they hold, wherever they stand, in order.
void collectImports(const std::vector<ScriptNode>& nodes, std::vector<ScriptImport>& imports)
{
    for (const ScriptNode& node : nodes) {
        if (!node.object && node.words.size() == 3 && node.words[0] == "import")
            imports.push_back({node.words[2], node.line});
        collectImports(node.children, imports);
    }
}

} // namespace

std::vector<ScriptImport> scriptImports(std::string_view text)
{
    std::vector<ScriptImport> imports;
    collectImports(parseScript(text), imports);
    return imports;
}

/// What a walk keeps of a script an import found.
struct ScriptImportWalk::Script
{
    ImportedScript::Kind kind = ImportedScript::Missing;
    std::optional<ScriptFault> fault;
    std::vector<ScriptImport> imports; ///< wherever they stand, in order
    bool definesSomething = false;     ///< it holds more than imports: the compiler keeps it once read
};

namespace {

/// The imports of a script, and whether it holds anything else at its top. The compiler follows the imports
/// at the top; those inside an object are followed too, lest one it follows after all be missed.
void readImports(std::string_view text, std::vector<ScriptImport>& imports, bool& definesSomething)
{
    const std::vector<ScriptNode> nodes = parseScript(text);
    collectImports(nodes, imports);
    definesSomething = std::any_of(nodes.begin(), nodes.end(), [](const ScriptNode& node) {
        return node.object || node.words.size() != 3 || node.words[0] != "import";
    });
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
                readImports(found.text, script->imports, script->definesSomething);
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
    readImports(text, first.imports, first.definesSomething);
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
        if (kept.count(import.name))
            continue;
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
