# TinyXML 2.6; Debian's tinyxml.h defines TIXML_USE_STL itself.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
add_library(qem_tinyxml INTERFACE)
target_link_libraries(qem_tinyxml INTERFACE PkgConfig::TINYXML)
