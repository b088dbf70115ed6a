# The occupancy grid's clearance on a 4096 x 4096 hall beside a plain pass over the grid.
qem_add_bench(clearance SOURCES ${CMAKE_CURRENT_LIST_DIR}/clearance.cpp LIBS qem_model)
