#pragma once

// The one table of addresses as an author types or links them, and what is loaded for each: "http://" goes in
// front of an address only when it names no scheme of its own. The description editor's links and the
// browser panel complete addresses by the same rule, and their tests share this table.

#include <ostream>
#include <string>

namespace qem::test {

struct AddressCase
{
    const char* name;
    std::string typed;
    std::string completed;
};

inline std::ostream& operator<<(std::ostream& out, const AddressCase& c)
{
    return out << c.name;
}

inline const AddressCase kAddressCases[] = {
    {"HostOnly", "example.org", "http://example.org"},
    {"Http", "http://a", "http://a"},
    {"HttpsInCapitals", "HTTPS://a", "HTTPS://a"},
    {"File", "file:///a.html", "file:///a.html"},
    {"Mail", "mailto:a@b", "mailto:a@b"},
    {"HostAndPortWithPath", "localhost:8080/a", "http://localhost:8080/a"},
    {"AddressAndPort", "127.0.0.1:8000", "http://127.0.0.1:8000"},
    {"Empty", "", "http://"},
    {"NameAndPortAlone", "example.org:8080", "http://example.org:8080"},
    {"PortBeforeQuery", "localhost:8080?q=1", "http://localhost:8080?q=1"},
    {"SchemeWithPlusDotDash", "svn+ssh.x-y://host", "svn+ssh.x-y://host"},
    {"ColonAfterAPath", "example.org/a:b", "http://example.org/a:b"},
    {"SchemeStartingWithADigit", "3d:x", "http://3d:x"},
    {"WordAndText", "news:comp.lang", "news:comp.lang"},
};

} // namespace qem::test
