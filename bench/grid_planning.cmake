# Occupancy grid and grid path planning on a 513 x 513 grid (a 128 m hall at 0.25 m): clearance, image cache,
# step weights, source searches and path queries.
qem_add_bench(grid_planning SOURCES ${CMAKE_CURRENT_LIST_DIR}/grid_planning.cpp LIBS qem_model)
