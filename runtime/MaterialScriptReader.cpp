#include "MaterialScriptReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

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

} // namespace

/// An object's name; empty when it has none.
std::string nameOf(const ScriptNode& node)
{
    const std::size_t at = !node.words.empty() && node.words[0] == "abstract" ? 2 : 1;
    return at < node.words.size() ? node.words[at] : std::string();
}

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

void collectImports(const std::vector<ScriptNode>& nodes, std::vector<ScriptImport>& imports)
{
    for (const ScriptNode& node : nodes) {
        if (!node.object && node.words.size() == 3 && node.words[0] == "import")
            imports.push_back({node.words[2], node.line, node.words[1]});
        collectImports(node.children, imports);
    }
}

std::vector<ScriptImport> scriptImports(std::string_view text)
{
    std::vector<ScriptImport> imports;
    collectImports(parseScript(text), imports);
    return imports;
}

} // namespace qem
