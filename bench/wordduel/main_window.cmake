# Speed of the game window: one guess from the click to the board on screen.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(bench_main_window main_window_bench.cpp)
target_link_libraries(bench_main_window PRIVATE wordduel_main_window benchmark::benchmark Qt6::Test)
