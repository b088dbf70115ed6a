#pragma once

// A shell command line run to its end, for the tests of scripts and of programs run as a whole.

#include <string>

namespace qem::test {

struct CommandOutcome
{
    int status = -1;    ///< the exit status; -1 when the command did not start or did not exit
    std::string output; ///< standard output and error
};

/// Runs `line` with /bin/sh, its standard error joined to its standard output.
CommandOutcome runShell(const std::string& line);

} // namespace qem::test
