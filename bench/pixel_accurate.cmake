# The pixel-accurate measures against a bare render and read-back of the same scene (needs a display: run it
# under xvfb-run). Uses the GL renderer root of the test fixtures and the off-screen materials of the sources.
qem_add_bench(pixel_accurate SOURCES ${CMAKE_CURRENT_LIST_DIR}/pixel_accurate.cpp LIBS scopelet qem_test_support
              DEFINITIONS QEM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
