# The game's main window, bound to the rules library.
add_library(wordduel_main_window STATIC
  board_accessibility.cpp
  board_accessibility.h
  board_cell.cpp
  board_cell.h
  board_view.cpp
  board_view.h
  main_window.cpp
  main_window.h
  main_window_layout.h
  row_label.cpp
  row_label.h
)
target_include_directories(wordduel_main_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(wordduel_main_window PUBLIC vijfraad_game vijfraad_desktop Qt6::Widgets)
