# Per-frame cost of walking with collision on generated halls of 20k and 200k triangles (headless).
qem_add_bench(walking SOURCES ${CMAKE_CURRENT_LIST_DIR}/walking.cpp LIBS qem_runtime)
