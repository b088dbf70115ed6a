# Bullet, single precision, collision part only. CMake's own FindBullet (module mode) gives absolute paths;
# Debian's BulletConfig.cmake gives a relative include dir, so config mode is not used.
find_package(Bullet REQUIRED MODULE)
add_library(qem_bullet INTERFACE)
target_include_directories(qem_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(qem_bullet INTERFACE ${BULLET_LIBRARIES})
