# Writes SHA256SUMS beside the artefacts, in sha256sum's format, so a build can be checked against another (`sha256sum -c SHA256SUMS`).
#
# Run by CPack after packing (CPACK_POST_BUILD_SCRIPTS), for the packages it made, or as
# `cmake -DFILES=<files> -DOUTPUT=<SHA256SUMS> -P Sha256Sums.cmake`. The files are listed by
# name, in name order, and must lie in the folder SHA256SUMS is written to.

if(DEFINED CPACK_PACKAGE_FILES)
  set(FILES "${CPACK_PACKAGE_FILES}")
  list(GET FILES 0 first)
  get_filename_component(folder "${first}" DIRECTORY)
  set(OUTPUT "${folder}/SHA256SUMS")
endif()
if(NOT FILES OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "usage: cmake -DFILES=<files> -DOUTPUT=<SHA256SUMS> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

get_filename_component(folder "${OUTPUT}" DIRECTORY)
set(entries)
foreach(file IN LISTS FILES)
  get_filename_component(file_folder "${file}" DIRECTORY)
  get_filename_component(name "${file}" NAME)
  if(NOT file_folder STREQUAL folder)
    message(FATAL_ERROR "${file} is not in ${folder}, beside the SHA256SUMS that lists it")
  endif()
  file(SHA256 "${file}" digest)
  list(APPEND entries "${name}=${digest}")
endforeach()
list(SORT entries)
set(text "")
foreach(entry IN LISTS entries)
  string(REGEX MATCH "^[^=]*" name "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" digest "${entry}")
  string(APPEND text "${digest}  ${name}\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
