# Ogre 1.12 from Debian. Imported targets carry no namespace (OgreMain, OgreOverlay, OgreBites).
find_package(OGRE 1.12 REQUIRED COMPONENTS Overlay Bites)
add_library(qem_ogre INTERFACE)
target_link_libraries(qem_ogre INTERFACE OgreMain)
target_compile_definitions(qem_ogre INTERFACE
  OGRE_PLUGIN_DIR="${OGRE_PLUGIN_DIR}" OGRE_MEDIA_DIR="${OGRE_MEDIA_DIR}")
add_library(qem_ogre_overlay INTERFACE)
target_link_libraries(qem_ogre_overlay INTERFACE qem_ogre OgreOverlay)
add_library(qem_ogre_bites INTERFACE)
target_link_libraries(qem_ogre_bites INTERFACE qem_ogre_overlay OgreBites)
