# Cross-builds for 64-bit Windows with mingw-w64 and the Qt for Windows that scripts/build-qt-windows.sh keeps in the user's cache under the recipe it was made by.
#
# The script names the folder of the current recipe's Qt and fills it, from a prebuilt archive
# of the same recipe beside the clone or by building, when run with --if-needed; a Qt made by
# another recipe is never used. VIJFRAAD_QT_WINDOWS_PREFIX in the environment names a Qt prefix
# outright. Qt's own toolchain file finds the prefix wherever it lies and chain-loads the
# project's mingw-w64 one. CMake reads a toolchain file again for every compiler check, from a
# scratch folder, so the chosen prefix is passed on through the environment, as Qt's file does.
if(DEFINED ENV{VIJFRAAD_QT_WINDOWS_PREFIX} AND NOT "$ENV{VIJFRAAD_QT_WINDOWS_PREFIX}" STREQUAL "")
  set(VIJFRAAD_QT_WINDOWS_PREFIX "$ENV{VIJFRAAD_QT_WINDOWS_PREFIX}")
else()
  set(_vijfraad_qt_script "${CMAKE_CURRENT_LIST_DIR}/../scripts/build-qt-windows.sh")
  execute_process(COMMAND bash "${_vijfraad_qt_script}" --prefix
                  OUTPUT_VARIABLE VIJFRAAD_QT_WINDOWS_PREFIX
                  OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _vijfraad_status)
  if(NOT _vijfraad_status EQUAL 0 OR VIJFRAAD_QT_WINDOWS_PREFIX STREQUAL "")
    message(FATAL_ERROR "${_vijfraad_qt_script} --prefix failed (${_vijfraad_status})")
  endif()
  if(NOT EXISTS "${VIJFRAAD_QT_WINDOWS_PREFIX}/.complete")
    message(FATAL_ERROR "There is no Qt for Windows of the current recipe yet: run "
                        "`bash scripts/build-qt-windows.sh --if-needed` once (about 35 minutes on two "
                        "cores; it builds into ${VIJFRAAD_QT_WINDOWS_PREFIX}, or unpacks a prebuilt "
                        "copy of the same recipe from ../shared/qt6-windows)")
  endif()
  set(ENV{VIJFRAAD_QT_WINDOWS_PREFIX} "${VIJFRAAD_QT_WINDOWS_PREFIX}")
endif()
set(VIJFRAAD_QT_WINDOWS_PREFIX "${VIJFRAAD_QT_WINDOWS_PREFIX}" CACHE INTERNAL "The Qt for Windows the build uses")

set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
include("${VIJFRAAD_QT_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake")
