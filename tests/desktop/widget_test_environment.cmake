# Read by CTest after the discovered GoogleTest lists: every widget test runs on the offscreen
# platform, and without the leak checker, since uninstrumented system libraries (fontconfig
# among them) keep memory until exit.
foreach(test IN LISTS desktop_tests_TESTS picture_forms_tests_TESTS)
  set_tests_properties("${test}" PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 120)
endforeach()
