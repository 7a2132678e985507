# Optimizing long lines of play and reading the statistics after every step.
add_executable(bw_bench_engine_stats ${CMAKE_CURRENT_LIST_DIR}/engine_stats_bench.cpp)
target_link_libraries(bw_bench_engine_stats PRIVATE bw_engine benchmark::benchmark)
