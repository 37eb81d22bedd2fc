# Writing the densest drawing as a PNG, an SVG and a PDF, side by side.
add_executable(image_files_bench ${CMAKE_CURRENT_LIST_DIR}/image_files_bench.cpp)
target_link_libraries(image_files_bench PRIVATE kurvo_bench_window)
