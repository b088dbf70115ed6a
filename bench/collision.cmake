qem_add_bench(collision SOURCES ${CMAKE_CURRENT_LIST_DIR}/collision.cpp LIBS scopelet)
