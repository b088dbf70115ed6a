# The player's start and frame beside a bare renderer on the sample exhibition (needs a display; each run is a
# process of its own).
qem_add_bench(player SOURCES ${CMAKE_CURRENT_LIST_DIR}/player.cpp LIBS qem_frontend qem_tinyxml
              DEPENDS qem_media qem_sample)
