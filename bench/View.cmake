# Speed of drawing the board: Paint of a 100 x 100 level with the default skin.
add_executable(bw_bench_view ${CMAKE_CURRENT_LIST_DIR}/view_paint_bench.cpp)
target_link_libraries(bw_bench_view PRIVATE bw_view benchmark::benchmark)
target_compile_definitions(bw_bench_view PRIVATE BW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
