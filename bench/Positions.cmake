# Reading a large position file and the best-solution lookup of a large level set.
add_executable(bw_bench_positions ${CMAKE_CURRENT_LIST_DIR}/positions_bench.cpp)
target_link_libraries(bw_bench_positions PRIVATE bw_positions benchmark::benchmark)
