# Tests of the splash window and the start sequence (headless), and of the whole program under X.
add_library(startup_test_support STATIC startup_test_support.cpp startup_test_support.h)
target_link_libraries(startup_test_support PUBLIC Qt6::Widgets)

# The desktop tests' support gives the reports of pictures that cannot be opened.
add_executable(startup_splash_tests startup_splash_test.cpp
  ../desktop/test_support.cpp ../desktop/test_support.h)
target_link_libraries(startup_splash_tests PRIVATE wordduel_startup startup_test_support GTest::gtest)
vijfraad_discover_tests(startup_splash_tests WIDGETS TEST_PREFIX "startup." LABELS wordduel)

add_executable(startup_sequence_tests startup_sequence_test.cpp
  ../desktop/test_support.cpp ../desktop/test_support.h)
target_link_libraries(startup_sequence_tests PRIVATE wordduel_startup startup_test_support GTest::gtest_main)
vijfraad_discover_tests(startup_sequence_tests WIDGETS TEST_PREFIX "startup." LABELS wordduel)

# The game's windows on a screen too small for the main window (tests/CMakeLists.txt).
add_executable(small_screen_tests small_screen_test.cpp
  main_window_support.cpp main_window_support.h main_window_test_main.cpp
  ../desktop/test_support.cpp ../desktop/test_support.h)
target_link_libraries(small_screen_tests PRIVATE wordduel_startup startup_test_support GTest::gtest Qt6::Test)
vijfraad_discover_tests(small_screen_tests WIDGETS SCREEN "${VIJFRAAD_SMALL_SCALED_SCREEN}"
  TEST_PREFIX "small_screen." LABELS wordduel)

# What follows needs X11 and a window manager: Linux only.
if(WIN32)
  return()
endif()

# The built program on a real X server of its own, driven by real X input.
add_test(NAME x11_wordduel
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/startup_x11_test.sh
          $<TARGET_FILE:wordduel> ${PROJECT_SOURCE_DIR}/data/Startbeeld.bmp)
set_tests_properties(x11_wordduel PROPERTIES
  LABELS "x11;wordduel"
  TIMEOUT 180
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# The built program under a window manager: dialogs, stacking over the splash, icon and class.
add_test(NAME openbox_wordduel
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/startup_openbox_test.sh
          $<TARGET_FILE:wordduel> ${PROJECT_SOURCE_DIR}/data/Startbeeld.bmp
          ${PROJECT_SOURCE_DIR}/data/vijfletters.txt
          ${PROJECT_SOURCE_DIR}/packaging/io.github.vijfraad.Vijfraad.desktop.in
          $<TARGET_FILE:x11_close_window>)
set_tests_properties(openbox_wordduel PROPERTIES
  LABELS "x11;wordduel"
  TIMEOUT 180
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# The main window and its dialog inside the work area a panel leaves, on laptop-sized
# screens at 96 to 192 dpi; each case a fresh start of the program.
add_test(NAME openbox_work_area
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/work_area_openbox_test.sh
          $<TARGET_FILE:wordduel> ${PROJECT_SOURCE_DIR}/data/Startbeeld.bmp
          ${PROJECT_SOURCE_DIR}/data/vijfletters.txt $<TARGET_FILE:x11_dock>
          $<TARGET_FILE:x11_close_window>)
set_tests_properties(openbox_work_area PROPERTIES
  LABELS "x11;wordduel"
  TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# The dialogs' centring when the frame comes late and when every core is busy. It loads
# the machine itself, so it runs alone.
add_test(NAME openbox_dialogs_under_load
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/openbox_dialogs_under_load.sh
          $<TARGET_FILE:wordduel> ${PROJECT_SOURCE_DIR}/data/Startbeeld.bmp
          ${PROJECT_SOURCE_DIR}/data/vijfletters.txt $<TARGET_FILE:x11_close_window>)
set_tests_properties(openbox_dialogs_under_load PROPERTIES
  LABELS "load;x11;wordduel"
  RUN_SERIAL TRUE
  TIMEOUT 240
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")

# The keyboard focus ring of the built program under openbox, from the screen, at 100 and
# 150 %: a Tab onto every button and input.
add_test(NAME openbox_focus
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/focus_openbox_test.sh
          $<TARGET_FILE:wordduel> ${PROJECT_SOURCE_DIR}/data/Startbeeld.bmp $<TARGET_FILE:x11_close_window>)
set_tests_properties(openbox_focus PROPERTIES
  LABELS "x11;wordduel"
  TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
