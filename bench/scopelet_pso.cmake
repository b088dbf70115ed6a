# The particle-swarm search on an analytic problem: evaluations, passes, wall time and the solver's own cost per
# candidate. Uses the engine's test doubles and the headless renderer root of the test fixtures.
qem_add_bench(scopelet_pso SOURCES ${CMAKE_CURRENT_LIST_DIR}/scopelet_pso.cpp LIBS scopelet qem_test_support
              INCLUDES ${CMAKE_SOURCE_DIR}/tests/engine)
