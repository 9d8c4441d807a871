# Writes SHA256SUMS beside the artefacts, in sha256sum's format, so a build can be checked against another (`sha256sum -c SHA256SUMS`).
#
# Run as `cmake -DFILES=<files> -DOUTPUT=<SHA256SUMS> -P Sha256Sums.cmake` for files beside OUTPUT.
# The files are listed by name, in name order.

if(NOT FILES OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "usage: cmake -DFILES=<files> -DOUTPUT=<SHA256SUMS> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

set(entries)
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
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
