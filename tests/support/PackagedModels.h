#pragma once

// Models made by other programs, as Debian's assimp-testmodels package installs them (scripts/setup.sh
// installs it for the tests). Tests on them show what our own stand-ins cannot: the sizes, units, up axes
// and origins that real files come with. A model that is not there fails the test that asked for it, so a
// machine without the package cannot pass by skipping them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qem::test {

/// Where the package puts its models.
inline std::filesystem::path packagedModelsDir()
{
    return "/usr/share/assimp/models";
}

/// The path of one packaged model, `relative` to the package's folder ("Collada/duck.dae"); a failure of the
/// running test when it is not there.
inline std::filesystem::path packagedModel(const std::string& relative)
{
    const std::filesystem::path file = packagedModelsDir() / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        ADD_FAILURE() << "The packaged model " << file
                      << " is not there: install assimp-testmodels (bash scripts/setup.sh).";
    return file;
}

} // namespace qem::test
