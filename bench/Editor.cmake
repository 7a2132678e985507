# Speed and undo memory of the level editor's operations on the largest boards.
add_executable(bw_bench_editor ${CMAKE_CURRENT_LIST_DIR}/editor_bench.cpp)
target_link_libraries(bw_bench_editor PRIVATE bw_editor benchmark::benchmark)
