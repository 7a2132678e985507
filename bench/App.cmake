# Going to the next level in the main window, in a small and in a full level set.
add_executable(bw_bench_app ${CMAKE_CURRENT_LIST_DIR}/app_next_level_bench.cpp)
target_link_libraries(bw_bench_app PRIVATE bw_app benchmark::benchmark)
target_compile_definitions(bw_bench_app PRIVATE BW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
