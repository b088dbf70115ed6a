# Frame time of the runtime's view set-up beside a bare render of the same scene (needs a display).
qem_add_bench(runtime_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/runtime_frame.cpp LIBS qem_runtime)
target_link_libraries(runtime_frame PRIVATE qem_test_support)
add_dependencies(runtime_frame qem_media)
