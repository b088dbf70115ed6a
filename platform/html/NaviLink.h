#pragma once

// Addresses and links of the HTML panel. A page talks to the program only through links of the form
//     javascript:Client.linkSelected('text', "text")
// which are read here as data, the way a browser would decode them, and never run as script. Pages come from
// local files only; network addresses are never fetched.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qem {

/// A call of a function of the page's script object, with its arguments as UTF-8 texts.
struct ScriptCall
{
    std::string object;
    std::string function;
    std::vector<std::string> arguments;

    bool operator==(const ScriptCall& other) const
    {
        return object == other.object && function == other.function && arguments == other.arguments;
    }
};

/// Reads an address "javascript:Object.function(args)" as a browser would: tabs and line breaks are dropped
/// and the rest is %-decoded; each argument must be a string literal in single or double quotes, whose
/// escapes
/// (\', \", \\, \n, \xHH, \uHHHH, \u{...}, octal...) are decoded. Only one such call may stand there, with an
/// optional ";" after it. Anything else (other script, a missing quote or bracket, an argument that is not a
/// string) gives nothing: the panel then does nothing at all.
std::optional<ScriptCall> parseScriptCall(std::string_view address);

/// The address of a link that makes the call: "javascript:Object.function('a','b')", each argument a string
/// literal in single quotes with backslashes, single quotes and control characters escaped, and every "%"
/// written "%25" (the address is %-decoded before the call is read), so that parseScriptCall gives the same
/// call back whatever the texts hold. Written into a page, the address still needs HTML escaping as an
/// attribute value.
std::string scriptCallAddress(const ScriptCall& call);

/// The text with every %HH decoded; a "%" not followed by two hexadecimal digits stays as it is.
std::string percentDecode(std::string_view text);

/// The scheme of an absolute address in lower case ("file", "http", "javascript"), or empty for a relative
/// one.
std::string addressScheme(std::string_view address);

/// The address as the author typed it, with "http://" put in front when it names no scheme of its own: an
/// empty text, a host name, or "host:port" (a name, ":" and digits, alone or before "/", "?" or "#") gets the
/// prefix; "https://...", "file:///...", "mailto:..." and any other "<scheme>:" stay as they are. A scheme is
/// a letter followed by letters, digits, "+", "-" or ".", then ":", in any letter case. The description
/// editor's address links and the browser panel both complete addresses with it.
std::string completeAddress(std::string_view address);

/// What a "data:" address holds.
struct DataContent
{
    std::string mediaType; ///< in lower case, without parameters; "text/plain" when the address names none
    std::string bytes;     ///< base64- or %-decoded
};

/// Reads a "data:[<media type>][;base64],<data>" address; nothing for any other address, one without its
/// ",", or base64 that does not decode (blanks inside it are allowed, as browsers allow them).
std::optional<DataContent> decodeDataAddress(std::string_view address);

/// The local path of a "file:" address (decoded, with "\" read as "/", without query or fragment), or of an
/// absolute path given as it is; empty for anything else, and for a file on another host.
std::string filePathOf(std::string_view address);

/// The "file://" address of an absolute local path, with the characters that would change its meaning
/// (%, #, ?, blanks and control characters) %-encoded.
std::string fileAddressOf(const std::string& path);

/// The address without its "#fragment", and the decoded fragment.
std::pair<std::string, std::string> splitFragment(std::string_view address);

/// What a click on a link does.
struct LinkTarget
{
    enum Kind
    {
        Ignored,  ///< nothing: a bad script, an unknown scheme, a relative link on a page with no address
        Call,     ///< a call of the page's script object: `call`
        Page,     ///< a page shown in the panel: `address`, a "file://" or "about:blank" address
        Fragment, ///< a place on the page itself: `address` is the (decoded) name after the "#"
        Network,  ///< a network address, never fetched: `address` goes to the program
    };
    Kind kind = Ignored;
    std::string address;
    ScriptCall call;
};

/// Resolves a link's href against the address of the page it is on (empty for a page given as text).
LinkTarget resolveLink(std::string_view href, std::string_view pageAddress);

} // namespace qem
