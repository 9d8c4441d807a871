# The start-up benchmark's yardsticks, timed beside the game by startup_bench.sh: the barest Qt
# window program, the same window with one push button showing text, and the game's start
# written plainly.
add_executable(bench_bare_window startup_bare_window.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)

add_executable(bench_button_window startup_button_window.cpp)
target_link_libraries(bench_button_window PRIVATE Qt6::Widgets)

add_executable(bench_plain_start startup_plain_start.cpp)
target_link_libraries(bench_plain_start PRIVATE Qt6::Widgets vijfraad_game)
