# The editor opening the sample exhibition to its first rendered frame beside the player opening it, each in a
# process of its own (renders: run it under xvfb-run).
qem_add_bench(editor_open SOURCES ${CMAKE_CURRENT_LIST_DIR}/editor_open.cpp LIBS qem_app
              DEPENDS qem_media qem_sample)
