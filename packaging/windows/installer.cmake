# The Windows setup program Vijfraad-<version>-setup.exe beside the zip, made with NSIS from the Windows folder; included by CMakeLists.txt.
find_program(VIJFRAAD_MAKENSIS makensis DOC "makensis (Debian package nsis), makes the Windows setup program")
if(NOT VIJFRAAD_MAKENSIS)
  message(FATAL_ERROR "makensis is missing: install the Debian package nsis")
endif()
# Debian's nsis has carried the 64-bit Unicode stubs since 3.0; a build without them
# would make a setup program Wine's 64-bit loader cannot run.
get_filename_component(makensis_bin "${VIJFRAAD_MAKENSIS}" DIRECTORY)
if(NOT EXISTS "${makensis_bin}/../share/nsis/Stubs/lzma_solid-amd64-unicode")
  message(FATAL_ERROR "${VIJFRAAD_MAKENSIS} has no amd64-unicode stubs: install Debian's nsis package")
endif()

set(VIJFRAAD_INSTALLER "${PROJECT_BINARY_DIR}/Vijfraad-${PROJECT_VERSION}-setup.exe"
  CACHE INTERNAL "The Windows setup program, for the tests")
set(VIJFRAAD_WINDOWS_ICO "${ico}" CACHE INTERNAL "The suite's Windows icon, for the tests")
# The licence as the folder holds it, with the Windows line ends the licence page shows.
set(VIJFRAAD_INSTALLER_LICENSE "${folder}/licenses/LICENSE.txt")
set(nsi "${CMAKE_CURRENT_BINARY_DIR}/installer.nsi")
configure_file(installer.nsi.in "${nsi}" @ONLY)

# Makes a setup program of the given version from the Windows folder and the extra files
# beside its top level, in a working folder of its own. The version, the list of files
# and the output reach the one script on makensis's command line, with any further
# makensis options given.
function(vijfraad_add_setup target output version work extra_files)
  set(files "${work}/installed_files.nsh")
  # The working folder must be there before the first build: ninja enters it before the
  # command's first step runs.
  file(MAKE_DIRECTORY "${work}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${folder}" "-DEXTRA=${extra_files}" "-DOUTPUT=${files}"
            "-DLIST=${work}/Vijfraad-files.txt" "-DVERSION=${version}"
            -P "${CMAKE_CURRENT_SOURCE_DIR}/installer_files.cmake"
    COMMAND "${VIJFRAAD_MAKENSIS}" -V2 -NOCD -INPUTCHARSET UTF8 ${ARGN}
            "-DVIJFRAAD_VERSION=${version}" "-DVIJFRAAD_FILES=${files}" "-DVIJFRAAD_SETUP=${output}" "${nsi}"
    DEPENDS "${zip}" ${extra_files} "${nsi}" "${CMAKE_CURRENT_SOURCE_DIR}/installer_files.cmake"
    WORKING_DIRECTORY "${work}"
    COMMENT "Making the Windows setup program ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()

vijfraad_add_setup(vijfraad_windows_installer "${VIJFRAAD_INSTALLER}" "${PROJECT_VERSION}"
  "${CMAKE_CURRENT_BINARY_DIR}/installer" "${ico}")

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
