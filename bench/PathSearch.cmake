# Speed of walks, drags, possible targets and the optimizer on large generated boards.
add_executable(bw_bench_engine ${CMAKE_CURRENT_LIST_DIR}/engine_path_bench.cpp)
target_link_libraries(bw_bench_engine PRIVATE bw_engine benchmark::benchmark)
target_include_directories(bw_bench_engine PRIVATE ${CMAKE_SOURCE_DIR}/tests)
