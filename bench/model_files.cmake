# The list of files a model needs, for a long material library and a long animated texture (no display).
qem_add_bench(model_files SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_files.cpp LIBS qem_runtime)
