bw_add_fuzzer(text_stream)
