# The start-up benchmark's yardsticks, timed beside the game by startup_bench.sh: the barest Qt
# window program, and the same window with one push button showing text.
add_executable(bench_bare_window startup_bare_window.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)

add_executable(bench_button_window startup_button_window.cpp)
target_link_libraries(bench_button_window PRIVATE Qt6::Widgets)
