# The expression engine beside muparser, per sample as the drawing takes them.
find_package(muparser QUIET)
if(TARGET muparser::muparser)
  set(KURVO_MUPARSER muparser::muparser)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
  set(KURVO_MUPARSER PkgConfig::MUPARSER)
endif()
# muparser's bulk evaluation runs on OpenMP threads; the benchmark keeps it to one.
find_package(OpenMP REQUIRED COMPONENTS CXX)

add_executable(kurvo_bench_eval ${CMAKE_CURRENT_LIST_DIR}/eval_vs_muparser.cpp)
target_link_libraries(kurvo_bench_eval PRIVATE kurvo_eval ${KURVO_MUPARSER} OpenMP::OpenMP_CXX benchmark::benchmark)
