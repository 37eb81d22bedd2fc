# The expression engine on arbitrary bytes.
kurvo_add_fuzzer(eval_fuzzer ${CMAKE_CURRENT_LIST_DIR}/eval_fuzzer.cpp LIBS kurvo_eval)
