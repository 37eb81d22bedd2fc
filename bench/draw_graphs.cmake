# A whole drawing at the densest setting, beside a hand-written floor loop.
add_executable(draw_graphs_bench ${CMAKE_CURRENT_LIST_DIR}/draw_graphs_bench.cpp)
target_link_libraries(draw_graphs_bench PRIVATE kurvo_bench_window)
