# The fixed-point number and the rules between numbers and text.
kurvo_add_fuzzer(number_rules_fuzzer ${CMAKE_CURRENT_LIST_DIR}/number_rules_fuzzer.cpp LIBS kurvo_common)
