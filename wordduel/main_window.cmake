# The game's main window, bound to the rules library.
add_library(wordduel_main_window STATIC
  main_window.cpp
  main_window.h
)
target_include_directories(wordduel_main_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(wordduel_main_window PUBLIC vijfraad_game vijfraad_desktop Qt6::Widgets)
