# One place for the warning flags every target of ours uses.
add_library(qem_warnings INTERFACE)
target_compile_options(qem_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  # Ogre 1.12 headers trigger these in user code; they are not ours to fix.
  -Wno-deprecated-copy $<$<CXX_COMPILER_ID:GNU>:-Wno-class-memaccess>)
