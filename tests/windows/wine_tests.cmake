# GoogleTest for Windows, and the registration of test programs that CTest runs under Wine in one private prefix a run.
set(VIJFRAAD_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's source (Debian package googletest), built here for Windows")
if(NOT EXISTS "${VIJFRAAD_GOOGLETEST_SOURCE}/CMakeLists.txt")
  message(FATAL_ERROR "${VIJFRAAD_GOOGLETEST_SOURCE} holds no GoogleTest source: install the Debian package googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${VIJFRAAD_GOOGLETEST_SOURCE}" "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

find_program(VIJFRAAD_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
  DOC "Wine's 64-bit loader (Debian package wine64)")
if(NOT VIJFRAAD_WINE)
  message(FATAL_ERROR "/usr/lib/wine/wine64 is missing: install the Debian package wine64")
endif()

# The folders a test program finds its DLLs in: Qt's and the mingw-w64 runtime's.
set(wine_dll_folders "${VIJFRAAD_QT_WINDOWS_PREFIX}/bin")
foreach(dll IN LISTS VIJFRAAD_WINDOWS_RUNTIME_DLLS)
  get_filename_component(folder "${dll}" DIRECTORY)
  list(APPEND wine_dll_folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES wine_dll_folders)
string(REPLACE ";" ":" VIJFRAAD_WINE_DLL_FOLDERS "${wine_dll_folders}")

# One Wine prefix for every test program of a run, made afresh at its start and ended
# with its Wine server at its end.
set(VIJFRAAD_WINE_PREFIX "${PROJECT_BINARY_DIR}/wine-prefix")
set(wine_runner "${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh")
add_test(NAME wine_prefix_start COMMAND bash "${wine_runner}" --start "${VIJFRAAD_WINE_PREFIX}")
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 180 LABELS "wine;windows")
add_test(NAME wine_prefix_end COMMAND bash "${wine_runner}" --end "${VIJFRAAD_WINE_PREFIX}")
set_tests_properties(wine_prefix_end PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60 LABELS "wine;windows")

# Registers the whole test program as one test: each start under Wine costs far more
# than a test case does. platform is the Qt platform the program runs on (offscreen or
# none); LABELS names the test's area, beside the tier wine and the build windows.
function(vijfraad_add_wine_test target platform)
  cmake_parse_arguments(PARSE_ARGV 2 wine "" "TEST_PREFIX" "LABELS")
  set(labels wine windows ${wine_LABELS})
  add_test(NAME ${wine_TEST_PREFIX}${target}
    COMMAND bash "${wine_runner}" "${VIJFRAAD_WINE_PREFIX}" "${VIJFRAAD_WINE_DLL_FOLDERS}" "${platform}"
            $<TARGET_FILE:${target}>)
  set_tests_properties(${wine_TEST_PREFIX}${target} PROPERTIES
    FIXTURES_REQUIRED wine
    LABELS "${labels}"
    TIMEOUT 300)
endfunction()
