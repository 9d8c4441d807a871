# Cross-builds for s390x, big-endian with an unsigned char, with Debian's cross compiler against the s390x root of scripts/make-s390x-root.sh, and runs what it builds under qemu's user-mode emulator.
#
# VIJFRAAD_S390X_ROOT in the environment names the root; otherwise it is build/s390x-root in
# the clone, where the script makes it. CMake reads a toolchain file again for every compiler
# check, from a scratch folder, so the root is passed on through the environment.
if(DEFINED ENV{VIJFRAAD_S390X_ROOT} AND NOT "$ENV{VIJFRAAD_S390X_ROOT}" STREQUAL "")
  set(VIJFRAAD_S390X_ROOT "$ENV{VIJFRAAD_S390X_ROOT}")
else()
  get_filename_component(VIJFRAAD_S390X_ROOT "${CMAKE_CURRENT_LIST_DIR}/../build/s390x-root" ABSOLUTE)
  set(ENV{VIJFRAAD_S390X_ROOT} "${VIJFRAAD_S390X_ROOT}")
endif()
if(NOT EXISTS "${VIJFRAAD_S390X_ROOT}/.vijfraad-s390x-root")
  message(FATAL_ERROR "There is no s390x root in ${VIJFRAAD_S390X_ROOT} yet: run "
                      "`bash scripts/make-s390x-root.sh --if-needed` once (as root, a few seconds to a minute)")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(CMAKE_C_COMPILER s390x-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER s390x-linux-gnu-g++)
# Headers and libraries, the C and C++ runtimes' among them, come from the root alone.
set(CMAKE_SYSROOT "${VIJFRAAD_S390X_ROOT}")
# Debian's multiarch folders (lib/s390x-linux-gnu): CMake reads them off the compiler's link
# line, which it cannot parse where the root's path holds a space.
set(CMAKE_LIBRARY_ARCHITECTURE s390x-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's name for it, for dpkg-buildflags' hardening flags (cmake/DebianHardening.cmake).
set(VIJFRAAD_DEB_HOST_ARCH s390x)
# moc, rcc and uic are the build machine's own, of the same Qt version: Qt's packages look
# for their tools' packages in QT_HOST_PATH_CMAKE_DIR first. The root's are s390x programs,
# which the build machine would hand to the shell as scripts.
set(QT_HOST_PATH /usr)
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
  OUTPUT_VARIABLE _vijfraad_build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE _vijfraad_status)
if(NOT _vijfraad_status EQUAL 0 OR _vijfraad_build_multiarch STREQUAL "")
  message(FATAL_ERROR "dpkg-architecture (Debian package dpkg-dev) cannot name the build machine's architecture")
endif()
set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/${_vijfraad_build_multiarch}/cmake")

find_program(VIJFRAAD_QEMU_S390X qemu-s390x-static NO_CMAKE_FIND_ROOT_PATH
  DOC "qemu's user-mode emulator for s390x (Debian package qemu-user-static)")
if(NOT VIJFRAAD_QEMU_S390X)
  message(FATAL_ERROR "qemu-s390x-static is missing: install the Debian package qemu-user-static")
endif()
# QEMU_LD_PREFIX, not -L: a test program that starts a copy of itself (as another user, say)
# hands the root on to the emulator it starts it with, named by VIJFRAAD_TEST_EMULATOR
# (tests/support/unprivileged_rerun_unix.cpp). No binfmt registration is needed.
set(CMAKE_CROSSCOMPILING_EMULATOR
  /usr/bin/env "QEMU_LD_PREFIX=${VIJFRAAD_S390X_ROOT}" "VIJFRAAD_TEST_EMULATOR=${VIJFRAAD_QEMU_S390X}"
  "${VIJFRAAD_QEMU_S390X}")
