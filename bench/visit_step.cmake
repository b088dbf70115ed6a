# The visit step beside the runtime frame of the same scene, the transport's frame on a long route, the bytes
# the undo and redo stacks hold over many steps, and the sample's transports planned beside straight (needs a
# display: run it under xvfb-run).
qem_add_bench(visit_step SOURCES ${CMAKE_CURRENT_LIST_DIR}/visit_step.cpp LIBS qem_visit qem_test_support
              DEPENDS qem_media qem_sample)
