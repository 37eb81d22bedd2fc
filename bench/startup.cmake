# Start-up to the first paint: Kurvo beside a minimal Qt Widgets window.
add_executable(minimal_window ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
target_include_directories(minimal_window PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(minimal_window PRIVATE Qt6::Widgets)
# Not a benchmark itself: kept out of the folder whose programs `make bench` runs.
set_target_properties(minimal_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/programs)

add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_compile_definitions(startup_bench PRIVATE KURVO_PROGRAM="$<TARGET_FILE:kurvo>"
                                                 MINIMAL_WINDOW="$<TARGET_FILE:minimal_window>")
add_dependencies(startup_bench kurvo minimal_window)
set_target_properties(startup_bench PROPERTIES AUTOMOC OFF)
