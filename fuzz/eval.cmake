# The expression engine on arbitrary bytes: the Qt-free sources of the engine (all of
# src/eval but the script component) and of src/common, compiled in.
file(GLOB kurvo_eval_fuzz_sources CONFIGURE_DEPENDS ${KURVO_SRC}/eval/*.cpp ${KURVO_SRC}/common/*.cpp)
list(REMOVE_ITEM kurvo_eval_fuzz_sources ${KURVO_SRC}/eval/script_control.cpp)
kurvo_add_fuzzer(eval_fuzzer ${CMAKE_CURRENT_LIST_DIR}/eval_fuzzer.cpp ${kurvo_eval_fuzz_sources})
