# A whole exhibition loaded and saved, beside its environment and models loaded straight through the loader
# (renders: run it under xvfb-run). Uses the GL renderer root and the runtime scene of the test fixtures.
qem_add_bench(exhibition SOURCES ${CMAKE_CURRENT_LIST_DIR}/exhibition.cpp ${CMAKE_CURRENT_LIST_DIR}/FileReads.cpp
              LIBS qem_document qem_runtime_test_support DEPENDS qem_sample)
if(TARGET exhibition)
  target_link_options(exhibition PRIVATE -rdynamic)
  target_link_libraries(exhibition PRIVATE ${CMAKE_DL_LIBS})
  # Compiled on its own, as for element_import (element_import.cmake).
  qem_unity_apart(exhibition REASON "must come before any system header" ${CMAKE_CURRENT_LIST_DIR}/FileReads.cpp)
endif()
