# The start-up benchmark's yardstick: the barest Qt window program, timed beside the game by startup_bench.sh.
add_executable(bench_bare_window startup_bare_window.cpp)
target_link_libraries(bench_bare_window PRIVATE Qt6::Widgets)
