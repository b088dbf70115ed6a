/*
 * Turns a failed model load into a sentence for the author. modelFileFault reads the whole file
 * and, by its model type, checks its first and last bytes or its XML to say what is wrong:
 * missing, empty, cut short, of another kind or damaged. modelFailure prefers that sentence and
 * uses the loader's own message, trimmed by detail, only when the bytes show no fault. The script
 * functions build clauses that begin with "its script" from ScriptFault and ImportFault values.
 * Each name in them goes through shownName first, so bytes that are not UTF-8 still show.
 */
#include "ModelFault.h"

#include "NaviText.h"
#include "NumberFormat.h"
#include "SceneHelpers.h"
#include "XmlRead.h"

#include <tinyxml.h>
#include <wx/intl.h>
#include <wx/string.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qem {
namespace {

namespace fs = std::filesystem;

using scopelet::isBlank;

/// The name of the first element a text of XML opens ("COLLADA" for "<?xml ...?><COLLADA ..."); empty when
/// it opens none.
std::string firstElementName(const std::string& text, std::size_t& at)
{
    // Tags opening with "<?", "<!" or "</" are skipped. For "<?xml ...?><COLLADA x=...>", the
    // search passes the '<' at 0 and takes the name after the next '<'. The name ends at a blank,
    // '>' or '/', so "<scene/>" gives "scene".
    for (at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        // A '<' as the text's last byte opens no element.
        if (at + 1 >= text.size())
            return {};
        const char next = text[at + 1];
        if (next == '?' || next == '!' || next == '/')
            continue;
        std::size_t end = at + 1;
        while (end < text.size() && !isBlank(text[end]) && text[end] != '>' && text[end] != '/')
            ++end;
        return text.substr(at + 1, end - at - 1);
    }
    return {};
}

ModelFault xmlFault(const std::string& text, const std::string& root, ModelFault notOfItsKind)
{
    std::size_t first = 0;
    // A leading UTF-8 byte order mark and any blanks are skipped. A text holding only these counts
    // as Empty, not as of another kind.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        first = 3;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    if (first >= text.size())
        return ModelFault::Empty;
    if (text[first] != '<')
        return notOfItsKind;
    std::size_t opened = 0;
    const std::string name = firstElementName(text, opened);
    if (name.empty())
        return notOfItsKind;
    // An empty root accepts any first element, as the OSM case needs.
    if (!root.empty() && name != root)
        return notOfItsKind;
    TiXmlDocument document;
    // Only a text that fails to parse is judged further, as Truncated or Damaged.
    if (scopelet::parseXmlText(document, text))
        return ModelFault::None;
    // A document whose first element is never closed was cut short.
    const std::size_t rest = text.find('>', opened);
    // A first element closed at once, as in "<scene/>", is never cut short. Otherwise
    // "<scene><nodes>" with no "</scene" after it is Truncated. A text that has its closing tag
    // yet still fails to parse is Damaged.
    const bool closedAtOnce = rest != std::string::npos && rest > 0 && text[rest - 1] == '/';
    if (!closedAtOnce && text.find("</" + name, opened) == std::string::npos)
        return ModelFault::Truncated;
    return ModelFault::Damaged;
}

ModelFault zipFault(const std::string& bytes)
{
    // A file not starting with a zip's local header signature is of another kind, whatever its
    // extension.
    if (bytes.compare(0, 4, "PK\x03\x04") != 0)
        return ModelFault::NotZippedCollada;
    // The directory that ends every zip archive, within its last 64 kB and its own 22 bytes.
    const std::size_t from = bytes.size() > 65557 ? bytes.size() - 65557 : 0;
    if (bytes.find("PK\x05\x06", from) == std::string::npos)
        return ModelFault::Truncated;
    return ModelFault::None;
}

ModelFault pictureFault(const std::string& bytes)
{
    static const std::string kPng("\x89PNG\r\n\x1A\n", 8);
    // Only the last 32 bytes are searched for the end mark; a shorter file is searched whole.
    const std::size_t tail = bytes.size() > 32 ? bytes.size() - 32 : 0;
    if (bytes.compare(0, kPng.size(), kPng) == 0)
        return bytes.find("IEND", tail) == std::string::npos ? ModelFault::Truncated : ModelFault::None;
    // A JPEG is recognised by its first three bytes and must end with its end-of-image mark.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF") == 0)
        return bytes.find("\xFF\xD9", tail) == std::string::npos ? ModelFault::Truncated : ModelFault::None;
    return ModelFault::NotPicture;
}

/// A name read from a script or a folder, as the author is shown it: bytes that are no UTF-8 (a script may
/// hold any) as replacement characters, rather than an empty text.
wxString shownName(const std::string& name)
{
    return wxString::FromUTF8(sanitizeUtf8(name));
}

// Each sentence holds one "%s" for the file's shown name. None, and any kind not listed, falls to
// the general sentence.
wxString sentence(ModelFault fault)
{
    switch (fault) {
    case ModelFault::Missing:
        return _("The file \"%s\" is not there.");
    case ModelFault::Empty:
        return _("The file \"%s\" is empty.");
    case ModelFault::Truncated:
        return _("The file \"%s\" is cut short.");
    case ModelFault::NotCollada:
        return _("The file \"%s\" is not a COLLADA document.");
    case ModelFault::NotZippedCollada:
        return _("The file \"%s\" is not a zipped COLLADA document.");
    case ModelFault::NotScene:
        return _("The file \"%s\" is not a scene file.");
    case ModelFault::NotPicture:
        return _("The file \"%s\" is not a picture.");
    case ModelFault::Damaged:
        return _("The file \"%s\" is damaged.");
    case ModelFault::None:
        break;
    }
    return _("The file \"%s\" could not be loaded.");
}

/// The loader's text as the end of a sentence that has named the file already: what follows a leading
/// "... '<the file>': " (the loaders' own way of naming it) alone, the path it may hold elsewhere shortened
/// to the file's name, a capital that only starts the text lowered, without blanks or full stops at its end.
std::string detail(std::string why, const std::string& path)
{
    // Example: why "Error in 'C:/m/a.dae': Bad element." with path "C:/m/a.dae" loses everything
    // up to the lead, giving "Bad element.". Its full stop is then dropped and its capital
    // lowered, giving "bad element". The full path is tried as the lead before the bare name.
    const std::string name = fs::u8path(path).filename().u8string();
    for (const std::string& named : {path, name}) {
        if (named.empty())
            continue;
        const std::string lead = "'" + named + "': ";
        if (const std::size_t at = why.find(lead); at != std::string::npos) {
            why.erase(0, at + lead.size());
            break;
        }
    }
    // Later mentions of the full path become the file name. The search resumes past the inserted
    // name so it is not matched again.
    if (!path.empty() && path != name)
        for (std::size_t at = why.find(path); at != std::string::npos; at = why.find(path, at + name.size()))
            why.replace(at, path.size(), name);
    while (!why.empty() && (why.back() == '.' || isBlank(why.back())))
        why.pop_back();
    // A capital followed by another capital, as in "XML", is kept.
    if (why.size() > 1 && std::isupper(static_cast<unsigned char>(why[0])) &&
        std::islower(static_cast<unsigned char>(why[1])))
        why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    return why;
}

} // namespace

