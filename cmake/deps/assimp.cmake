# Assimp 5: reads COLLADA documents for our COLLADA import layer.
find_package(assimp REQUIRED)
add_library(qem_assimp INTERFACE)
target_link_libraries(qem_assimp INTERFACE assimp::assimp)
