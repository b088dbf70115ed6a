# The walkable structure: occupancy tests through the collision service beside raw Bullet sweeps on a hall of 500
# pillars, and routes across a structure of 3 x 3 rooms.
qem_add_bench(structure SOURCES ${CMAKE_CURRENT_LIST_DIR}/structure.cpp LIBS qem_document)
