#pragma once

// How many times a benchmark's files are opened for reading, whoever opens them (the program's readers, the
// renderer, the COLLADA reader, the standard library's streams and copies): the C library's open calls are
// counted on their way in. Link FileReads.cpp into the benchmark, with its symbols exported (-rdynamic), so
// that the libraries' calls reach it.

#include <map>
#include <string>

namespace qem::bench {

/// Counts from now on the opens for reading of files whose path ends with `ending` (".dae"), by path;
/// forgets what was counted before.
void countReadsOf(const std::string& ending);

/// The opens for reading counted since countReadsOf, by path.
std::map<std::string, int> fileReads();

} // namespace qem::bench
