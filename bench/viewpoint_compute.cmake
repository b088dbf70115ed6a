# "Compute Viewpoint" on a stop of the sample exhibition: the quality reached and the dialog's whole compute
# beside the engine's bare search on the same problem, both seeded alike (needs a display: run it under
# xvfb-run). Uses the started runtime of the test fixtures and the engine's seeded solver.
qem_add_bench(viewpoint_compute SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewpoint_compute.cpp
              LIBS qem_viewpoint qem_test_support INCLUDES ${CMAKE_SOURCE_DIR}/tests/engine DEPENDS qem_media)
