# Debian's mingw-w64 cross compilers for 64-bit Windows (posix threads), for the suite and for the Qt it builds, with the same hardening as the Linux release.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Libraries, headers and packages come from the cross root; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The stack protector and fortified calls, as dpkg-buildflags gives the Linux build; mingw-w64
# takes both from libssp, which gcc links whenever the protector is on at link time too.
set(CMAKE_C_FLAGS_INIT "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
set(CMAKE_CXX_FLAGS_INIT "-fstack-protector-strong -D_FORTIFY_SOURCE=2")
# ASLR with 64-bit entropy and no-execute data stated outright rather than left to binutils'
# defaults, which have changed before; no link time in the header, so builds can be repeated.
set(_vijfraad_link_flags
    "-fstack-protector-strong -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat -Wl,--no-insert-timestamp")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_vijfraad_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_vijfraad_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_vijfraad_link_flags}")
