# The solver host's own cost: starting the helper process, probing a plug-in, and handing
# status texts through the helper one acknowledged round trip at a time.
add_executable(bw_bench_solver_host ${CMAKE_CURRENT_LIST_DIR}/solver_host_bench.cpp)
target_link_libraries(bw_bench_solver_host PRIVATE bw_solver benchmark::benchmark)
target_compile_definitions(bw_bench_solver_host PRIVATE
  BW_SOLVER_HOST_PATH="$<TARGET_FILE:boxwright-solver-host>"
  BW_SOLVEEX_PLUGIN_PATH="$<TARGET_FILE:bw_test_plugin_SolveEx>")
add_dependencies(bw_bench_solver_host boxwright-solver-host bw_test_plugin_SolveEx)
