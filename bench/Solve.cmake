# Our own solver over the public generated 10 by 10 sets and over larger levels it builds
# itself (solvable by construction). Each benchmark runs once; the figures are counters.
add_executable(bw_bench_solve ${CMAKE_CURRENT_LIST_DIR}/solve_bench.cpp)
target_link_libraries(bw_bench_solve PRIVATE bw_solve bw_level benchmark::benchmark)
target_compile_definitions(bw_bench_solve PRIVATE BW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
