#include "XmlRead.h"

#include <fstream>
#include <iterator>

namespace scopelet {

std::string xmlParseBuffer(std::string_view text)
{
    std::string buffer;
    buffer.reserve(text.size() + kXmlPadding);
    // As TinyXML's own file reading does: CR LF and a lone CR both end a line as LF.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            buffer.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            buffer.push_back(text[i]);
        }
    }
    buffer.append(kXmlPadding, '\0');
    return buffer;
}

bool parseXmlText(TiXmlDocument& document, std::string_view text, TiXmlEncoding encoding)
{
    document.Clear();
    document.ClearError();
    // A NUL inside the text ends it for the parser, as it would for any C string.
    const std::string buffer = xmlParseBuffer(text);
    document.Parse(buffer.c_str(), nullptr, encoding);
    return !document.Error();
}

bool readXmlFile(TiXmlDocument& document, const std::string& path, TiXmlEncoding encoding)
{
    document.Clear();
    document.ClearError();
    document.SetValue(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    return parseXmlText(document, text, encoding);
}

std::string xmlReadError(const TiXmlDocument& document)
{
    std::string why = document.ErrorDesc();
    if (document.ErrorId() != TiXmlBase::TIXML_ERROR_OPENING_FILE && document.ErrorRow() > 0)
        why += " (line " + std::to_string(document.ErrorRow()) + ")";
    return why;
}

} // namespace scopelet
