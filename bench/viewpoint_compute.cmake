# "Compute Viewpoint" on a stop of the sample exhibition: the quality reached and the dialog's whole compute
# beside the engine's bare search on the same problem, both seeded alike (needs a display: run it under
# xvfb-run). Uses the started runtime of the test fixtures and the engine's seeded solver.
if(TARGET qem_viewpoint AND TARGET qem_test_support)
  qem_add_bench(viewpoint_compute SOURCES ${CMAKE_CURRENT_LIST_DIR}/viewpoint_compute.cpp
                LIBS qem_viewpoint qem_test_support)
  target_include_directories(viewpoint_compute PRIVATE ${CMAKE_SOURCE_DIR}/tests/engine)
  add_dependencies(viewpoint_compute qem_media)
endif()
