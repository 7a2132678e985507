# Reading and writing configuration keys, as a paint, a pointer move or a step does.
add_executable(bw_bench_config ${CMAKE_CURRENT_LIST_DIR}/config_bench.cpp)
target_link_libraries(bw_bench_config PRIVATE bw_config benchmark::benchmark)
