# The game's main window, bound to the rules library.

# The window's sizes and places alone, for the benchmark's plain start too (bench/wordduel);
# it gives the program's headers their include root, "wordduel/..." (cmake/IncludeRoots.cmake).
add_library(wordduel_layout INTERFACE main_window_layout.h)
vijfraad_include_root(wordduel_layout wordduel)
target_link_libraries(wordduel_layout INTERFACE vijfraad_game)

add_library(wordduel_main_window STATIC
  board_accessibility.cpp
  board_accessibility.h
  board_cell.cpp
  board_cell.h
  board_view.cpp
  board_view.h
  main_window.cpp
  main_window.h
  row_label.cpp
  row_label.h
)
target_link_libraries(wordduel_main_window PUBLIC wordduel_layout wordduel_kit vijfraad_game vijfraad_desktop Qt6::Widgets)
