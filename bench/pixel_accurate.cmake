# The pixel-accurate measures against a bare render and read-back of the same scene (needs a display: run it
# under xvfb-run). Uses the GL renderer root of the test fixtures and the off-screen materials of the sources.
if(TARGET qem_test_support)
  qem_add_bench(pixel_accurate SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixel_accurate.cpp LIBS scopelet qem_test_support)
  target_compile_definitions(pixel_accurate PRIVATE QEM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
