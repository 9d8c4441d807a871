# The start-up benchmark's yardsticks, timed beside the game by startup_bench.sh: the barest Qt
# window program, the same window with one push button showing text, and the game's start
# written plainly. On Windows they are graphical programs like the game, timed under Wine from
# a copy of the player's folder; they never go into the folder itself.
add_executable(bench_bare_window startup_bare_window.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)

add_executable(bench_button_window startup_button_window.cpp)
target_link_libraries(bench_button_window PRIVATE Qt6::Widgets)

add_executable(bench_plain_start startup_plain_start.cpp)
target_link_libraries(bench_plain_start PRIVATE Qt6::Widgets wordduel_layout)

set_target_properties(bench_bare_window bench_button_window bench_plain_start
  PROPERTIES WIN32_EXECUTABLE ON)
