bw_add_fuzzer(ini)
