# The settings file: reading and writing it on arbitrary files.
kurvo_add_fuzzer(profile_file_fuzzer ${CMAKE_CURRENT_LIST_DIR}/profile_file_fuzzer.cpp LIBS kurvo_settings_file)
