# OIS 1.3: the player's keyboard and mouse. Debian ships no CMake config, only pkg-config.
find_package(PkgConfig REQUIRED)
pkg_check_modules(OIS REQUIRED IMPORTED_TARGET OIS)
add_library(qem_ois INTERFACE)
target_link_libraries(qem_ois INTERFACE PkgConfig::OIS)
