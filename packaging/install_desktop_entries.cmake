# Runs at install time so the entries' Path= follows the prefix actually used (`cmake --install --prefix`), not the configured one.
# Expects VIJFRAAD_DESKTOP_TEMPLATES, VIJFRAAD_DESKTOP_DATADIR, VIJFRAAD_DESKTOP_GAME_DATADIR and
# VIJFRAAD_DESKTOP_STAGE_DIR from the install(CODE) before it.

function(vijfraad_install_desktop_entries)
  if(IS_ABSOLUTE "${VIJFRAAD_DESKTOP_DATADIR}")
    set(datadir "${VIJFRAAD_DESKTOP_DATADIR}")
  else()
    set(datadir "${CMAKE_INSTALL_PREFIX}/${VIJFRAAD_DESKTOP_DATADIR}")
  endif()
  # The name configure_file substitutes into the templates: the folder the game's data lands in.
  if(IS_ABSOLUTE "${VIJFRAAD_DESKTOP_GAME_DATADIR}")
    set(VIJFRAAD_DATA_DIR "${VIJFRAAD_DESKTOP_GAME_DATADIR}")
  else()
    set(VIJFRAAD_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${VIJFRAAD_DESKTOP_GAME_DATADIR}")
  endif()

  set(entries)
  foreach(template IN LISTS VIJFRAAD_DESKTOP_TEMPLATES)
    get_filename_component(name "${template}" NAME)
    string(REGEX REPLACE "\\.in$" "" name "${name}")
    configure_file("${template}" "${VIJFRAAD_DESKTOP_STAGE_DIR}/${name}" @ONLY)
    list(APPEND entries "${VIJFRAAD_DESKTOP_STAGE_DIR}/${name}")
  endforeach()

  # file(INSTALL) rather than a copy: it honours DESTDIR and records the files in install_manifest.txt.
  file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES ${entries})
  # file(INSTALL) records into this function's scope; uninstall scripts read the caller's list.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

vijfraad_install_desktop_entries()
