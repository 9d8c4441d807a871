# The Windows setup program Vijfraad-<version>-setup.exe beside the zip, made with NSIS from the Windows folder; included by CMakeLists.txt.
find_program(VIJFRAAD_MAKENSIS makensis DOC "makensis (Debian package nsis), makes the Windows setup program")
if(NOT VIJFRAAD_MAKENSIS)
  message(FATAL_ERROR "makensis is missing: install the Debian package nsis")
endif()
# Debian's nsis has carried the 64-bit Unicode stubs since 3.0; a build without them
# would make a setup program Wine's 64-bit loader cannot run.
get_filename_component(makensis_bin "${VIJFRAAD_MAKENSIS}" DIRECTORY)
get_filename_component(nsis_data "${makensis_bin}/../share/nsis" ABSOLUTE)
if(NOT EXISTS "${nsis_data}/Stubs/lzma_solid-amd64-unicode")
  message(FATAL_ERROR "${VIJFRAAD_MAKENSIS} has no amd64-unicode stubs: install Debian's nsis package")
endif()

# Debian's stubs carry no relocations, so neither would the setup program nor the uninstaller
# it writes, and Windows could not move them: scripts/build-nsis-stubs.sh builds relocatable
# ones, with ASLR and NX, once into the user's cache. makensis finds them through NSISDIR, a
# folder of this build's that lays them over Debian's NSIS data (its Include, Contrib and
# Plugins folders, the uninstaller's icon, the 32-bit stubs).
set(stubs_script "${PROJECT_SOURCE_DIR}/scripts/build-nsis-stubs.sh")
# A new recipe, or another nsis, names another folder: configure again when either changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${stubs_script}" "${PROJECT_SOURCE_DIR}/scripts/nsis-stubs-relocatable.patch"
  "${VIJFRAAD_MAKENSIS}" "${nsis_data}/Stubs/lzma_solid-amd64-unicode")
