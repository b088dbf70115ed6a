#pragma once

// XML elements from and to text, for the tests of every reader and writer (TinyXML, which the executables
// that include this link through the module they test).

#include <tinyxml.h>

#include <memory>
#include <string>

namespace qem::test {

/// The root element of the XML text `xml` (UTF-8), or none when it holds none.
inline std::unique_ptr<TiXmlElement> parseElement(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (!document.RootElement())
        return nullptr;
    return std::unique_ptr<TiXmlElement>(static_cast<TiXmlElement*>(document.RootElement()->Clone()));
}

/// The element on one line, attributes in the order written.
inline std::string xmlText(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element.Accept(&printer);
    return printer.Str();
}

} // namespace qem::test
