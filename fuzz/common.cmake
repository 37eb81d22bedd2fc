# The fixed-point number and the rules between numbers and text.
kurvo_add_fuzzer(number_rules_fuzzer
  ${CMAKE_CURRENT_LIST_DIR}/number_rules_fuzzer.cpp
  ${KURVO_SRC}/common/decimal_text.cpp
  ${KURVO_SRC}/common/fixed_point.cpp
  ${KURVO_SRC}/common/number_text.cpp
)
