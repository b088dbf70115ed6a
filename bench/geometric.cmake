# The geometric camera evaluator on a generated 100k-triangle scene: evaluations and rays per second, the ratio
# of an evaluation's cost to its raw ray casts, default searches and the walking queries. Uses the engine's test
# doubles (seeded solver, bounded problem).
qem_add_bench(geometric SOURCES ${CMAKE_CURRENT_LIST_DIR}/geometric.cpp LIBS scopelet qem_test_support
              INCLUDES ${CMAKE_SOURCE_DIR}/tests/engine)