execute_process(COMMAND bash "${stubs_script}" --if-needed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${stubs_script} --if-needed failed (${status}); see above")
endif()
execute_process(COMMAND bash "${stubs_script}" --prefix
  OUTPUT_VARIABLE nsis_stubs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${nsis_stubs}/.complete")
  message(FATAL_ERROR "${stubs_script} left no stubs in ${nsis_stubs}")
endif()
set(nsisdir "${CMAKE_CURRENT_BINARY_DIR}/nsisdir")
file(REMOVE_RECURSE "${nsisdir}")
file(MAKE_DIRECTORY "${nsisdir}/Stubs")
file(GLOB nsis_entries RELATIVE "${nsis_data}" "${nsis_data}/*" "${nsis_data}/Stubs/*")
set(own_stubs)
foreach(entry IN LISTS nsis_entries)
  get_filename_component(name "${entry}" NAME)
  if(entry STREQUAL "Stubs")
    continue()
  elseif(entry MATCHES "^Stubs/" AND EXISTS "${nsis_stubs}/${name}")
    file(CREATE_LINK "${nsis_stubs}/${name}" "${nsisdir}/${entry}" SYMBOLIC)
    list(APPEND own_stubs "${nsis_stubs}/${name}")
  else()
    file(CREATE_LINK "${nsis_data}/${entry}" "${nsisdir}/${entry}" SYMBOLIC)
  endif()
endforeach()
if(NOT EXISTS "${nsisdir}/Stubs/lzma_solid-amd64-unicode" OR NOT own_stubs)
  message(FATAL_ERROR "${nsis_stubs} does not hold the amd64-unicode stubs Debian's nsis has")
endif()

set(VIJFRAAD_INSTALLER "${PROJECT_BINARY_DIR}/Vijfraad-${PROJECT_VERSION}-setup.exe"
  CACHE INTERNAL "The Windows setup program, for the tests")
set(VIJFRAAD_WINDOWS_ICO "${ico}" CACHE INTERNAL "The suite's Windows icon, for the tests")
# The licence as the folder holds it, with the Windows line ends the licence page shows.
set(VIJFRAAD_INSTALLER_LICENSE "${folder}/licenses/LICENSE.txt")
# The Start-menu shortcuts setup makes and the uninstaller removes, from the one list of
# programs and the rules (CMakeLists.txt); none of their names or descriptions holds a $ or a ".
set(VIJFRAAD_CREATE_SHORTCUTS)
set(VIJFRAAD_DELETE_SHORTCUTS)
foreach(shortcut IN LISTS shortcuts)
  string(REPLACE "|" ";" shortcut "${shortcut}")
  list(GET shortcut 0 program)
  list(GET shortcut 1 name)
  list(GET shortcut 2 description)
  # A program wears the suite's icon; a text, the icon of whatever opens it.
  set(icon "$INSTDIR\\vijfraad.ico")
  if(NOT program MATCHES "\\.exe$")
    set(icon "")
  endif()
  string(APPEND VIJFRAAD_CREATE_SHORTCUTS
    "  CreateShortCut \"\${START_MENU}\\${name}.lnk\" \"$INSTDIR\\${program}\" \"\" \\\n"
    "      \"${icon}\" 0 SW_SHOWNORMAL \"\" \"${description}\"\n")
  string(APPEND VIJFRAAD_DELETE_SHORTCUTS "  Delete \"\${START_MENU}\\${name}.lnk\"\n")
endforeach()
string(STRIP "${VIJFRAAD_CREATE_SHORTCUTS}" VIJFRAAD_CREATE_SHORTCUTS)
string(STRIP "${VIJFRAAD_DELETE_SHORTCUTS}" VIJFRAAD_DELETE_SHORTCUTS)
set(nsi "${CMAKE_CURRENT_BINARY_DIR}/installer.nsi")
configure_file(installer.nsi.in "${nsi}" @ONLY)

# The committed signatures (CMakeLists.txt) of the uninstaller, attached by makensis's
# !uninstfinalize to the uninstaller it has just written, before it packs it into setup;
# then those of setup itself.
set(sign_uninstaller "${CMAKE_CURRENT_BINARY_DIR}/sign_uninstaller.sh")
function(vijfraad_shell_quote text variable)
  string(REPLACE "'" "'\\''" text "${text}")
  set(${variable} "'${text}'" PARENT_SCOPE)
endfunction()
vijfraad_shell_quote("${attach_signatures}" quoted_attach)
vijfraad_shell_quote("${VIJFRAAD_WINDOWS_SIGNATURES}" quoted_signatures)
vijfraad_shell_quote("${signing_state}" quoted_state)
vijfraad_shell_quote("${VIJFRAAD_WINDOWS_SIGNING_COLLECT}" quoted_collect)
file(CONFIGURE OUTPUT "${sign_uninstaller}" CONTENT "#!/bin/sh
# Made by installer.cmake (run by sh): attaches the uninstaller's signature to the uninstaller makensis wrote, $1.
exec bash ${quoted_attach} follow ${quoted_signatures} ${quoted_state} --collect=${quoted_collect} \"Uninstall.exe=$1\"
" @ONLY)
# With !uninstfinalize, setup carries the whole uninstaller rather than making it from its
# own stub, and so differs: makensis gets it only where the folder's files are signed, or
# collected for signing, and an unsigned build's setup program stays as it was.
set(run_makensis "${CMAKE_CURRENT_BINARY_DIR}/run_makensis.sh")
vijfraad_shell_quote("${sign_uninstaller}" quoted_sign_uninstaller)
file(CONFIGURE OUTPUT "${run_makensis}" CONTENT "#!/bin/sh
# Made by installer.cmake (run by sh): runs makensis on the script $1 with the options after it, signing the uninstaller where the build is signed.
script=$1
shift
if [ \"$(cat ${quoted_state} 2>/dev/null)\" = signed ] || { [ -n ${quoted_collect} ] && [ -d ${quoted_collect} ]; }; then
  exec \"$@\" -DVIJFRAAD_SIGN_UNINSTALLER=${quoted_sign_uninstaller} \"$script\"
fi
exec \"$@\" \"$script\"
" @ONLY)

# Makes a setup program of the given version from the Windows folder and the extra files
# beside its top level, in a working folder of its own. The version, the list of files
# and the output reach the one script on makensis's command line, with any further
# makensis options given. SIGNED (the release's setup program alone) attaches the
# committed signatures of its uninstaller and of itself.
function(vijfraad_add_setup target output version work extra_files)
  cmake_parse_arguments(PARSE_ARGV 5 setup "SIGNED" "" "")
  set(files "${work}/installed_files.nsh")
  # The working folder must be there before the first build: ninja enters it before the
  # command's first step runs.
  file(MAKE_DIRECTORY "${work}")
  set(made "${output}")
  set(signing_steps)
  set(signing_depends)
  if(setup_SIGNED)
    # Made beside and signed there, so that a setup program whose signature does not fit
    # is never left as the output.
    get_filename_component(name "${output}" NAME)
    set(made "${work}/${name}")
    set(signing_steps
      COMMAND bash "${attach_signatures}" follow "${VIJFRAAD_WINDOWS_SIGNATURES}" "${signing_state}"
              "--collect=${VIJFRAAD_WINDOWS_SIGNING_COLLECT}" "${name}=${made}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${made}" "${output}")
    set(signing_depends "${attach_signatures}" "${sign_uninstaller}" "${run_makensis}" ${signature_files})
    set(makensis sh "${run_makensis}" "${nsi}")
    set(script)
  else()
    set(makensis)
    set(script "${nsi}")
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E rm -f "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${folder}" "-DEXTRA=${extra_files}" "-DOUTPUT=${files}"
            "-DLIST=${work}/Vijfraad-files.txt" "-DVERSION=${version}"
            -P "${CMAKE_CURRENT_SOURCE_DIR}/installer_files.cmake"
    COMMAND ${makensis} "${CMAKE_COMMAND}" -E env "NSISDIR=${nsisdir}"
            "${VIJFRAAD_MAKENSIS}" -V2 -NOCD -INPUTCHARSET UTF8 ${setup_UNPARSED_ARGUMENTS}
            "-DVIJFRAAD_VERSION=${version}" "-DVIJFRAAD_FILES=${files}" "-DVIJFRAAD_SETUP=${made}"
            ${script}
    ${signing_steps}
    DEPENDS "${zip}" ${extra_files} "${nsi}" "${CMAKE_CURRENT_SOURCE_DIR}/installer_files.cmake" ${own_stubs}
            ${signing_depends}
    WORKING_DIRECTORY "${work}"
    COMMENT "Making the Windows setup program ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()

vijfraad_add_setup(vijfraad_windows_installer "${VIJFRAAD_INSTALLER}" "${PROJECT_VERSION}"
  "${CMAKE_CURRENT_BINARY_DIR}/installer" "${ico}" SIGNED)

if(VIJFRAAD_TESTS)
  # For the installer test's upgrade: an older version that installed one file more, which
  # the next version no longer has and only the older uninstaller knows.
  set(older_version 0.9.0)
  set(older_work "${CMAKE_CURRENT_BINARY_DIR}/older-installer")
  set(older_file "${older_work}/Oude-release-notities.txt")
  file(CONFIGURE OUTPUT "${older_file}" CONTENT "Vijfraad ${older_version}: alleen deze versie installeert dit bestand.\r\n")
  set(VIJFRAAD_OLDER_INSTALLER "${older_work}/Vijfraad-${older_version}-setup.exe"
    CACHE INTERNAL "An older setup program with one file more, for the tests")
  # Compressed quickly, as only the tests unpack it: the script's own SetCompressor is then
  # ignored, which makensis would warn of.
  vijfraad_add_setup(vijfraad_windows_older_installer "${VIJFRAAD_OLDER_INSTALLER}" "${older_version}"
    "${older_work}" "${ico};${older_file}" "-X!pragma warning disable 8020" "-XSetCompressor /FINAL zlib")
endif()
