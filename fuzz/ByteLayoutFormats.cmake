bw_add_fuzzer(byte_layout)
