# Gives optimised Linux builds the hardening Debian builds its packages with (fortified libc calls, stack protector, full RELRO).
#
# The flags come from dpkg-buildflags where it exists, so the programs are hardened exactly as a
# Debian build of this release would be; elsewhere the same flags are written out here.
# Only optimised configurations get them: _FORTIFY_SOURCE checks nothing without optimisation,
# and the sanitizer and fuzzing builds instrument the same calls themselves.

if(NOT VIJFRAAD_HARDENING
   OR VIJFRAAD_SANITIZE OR VIJFRAAD_FUZZ
   OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux"
   OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

set(_hardening_configs "Release,RelWithDebInfo,MinSizeRel")

find_program(VIJFRAAD_DPKG_BUILDFLAGS dpkg-buildflags
  DOC "dpkg-buildflags (Debian package dpkg-dev), the source of the release hardening flags")

if(VIJFRAAD_DPKG_BUILDFLAGS)
  # A maintainer's own DEB_BUILD_MAINT_OPTIONS come last, so they can still switch a feature off.
  set(_maint_options "hardening=+all $ENV{DEB_BUILD_MAINT_OPTIONS}")
  # A cross-build takes the flags of the machine it builds for, which its toolchain file names.
  set(_host_arch)
  if(VIJFRAAD_DEB_HOST_ARCH)
    set(_host_arch "DEB_HOST_ARCH=${VIJFRAAD_DEB_HOST_ARCH}")
  endif()
  foreach(_kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env "DEB_BUILD_MAINT_OPTIONS=${_maint_options}" ${_host_arch}
              "${VIJFRAAD_DPKG_BUILDFLAGS}" --get ${_kind}
      # The build path is mapped relative to this folder, which keeps the binaries reproducible.
      WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
      OUTPUT_VARIABLE _flags
      OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE _status)
    if(NOT _status EQUAL 0)
      message(FATAL_ERROR "${VIJFRAAD_DPKG_BUILDFLAGS} --get ${_kind} failed (${_status})")
    endif()
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    set(_dpkg_${_kind} ${_flags})
  endforeach()
  set(_compile_flags ${_dpkg_CPPFLAGS} ${_dpkg_CXXFLAGS})
  # The build type keeps choosing optimisation and debug information: Release's -O3 is what the
  # benchmarks measure, and the packaged programs are stripped anyway.
  list(FILTER _compile_flags EXCLUDE REGEX "^-(O[0-9a-z]*|g[0-9a-z-]*)$")
  # Qt is built with reduce_relocations and refuses -fPIE; its targets add -fPIC instead, which
  # makes the same position-independent executables.
  list(FILTER _compile_flags EXCLUDE REGEX "^-f(PIE|pie)$")
  set(_link_flags ${_dpkg_LDFLAGS})
  set(_source "dpkg-buildflags")
else()
  set(_compile_flags -D_FORTIFY_SOURCE=2 -fstack-protector-strong -Wformat -Werror=format-security)
  set(_link_flags -Wl,-z,relro -Wl,-z,now)
  set(_source "built-in defaults")
endif()

add_compile_options("$<$<CONFIG:${_hardening_configs}>:${_compile_flags}>")
add_link_options("$<$<CONFIG:${_hardening_configs}>:${_link_flags}>")

list(JOIN _compile_flags " " _shown_compile)
list(JOIN _link_flags " " _shown_link)
message(STATUS "Hardening (${_source}) for optimised builds: ${_shown_compile}; linking: ${_shown_link}")
