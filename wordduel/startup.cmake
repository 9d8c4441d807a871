# The splash window, the start sequence and the program's entry.
add_library(wordduel_startup STATIC
  splash_window.cpp
  splash_window.h
  start_sequence.cpp
  start_sequence.h
)
# Qt's Windows event dispatcher lets timers through where the start asks it not to; the
# Unix ones keep them back themselves.
if(WIN32)
  target_sources(wordduel_startup PRIVATE held_timers.h held_timers_windows.cpp)
else()
  target_sources(wordduel_startup PRIVATE held_timers.h held_timers_unix.cpp)
endif()
target_link_libraries(wordduel_startup PUBLIC wordduel_main_window vijfraad_desktop Qt6::Widgets)

add_executable(wordduel main.cpp)
target_link_libraries(wordduel PRIVATE wordduel_startup)
vijfraad_program_identity(wordduel io.github.vijfraad.Vijfraad)
