bw_add_fuzzer(level_pack)
