# Importing an item into an exhibition of 30 stops on the largest cell a document may have: its placement's
# routes found with one search, beside a search for each stop (renders: run it under xvfb-run). Uses the GL
# renderer root and the runtime scene of the test fixtures.
qem_add_bench(item_placement SOURCES ${CMAKE_CURRENT_LIST_DIR}/item_placement.cpp
              LIBS qem_document qem_runtime_test_support)
