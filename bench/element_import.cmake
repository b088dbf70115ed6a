# Importing a COLLADA model as scene elements of an exhibition (copy, load, collision objects, half size)
# beside loading the same file straight through the COLLADA loader (needs a display: run it under xvfb-run).
qem_add_bench(element_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/element_import.cpp
              ${CMAKE_CURRENT_LIST_DIR}/FileReads.cpp LIBS qem_document qem_test_support)
if(TARGET element_import)
  target_link_options(element_import PRIVATE -rdynamic)
  target_link_libraries(element_import PRIVATE ${CMAKE_DL_LIBS})
  # Compiled on its own: it names the C library's file functions as they stand, which it can only before any
  # system header is read (so never after another file of a batch).
  qem_unity_apart(element_import REASON "must come before any system header" ${CMAKE_CURRENT_LIST_DIR}/FileReads.cpp)
endif()
