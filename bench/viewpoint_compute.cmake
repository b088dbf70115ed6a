# "Compute Viewpoint" on the sample exhibition's items and on its stop "Sculptures", with both evaluators: how
# the computed views show their items and the dialog's whole compute beside the engine's bare search on the
# same problem, both seeded alike (needs a display: run it under xvfb-run). Uses the started runtime of the
# test fixtures, the engine's seeded solver and the viewpoint tests' framing measures.
qem_add_bench(viewpoint_compute SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewpoint_compute.cpp
              LIBS qem_viewpoint qem_test_support
              INCLUDES ${CMAKE_SOURCE_DIR}/tests/engine ${CMAKE_SOURCE_DIR}/tests/viewpoint DEPENDS qem_media)
