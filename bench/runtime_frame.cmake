# Frame time of the runtime's view set-up beside a bare render of the same scene (needs a display).
qem_add_bench(runtime_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/runtime_frame.cpp LIBS qem_runtime qem_test_support
              DEPENDS qem_media)
