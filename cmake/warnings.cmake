# One place for the warning flags every target of ours uses.
add_library(qem_warnings INTERFACE)
target_compile_options(qem_warnings INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  # Ogre 1.12 headers trigger these in user code; they are not ours to fix.
  -Wno-deprecated-copy $<$<CXX_COMPILER_ID:GNU>:-Wno-class-memaccess>)
# In a unity batch each source is a file the batch includes, and GCC then takes a test's class that uses a type of
# the source's anonymous namespace (a fixture of its own) for one of a header shared by many files. It is not one,
# so the warning is left out of unity-built targets (a build with CMAKE_UNITY_BUILD=OFF still gives it).
target_compile_options(qem_warnings INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>>:-Wno-subobject-linkage>)
