# A whole exhibition published as VRML97 and as X3D, beside a plain recursive copy of its folder (renders:
# run it under xvfb-run). Uses the GL renderer root and the runtime scene of the test fixtures.
qem_add_bench(publish SOURCES ${CMAKE_CURRENT_LIST_DIR}/publish.cpp
              LIBS qem_document qem_runtime_test_support DEPENDS qem_media)
