# The built game played through AT-SPI alone, on a real X server with a window manager and the accessibility bus.
add_test(NAME atspi_wordduel
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/atspi_round_test.sh
          $<TARGET_FILE:wordduel> ${PROJECT_SOURCE_DIR}/data/Startbeeld.bmp)
set_tests_properties(atspi_wordduel PROPERTIES
  LABELS "a11y;x11;wordduel;accessibility"
  TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
