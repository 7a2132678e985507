# Importing text solutions against sets of 1,000 and 65,000 levels.
add_executable(bw_bench_import ${CMAKE_CURRENT_LIST_DIR}/import_bench.cpp)
target_link_libraries(bw_bench_import PRIVATE bw_positions benchmark::benchmark)
