# The level chooser on a full set of 65,535 levels with 100,000 saved records: opening its
# detail view, switching to the miniatures, scrolling a page of them (offscreen Qt).
add_executable(bw_bench_chooser ${CMAKE_CURRENT_LIST_DIR}/chooser_bench.cpp)
target_link_libraries(bw_bench_chooser PRIVATE bw_dialogs benchmark::benchmark)
target_compile_definitions(bw_bench_chooser PRIVATE BW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
