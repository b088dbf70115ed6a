# The sample exhibition, made at build time by a program of ours through the document's operations (no
# binary file is kept in the sources) into bin/Samples/Sample Exhibition. Making it renders (thumbnails, the
# structure's images), so it runs under a virtual X server when xvfb-run is there (scripts/setup.sh installs
# it; the build machine needs no display of its own), else on the display the build has.
add_executable(qem_make_sample ${CMAKE_CURRENT_LIST_DIR}/make_sample.cpp ${CMAKE_CURRENT_LIST_DIR}/SampleModels.cpp)
target_link_libraries(qem_make_sample PRIVATE qem_app qem_warnings)
set_target_properties(qem_make_sample PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)

find_program(QEM_XVFB_RUN xvfb-run)
set(_qem_sample_display)
if(QEM_XVFB_RUN)
  set(_qem_sample_display ${QEM_XVFB_RUN} -a -s "-screen 0 1280x1024x24 -noreset")
endif()
set(_qem_sample_stamp ${CMAKE_BINARY_DIR}/sample-work/sample.stamp)
add_custom_command(OUTPUT ${_qem_sample_stamp}
  COMMAND ${_qem_sample_display} ${CMAKE_COMMAND} -E env LP_NUM_THREADS=0
          $<TARGET_FILE:qem_make_sample> ${QEM_BIN_DIR} ${QEM_BIN_DIR}/Samples ${CMAKE_BINARY_DIR}/sample-work
  COMMAND ${CMAKE_COMMAND} -E touch ${_qem_sample_stamp}
  DEPENDS qem_make_sample qem_media ${CMAKE_CURRENT_LIST_DIR}/make_sample.cpp
  COMMENT "Making the sample exhibition"
  VERBATIM)
add_custom_target(qem_sample ALL DEPENDS ${_qem_sample_stamp})
