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
set(installer_dir "${CMAKE_CURRENT_BINARY_DIR}/installer")
set(VIJFRAAD_INSTALLER_FILES "${installer_dir}/installed_files.nsh")
# The licence as the folder holds it, with the Windows line ends the licence page shows.
set(VIJFRAAD_INSTALLER_LICENSE "${folder}/licenses/LICENSE.txt")
set(nsi "${installer_dir}/installer.nsi")
configure_file(installer.nsi.in "${nsi}" @ONLY)

add_custom_command(
  OUTPUT "${VIJFRAAD_INSTALLER}"
  COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${folder}" "-DEXTRA=${ico}" "-DOUTPUT=${VIJFRAAD_INSTALLER_FILES}"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/installer_files.cmake"
  COMMAND "${VIJFRAAD_MAKENSIS}" -V2 -NOCD "${nsi}"
  DEPENDS "${zip}" "${ico}" "${nsi}" "${CMAKE_CURRENT_SOURCE_DIR}/installer_files.cmake"
  WORKING_DIRECTORY "${installer_dir}"
  COMMENT "Making the Windows setup program Vijfraad-${PROJECT_VERSION}-setup.exe"
  VERBATIM)
add_custom_target(vijfraad_windows_installer ALL DEPENDS "${VIJFRAAD_INSTALLER}")
