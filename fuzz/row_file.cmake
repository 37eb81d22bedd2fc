# The row-file reader on arbitrary bytes, and its writer on what it read.
kurvo_add_fuzzer(row_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/row_file_fuzzer.cpp LIBS kurvo_row_file)
