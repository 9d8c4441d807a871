# Tests of the game's own kit: the contrast rule, readable control texts, the row letters' font and the named colours.
add_executable(wordduel_kit_tests
  colour_contrast_test.cpp
  readable_text_test.cpp
  row_letters_colours_test.cpp
)
target_link_libraries(wordduel_kit_tests PRIVATE desktop_test_main wordduel_kit)
vijfraad_discover_tests(wordduel_kit_tests WIDGETS TEST_PREFIX "kit." LABELS wordduel)
