# Draw as You Type: key to paint, per key, beside one drawing of the same rows.
add_executable(live_typing_bench ${CMAKE_CURRENT_LIST_DIR}/live_typing_bench.cpp)
target_link_libraries(live_typing_bench PRIVATE kurvo_bench_window Qt6::Test)
