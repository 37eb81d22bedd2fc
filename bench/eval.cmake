# The expression engine beside muparser, one sample at a time as the drawing takes it.
find_package(muparser QUIET)
if(TARGET muparser::muparser)
  set(KURVO_MUPARSER muparser::muparser)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
  set(KURVO_MUPARSER PkgConfig::MUPARSER)
endif()

add_executable(kurvo_bench_eval ${CMAKE_CURRENT_LIST_DIR}/eval_vs_muparser.cpp)
target_link_libraries(kurvo_bench_eval PRIVATE kurvo_eval ${KURVO_MUPARSER} benchmark::benchmark)
