#pragma once

// LeakSanitizer's look for leaks, from within a test: in the sanitizer configuration with leak detection on
// (scripts/sanitize.sh), memory that nothing points to any more is reported, each block with where it was
// made; elsewhere there is nothing to look with.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEM_TEST_LEAK_CHECK 1
#endif
#endif

#ifdef QEM_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace qem::test {

/// Whether LeakSanitizer finds leaks now (it prints each one, less those its suppressions name); false
/// without LeakSanitizer or with leak detection off.
inline bool leaksFound()
{
#ifdef QEM_TEST_LEAK_CHECK
    return __lsan_do_recoverable_leak_check() != 0;
#else
    return false;
#endif
}

} // namespace qem::test
