# Dragging an item of the sample in the editor's 3-D view beside the runtime's drag step alone (renders: run it
# under xvfb-run).
qem_add_bench(item_drag SOURCES ${CMAKE_CURRENT_LIST_DIR}/item_drag.cpp LIBS qem_app
              DEPENDS qem_media qem_sample)
