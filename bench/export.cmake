# A whole `kurvo --export` beside a hand-written Qt program that draws the same image and
# writes the same PNG.
add_executable(export_floor ${CMAKE_CURRENT_LIST_DIR}/export_floor.cpp)
target_link_libraries(export_floor PRIVATE Qt6::Gui)
# Not a benchmark itself: kept out of the folder whose programs `make bench` runs.
set_target_properties(export_floor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/programs
                                              AUTOMOC OFF)

add_executable(export_bench ${CMAKE_CURRENT_LIST_DIR}/export_bench.cpp)
target_compile_definitions(export_bench PRIVATE KURVO_PROGRAM="$<TARGET_FILE:kurvo>"
                                                EXPORT_FLOOR="$<TARGET_FILE:export_floor>")
# The drawing benchmark's rows, as the tests have them.
target_include_directories(export_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/shared)
add_dependencies(export_bench kurvo export_floor)
set_target_properties(export_bench PROPERTIES AUTOMOC OFF)
