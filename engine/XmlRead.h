#pragma once

// The one way XML is read, by the library and by the program alike. TinyXML trusts its input to end in
// whole UTF-8 sequences: a lead byte close before the terminating NUL makes it step over the NUL and read on
// past the end of the text. Every read therefore goes through here, never through TiXmlDocument::LoadFile or
// Parse on raw input: the text is copied into a buffer of our own with a run of NULs after it, so that any
// such step lands on a NUL inside the buffer, and the parser stops there.

#include "ScopeletExport.h"

#include <tinyxml.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace scopelet {

/// Reads the file at `path` into `document` (whose earlier content goes) and parses it, as
/// TiXmlDocument::LoadFile would: line ends become "\n", the document's value becomes the path, and the
/// encoding is detected from a byte-order mark or the declaration unless one is given. False when the file
/// cannot be opened (the document's ErrorId is then TIXML_ERROR_OPENING_FILE) or does not parse;
/// xmlReadError then says why.
SCOPELET_EXPORT bool readXmlFile(TiXmlDocument& document, const std::string& path,
                                 TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

/// The same for XML text held in memory. The text need not end in a NUL and may end anywhere, inside a
/// UTF-8 sequence too.
SCOPELET_EXPORT bool parseXmlText(TiXmlDocument& document, std::string_view text,
                                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

/// Why the last read of `document` failed: TinyXML's description, with " (line n)" when it knows the line.
SCOPELET_EXPORT std::string xmlReadError(const TiXmlDocument& document);

/// NULs that follow the text in the parser's buffer: more than the longest step TinyXML takes from a byte
/// before the end (a four-byte lead) plus the bytes it looks ahead of one (a byte-order mark's three).
constexpr std::size_t kXmlPadding = 16;

/// The buffer the parser is given for `text`: line ends made "\n" and kXmlPadding NULs after it. Exposed so
/// that the padding can be checked against the parser itself.
SCOPELET_EXPORT std::string xmlParseBuffer(std::string_view text);

} // namespace scopelet