ModelFault modelFileFault(const std::string& path)
{
    std::error_code error;
    // An error while checking also counts as Missing, since exists returns false then.
    if (!fs::exists(fs::u8path(path), error))
        return ModelFault::Missing;
    std::ifstream in(fs::u8path(path), std::ios::binary);
    // A file that cannot be opened, or a folder, gets no fault of its own, leaving the loader's
    // message to explain it.
    if (!in || !fs::is_regular_file(fs::u8path(path), error))
        return ModelFault::None;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty())
        return ModelFault::Empty;
    // The extension is lowered so that ".ZAE" is read as zipped too.
    std::string extension = fs::u8path(path).extension().u8string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    switch (modelTypeOf(path)) {
    case ModelCollada:
        return extension == ".zae" ? zipFault(bytes) : xmlFault(bytes, "COLLADA", ModelFault::NotCollada);
    case ModelDotScene:
        return xmlFault(bytes, "scene", ModelFault::NotScene);
    case ModelOsm:
        return xmlFault(bytes, {}, ModelFault::NotScene);
    case ModelPicture:
        return pictureFault(bytes);
    // Model types with no check here never report a fault from their bytes.
    default:
        return ModelFault::None;
    }
}

// The clause ends a sentence that named the model already. Its line number is the script's own,
// counted from 1. A kind outside the enumeration gives an empty text.
std::string unsafeScriptText(const std::string& script, const ScriptFault& fault)
{
    const wxString name = shownName(script);
    const auto line = static_cast<unsigned long>(fault.line);
    switch (fault.kind) {
    case ScriptFault::TooDeep:
        return wxString::Format(_("its script \"%s\" nests objects more than %lu levels deep on line %lu"),
                                name, static_cast<unsigned long>(kDeepestScript), line)
            .utf8_string();
    case ScriptFault::ControlCharacter:
        return wxString::Format(_("its script \"%s\" holds a control character in a name on line %lu"), name,
                                line)
            .utf8_string();
    case ScriptFault::VariableInValue:
        return wxString::Format(_("its script \"%s\" sets a variable to another variable on line %lu"), name,
                                line)
            .utf8_string();
    case ScriptFault::OutsideItsObject:
        return wxString::Format(
                   _("its script \"%s\" places a particle system's part outside any object on line "
                     "%lu"),
                   name, line)
            .utf8_string();
    case ScriptFault::Unclosed:
        return wxString::Format(_("its script \"%s\" does not close the object it opens on line %lu"), name,
                                line)
            .utf8_string();
    }
    return {};
}

