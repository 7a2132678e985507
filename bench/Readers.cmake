# Every level reader on 100 MB inputs: the time follows the input, the memory what is kept.
add_executable(bw_bench_readers ${CMAKE_CURRENT_LIST_DIR}/reader_bounds_bench.cpp)
target_link_libraries(bw_bench_readers PRIVATE bw_level benchmark::benchmark)
target_include_directories(bw_bench_readers PRIVATE ${CMAKE_SOURCE_DIR}/tests)
