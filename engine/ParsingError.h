#pragma once

// The text the engine throws when one of its XML elements cannot be read or holds values it refuses, nested
// as the elements are: "Error in parsing the problem 'p': Error in parsing the constraint 'c': ...".

#include <string>

namespace scopelet {

/// "Error in parsing the <element> '<id>': <reason>".
inline std::string parsingError(const std::string& element, const std::string& id, const std::string& reason)
{
    return "Error in parsing the " + element + " '" + id + "': " + reason;
}

/// "Error in parsing the <element>: <reason>", for an element whose id could not be read.
inline std::string parsingError(const std::string& element, const std::string& reason)
{
    return "Error in parsing the " + element + ": " + reason;
}

} // namespace scopelet
