# Gives each library an include root that holds its own folder alone, so that a target finds the headers of the libraries it links and no others.
#
# Headers are included by their path from the top of the tree ("desktop/fonts.h",
# "wordduel/kit/colours.h"), but the top itself is no target's include folder: it would let
# desktop/ include a program, or one program another. Each root is a folder in the build tree
# holding a symbolic link, named as the source folder, to that folder.
# tests/scripts/include_layers_test.py checks the includes the roots cannot see: those
# written relative to the including file.
function(vijfraad_include_root target folder)
  string(MAKE_C_IDENTIFIER "${folder}" root_name)
  set(root "${PROJECT_BINARY_DIR}/include_roots/${root_name}")
  set(link "${root}/${folder}")
  set(source "${PROJECT_SOURCE_DIR}/${folder}")
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" current)
    if(NOT current STREQUAL source)
      file(REMOVE "${link}")
    endif()
  endif()
  if(NOT IS_SYMLINK "${link}")
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${source}" "${link}" SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
