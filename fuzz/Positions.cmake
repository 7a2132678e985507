# Readers of position files and of movie collections.
foreach(lib bw_positions bw_engine)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()
bw_add_fuzzer(positions_reader)
target_link_libraries(positions_reader_fuzzer PRIVATE bw_positions)
bw_add_fuzzer(movie_import)
target_link_libraries(movie_import_fuzzer PRIVATE bw_positions)
