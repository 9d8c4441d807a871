# Keeps the folders a build happens in out of the optimised programs, so that clones of one commit build the same bytes wherever they lie.
#
# The compiler writes source and build paths into debugging information and __FILE__, and the
# linker's build ID is a hash over all of it. Each folder is mapped to a fixed relative name;
# for generated files in a build folder inside the sources the build folder's map wins, as
# GCC tries the last map given first and Clang the longest. Debug builds keep the real paths
# for the debugger, and so do the fuzzers, whose reports point at the sources.

if(VIJFRAAD_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

set(_path_map_configs "Release,RelWithDebInfo,MinSizeRel")
add_compile_options(
  "$<$<AND:$<CONFIG:${_path_map_configs}>,$<COMPILE_LANGUAGE:C,CXX>>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.;-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
