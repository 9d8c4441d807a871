# Tests of the game's main window, run headless on the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(main_window_tests
  main_window_accessibility_test.cpp
  main_window_flow_test.cpp
  main_window_focus_test.cpp
  main_window_gate_test.cpp
  main_window_layout_test.cpp
  main_window_paint_test.cpp
  main_window_support.cpp
  main_window_support.h
  main_window_test_main.cpp
)
target_link_libraries(main_window_tests PRIVATE wordduel_main_window GTest::gtest Qt6::Test)
vijfraad_discover_tests(main_window_tests WIDGETS TEST_PREFIX "main_window." LABELS wordduel)
