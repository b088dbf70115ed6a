# The tour graph's full repaint and hit tests on a generated tour beside one runtime frame of the sample
# exhibition (needs a display: run it under xvfb-run).
qem_add_bench(tour_graph SOURCES ${CMAKE_CURRENT_LIST_DIR}/tour_graph.cpp
              LIBS qem_app qem_test_support qem_runtime_test_support DEPENDS qem_media qem_sample)
