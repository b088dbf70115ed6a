# The visit step beside the runtime frame of the same scene, the transport's frame on a long route, and the
# bytes the undo and redo stacks hold over many steps (needs a display: run it under xvfb-run).
qem_add_bench(visit_step SOURCES ${CMAKE_CURRENT_LIST_DIR}/visit_step.cpp LIBS qem_visit qem_test_support
              DEPENDS qem_media)
