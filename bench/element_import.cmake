# Importing a COLLADA model as scene elements of an exhibition (copy, load, collision objects, half size)
# beside loading the same file straight through the COLLADA loader (needs a display: run it under xvfb-run).
qem_add_bench(element_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/element_import.cpp LIBS qem_document
              qem_test_support)
