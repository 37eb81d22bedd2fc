# One pointer move with Show Values on and eight rows: the values alone, and through the
# main window with its read-out and panel.
add_executable(pointer_values_bench ${CMAKE_CURRENT_LIST_DIR}/pointer_values_bench.cpp)
target_link_libraries(pointer_values_bench PRIVATE kurvo_bench_window)