std::string unreadableScriptText(const std::string& script)
{
    return wxString::Format(_("its script \"%s\" cannot be read"), shownName(script)).utf8_string();
}

std::string unreadableImportText(const std::string& script, const std::string& imported, std::size_t line)
{
    return wxString::Format(_("its script \"%s\" imports \"%s\", which cannot be read, on line %lu"),
                            shownName(script), shownName(imported), static_cast<unsigned long>(line))
        .utf8_string();
}

std::string importFaultText(const ImportFault& fault)
{
    const wxString script = shownName(fault.script);
    const wxString imported = shownName(fault.imported);
    const auto line = static_cast<unsigned long>(fault.line);
    switch (fault.kind) {
    case ImportFault::Unsafe:
        // An unsafe import is reported by the imported script's own fault, under the name in
        // fault.script.
        return unsafeScriptText(fault.script, fault.fault);
    case ImportFault::Unreadable:
        return unreadableImportText(fault.script, fault.imported, fault.line);
    case ImportFault::Circular:
        // A script importing itself gets a shorter clause than a longer cycle does.
        if (fault.script == fault.imported)
            return wxString::Format(_("its script \"%s\" imports itself on line %lu"), script, line)
                .utf8_string();
        return wxString::Format(_("its script \"%s\" imports \"%s\" on line %lu, which leads back to \"%s\""),
                                script, imported, line, script)
            .utf8_string();
    case ImportFault::Undefined:
        return wxString::Format(
                   _("its script \"%s\" imports \"%s\" from \"%s\" on line %lu, which \"%s\" does "
                     "not define"),
                   script, shownName(fault.target), imported, line, imported)
            .utf8_string();
    case ImportFault::Endless:
        return wxString::Format(_("its scripts import one another so often that the renderer would read more "
                                  "than %lu of them (\"%s\" imports \"%s\" on line %lu)"),
                                static_cast<unsigned long>(kMostImportReads), script, imported, line)
            .utf8_string();
    }
    return {};
}

std::string modelFailure(const std::string& path, const std::string& shown, const std::string& why)
{
    const ModelFault fault = modelFileFault(path);
    const std::string loaderSaid = detail(why, path);
    // A fault found in the file's bytes wins over anything the loader said. Without one, the
    // loader's trimmed text ends the sentence. When that text is empty too, the general sentence
    // for None is used.
    if (fault == ModelFault::None && !loaderSaid.empty())
        return wxString::Format(_("The file \"%s\" could not be loaded: %s."), wxString::FromUTF8(shown),
                                wxString::FromUTF8(loaderSaid))
            .utf8_string();
    return wxString::Format(sentence(fault), wxString::FromUTF8(shown)).utf8_string();
}

} // namespace qem
