kurvo_add_fuzzer(profile_file_fuzzer
  ${CMAKE_CURRENT_SOURCE_DIR}/profile_file_fuzzer.cpp
  ${KURVO_SRC}/settings/atomic_replace.cpp
  ${KURVO_SRC}/settings/profile_file.cpp)
