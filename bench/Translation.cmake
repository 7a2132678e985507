# Looking up texts of the user's language, as every caption and message does.
add_executable(bw_bench_translation ${CMAKE_CURRENT_LIST_DIR}/translation_bench.cpp)
target_link_libraries(bw_bench_translation PRIVATE bw_config benchmark::benchmark)
target_compile_definitions(bw_bench_translation PRIVATE
  BW_SHIPPED_LANGUAGES="${CMAKE_SOURCE_DIR}/data/languages/")
