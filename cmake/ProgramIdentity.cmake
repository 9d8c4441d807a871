# Names each program to the desktop once: the class of its windows and its desktop entry's file name.
#
# The program's main.cpp gets them as VIJFRAAD_PROGRAM_NAME and VIJFRAAD_DESKTOP_FILE_NAME
# (desktop/application.h: ProgramIdentity), and the global property VIJFRAAD_PROGRAM_IDENTITIES
# gathers them as NAME=DESKTOP_FILE_NAME for the test that holds them to the installed entries
# (tests/desktop/application_test.cpp).
function(vijfraad_program_identity target desktop_file_name)
  target_compile_definitions(${target} PRIVATE
    VIJFRAAD_PROGRAM_NAME="${target}" VIJFRAAD_DESKTOP_FILE_NAME="${desktop_file_name}")
  set_property(GLOBAL APPEND PROPERTY VIJFRAAD_PROGRAM_IDENTITIES "${target}=${desktop_file_name}")
endfunction()
