# The command line's table of values beside the drawing's samples of the same expression
# plus the formatting of a line.
add_executable(table_bench ${CMAKE_CURRENT_LIST_DIR}/table_bench.cpp)
target_link_libraries(table_bench PRIVATE kurvo_app benchmark::benchmark)
