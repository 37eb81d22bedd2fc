# Every point of interest of the drawing benchmark's rows beside drawing them.
add_executable(points_bench ${CMAKE_CURRENT_LIST_DIR}/points_bench.cpp)
target_link_libraries(points_bench PRIVATE kurvo_bench_window)
