# The VRML97 and X3D scene writers on an entity of about 250 000 triangles (2 texture units per sub-mesh),
# beside the same numbers formatted alone.
qem_add_bench(scene_writers SOURCES ${CMAKE_CURRENT_LIST_DIR}/scene_writers.cpp LIBS qem_document)
