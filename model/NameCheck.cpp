#include "NameCheck.h"

namespace qem {

bool isValidName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\#") == std::string::npos;
}

} // namespace qem
