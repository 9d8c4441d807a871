# Cross-builds for 64-bit Windows with mingw-w64 and a Qt 6.4.2 built for Windows: a prebuilt archive where one lies beside the checkout, else the one scripts/build-qt-windows.sh builds into the user's cache.
#
# The prebuilt archive (VIJFRAAD_QT_WINDOWS_SHARED/qt6-windows.tar.xz, by default
# ../shared/qt6-windows) is unpacked into the build folder; without it the Qt prefix in
# $XDG_CACHE_HOME/vijfraad is used. Qt's own toolchain file finds the prefix wherever it lies
# and chain-loads the project's mingw-w64 one. CMake reads a toolchain file again for every
# compiler check, from a scratch folder, so the chosen prefix is passed on through the
# environment, as Qt's file does.
set(VIJFRAAD_QT_WINDOWS_SOURCE_VERSION "6.4.2+dfsg-10")
if(DEFINED ENV{VIJFRAAD_QT_WINDOWS_PREFIX} AND NOT "$ENV{VIJFRAAD_QT_WINDOWS_PREFIX}" STREQUAL "")
  set(VIJFRAAD_QT_WINDOWS_PREFIX "$ENV{VIJFRAAD_QT_WINDOWS_PREFIX}")
else()
  if(DEFINED ENV{VIJFRAAD_QT_WINDOWS_SHARED} AND NOT "$ENV{VIJFRAAD_QT_WINDOWS_SHARED}" STREQUAL "")
    set(_vijfraad_shared "$ENV{VIJFRAAD_QT_WINDOWS_SHARED}")
  else()
    get_filename_component(_vijfraad_shared "${CMAKE_CURRENT_LIST_DIR}/../../shared/qt6-windows" ABSOLUTE)
  endif()
  set(_vijfraad_archive "${_vijfraad_shared}/qt6-windows.tar.xz")
  if(DEFINED ENV{XDG_CACHE_HOME} AND IS_ABSOLUTE "$ENV{XDG_CACHE_HOME}")
    set(_vijfraad_cache "$ENV{XDG_CACHE_HOME}")
  else()
    set(_vijfraad_cache "$ENV{HOME}/.cache")
  endif()
  set(_vijfraad_built "${_vijfraad_cache}/vijfraad/qt6-windows-${VIJFRAAD_QT_WINDOWS_SOURCE_VERSION}/prefix")

  if(EXISTS "${_vijfraad_archive}")
    set(VIJFRAAD_QT_WINDOWS_PREFIX "${CMAKE_BINARY_DIR}/qt6-windows")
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
  elseif(EXISTS "${_vijfraad_built}/.complete")
    set(VIJFRAAD_QT_WINDOWS_PREFIX "${_vijfraad_built}")
  else()
    message(FATAL_ERROR "There is no Qt for Windows yet: run `bash scripts/build-qt-windows.sh` once "
                        "(about 35 minutes on two cores; it builds into ${_vijfraad_built}), or put a "
                        "prebuilt qt6-windows.tar.xz in ${_vijfraad_shared}")
  endif()
  set(ENV{VIJFRAAD_QT_WINDOWS_PREFIX} "${VIJFRAAD_QT_WINDOWS_PREFIX}")
endif()
set(VIJFRAAD_QT_WINDOWS_PREFIX "${VIJFRAAD_QT_WINDOWS_PREFIX}" CACHE INTERNAL "The Qt for Windows the build uses")

set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
include("${VIJFRAAD_QT_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake")
