# The built game played through AT-SPI alone, on a real X server with a window manager and the accessibility bus.
add_test(NAME atspi_wordduel
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/atspi_round_test.sh
          $<TARGET_FILE:wordduel> ${PROJECT_SOURCE_DIR}/data/Startbeeld.bmp)
set_tests_properties(atspi_wordduel PROPERTIES
  LABELS "a11y;x11;wordduel;accessibility"
  TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
# Inside each kind of message, every button pressed and both inputs set through AT-SPI: none of it reaches the game.
add_test(NAME atspi_wordduel_gate
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/atspi_round_test.sh
          $<TARGET_FILE:wordduel> ${PROJECT_SOURCE_DIR}/data/Startbeeld.bmp atspi_gate.py)
set_tests_properties(atspi_wordduel_gate PROPERTIES
  LABELS "a11y;x11;wordduel;accessibility"
  TIMEOUT 300
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
