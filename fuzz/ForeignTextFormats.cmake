bw_add_fuzzer(foreign_text)
