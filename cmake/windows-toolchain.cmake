# Cross-builds for 64-bit Windows with mingw-w64 and the Qt kept beside the checkout, unpacked into the build folder.
#
# The Qt is ../shared/qt6-windows/qt6-windows.tar.xz (VIJFRAAD_QT_WINDOWS_ARCHIVE); its own
# toolchain file finds the prefix wherever it lies and chain-loads the mingw-w64 one beside
# the archive. CMake reads a toolchain file again for every compiler check, from a scratch
# folder, so the unpacked prefix is passed on through the environment, as Qt's file does.
if(DEFINED ENV{VIJFRAAD_QT_WINDOWS_PREFIX} AND NOT "$ENV{VIJFRAAD_QT_WINDOWS_PREFIX}" STREQUAL "")
  set(VIJFRAAD_QT_WINDOWS_PREFIX "$ENV{VIJFRAAD_QT_WINDOWS_PREFIX}")
  set(VIJFRAAD_QT_WINDOWS_SHARED "$ENV{VIJFRAAD_QT_WINDOWS_SHARED}")
else()
  get_filename_component(_vijfraad_shared "${CMAKE_CURRENT_LIST_DIR}/../../shared/qt6-windows" ABSOLUTE)
  set(VIJFRAAD_QT_WINDOWS_SHARED "${_vijfraad_shared}" CACHE PATH
    "Folder holding qt6-windows.tar.xz and the mingw-w64 toolchain file for it")
  set(VIJFRAAD_QT_WINDOWS_PREFIX "${CMAKE_BINARY_DIR}/qt6-windows" CACHE PATH
    "Where the Windows Qt is unpacked")
  set(_vijfraad_archive "${VIJFRAAD_QT_WINDOWS_SHARED}/qt6-windows.tar.xz")
  if(NOT EXISTS "${_vijfraad_archive}")
    message(FATAL_ERROR "${_vijfraad_archive} is missing: the Windows build needs the shared folder "
                        "beside the checkout (or VIJFRAAD_QT_WINDOWS_SHARED naming it)")
  endif()
  # Unpacked again whenever the archive changes; the stamp holds the archive's hash.
  file(SHA256 "${_vijfraad_archive}" _vijfraad_archive_hash)
  set(_vijfraad_stamp "${VIJFRAAD_QT_WINDOWS_PREFIX}/.unpacked-from")
  set(_vijfraad_unpacked "")
  if(EXISTS "${_vijfraad_stamp}")
    file(READ "${_vijfraad_stamp}" _vijfraad_unpacked)
  endif()
  if(NOT _vijfraad_unpacked STREQUAL _vijfraad_archive_hash)
    message(STATUS "Unpacking ${_vijfraad_archive} into ${VIJFRAAD_QT_WINDOWS_PREFIX}")
    file(REMOVE_RECURSE "${VIJFRAAD_QT_WINDOWS_PREFIX}")
    file(ARCHIVE_EXTRACT INPUT "${_vijfraad_archive}" DESTINATION "${VIJFRAAD_QT_WINDOWS_PREFIX}")
    file(WRITE "${_vijfraad_stamp}" "${_vijfraad_archive_hash}")
  endif()
  set(ENV{VIJFRAAD_QT_WINDOWS_PREFIX} "${VIJFRAAD_QT_WINDOWS_PREFIX}")
  set(ENV{VIJFRAAD_QT_WINDOWS_SHARED} "${VIJFRAAD_QT_WINDOWS_SHARED}")
endif()

set(QT_CHAINLOAD_TOOLCHAIN_FILE "${VIJFRAAD_QT_WINDOWS_SHARED}/mingw-w64-x86_64.cmake")
include("${VIJFRAAD_QT_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake")
