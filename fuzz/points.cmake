# The search for points of interest on random rows and ranges, and the digits of their numbers.
kurvo_add_fuzzer(points_fuzzer ${CMAKE_CURRENT_LIST_DIR}/points_fuzzer.cpp LIBS kurvo_plot)
