/*
 * Runs the line in a subshell through popen, with "2>&1" after the parentheses so that every part
 * of the line writes its errors into the same pipe. It reads to end of file, then takes the exit
 * status from pclose.
 */
#include "ShellCommand.h"

#include <sys/wait.h>

#include <cstdio>

namespace qem::test {

CommandOutcome runShell(const std::string& line)
{
    CommandOutcome outcome;
    FILE* pipe = ::popen(("(" + line + ") 2>&1").c_str(), "r");
    if (!pipe) {
        outcome.output = "the command did not start";
        return outcome;
    }
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.output.append(buffer, read);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

} // namespace qem::test
