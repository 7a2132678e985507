# The main window appearing with a 50 MB language file as the active language.
add_executable(bw_bench_startup ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(bw_bench_startup PRIVATE bw_app benchmark::benchmark)
target_compile_definitions(bw_bench_startup PRIVATE BW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
