# Writes the installer's list of files (cmake -P, from installer.cmake): File lines to install, Delete and RMDir lines to remove, and their size.
# The uninstaller removes files by name, not the folder with all it holds, so that what
# the player put there stays; the list therefore comes from the folder as it was built.
# Input: FOLDER (the Windows folder), EXTRA (files installed beside its top level), OUTPUT.
if(NOT IS_DIRECTORY "${FOLDER}")
  message(FATAL_ERROR "${FOLDER} is missing: the Windows folder is made before the installer")
endif()

# NSIS reads $ as the start of a variable and " as the end of a string.
function(nsis_quote text variable)
  string(REPLACE "$" "$$" text "${text}")
  string(REPLACE "\"" "$\\\"" text "${text}")
  set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

# The quoted NSIS path of a path relative to the install folder ("" for the folder itself).
function(nsis_installed relative variable)
  string(REPLACE "/" "\\" windows "${relative}")
  string(REPLACE "$" "$$" windows "${windows}")
  if(windows STREQUAL "")
    set(${variable} "\"$INSTDIR\"" PARENT_SCOPE)
  else()
    set(${variable} "\"$INSTDIR\\${windows}\"" PARENT_SCOPE)
  endif()
endfunction()

# The top folder's files first, so that each folder is set as the output path once.
file(GLOB_RECURSE relative_files LIST_DIRECTORIES false RELATIVE "${FOLDER}" "${FOLDER}/*")
list(SORT relative_files)
set(top_files "${relative_files}")
list(FILTER top_files EXCLUDE REGEX "/")
list(FILTER relative_files INCLUDE REGEX "/")
set(entries)
foreach(file IN LISTS top_files)
  list(APPEND entries "${file}=${FOLDER}/${file}")
endforeach()
foreach(file IN LISTS EXTRA)
  get_filename_component(name "${file}" NAME)
  list(APPEND entries "${name}=${file}")
endforeach()
foreach(file IN LISTS relative_files)
  list(APPEND entries "${file}=${FOLDER}/${file}")
endforeach()

set(install_lines)
set(remove_lines)
set(folders)
set(bytes 0)
set(current_folder "-")
foreach(entry IN LISTS entries)
  string(REGEX MATCH "^[^=]*" relative "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" source "${entry}")
  get_filename_component(parent "${relative}" DIRECTORY)
  if(NOT parent STREQUAL current_folder)
    set(current_folder "${parent}")
    nsis_installed("${parent}" out_path)
    list(APPEND install_lines "  SetOutPath ${out_path}")
    # Every folder up to the top one, for the uninstaller to remove once empty.
    set(walk "${parent}")
    while(NOT walk STREQUAL "")
      list(APPEND folders "${walk}")
      get_filename_component(walk "${walk}" DIRECTORY)
    endwhile()
  endif()
  nsis_quote("${source}" quoted_source)
  list(APPEND install_lines "  File ${quoted_source}")
  nsis_installed("${relative}" installed)
  list(APPEND remove_lines "  Delete ${installed}")
  file(SIZE "${source}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()

# Inner folders before the folders that hold them.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  nsis_installed("${folder}" installed)
  list(APPEND remove_lines "  RMDir ${installed}")
endforeach()

# The list of installed apps shows EstimatedSize in KB.
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
list(JOIN install_lines "\n" install_text)
list(JOIN remove_lines "\n" remove_text)
file(WRITE "${OUTPUT}.new" "; Made by installer_files.cmake from ${FOLDER}: do not edit.
!define VIJFRAAD_SIZE_KB ${kilobytes}
!macro VIJFRAAD_INSTALL_FILES
${install_text}
!macroend
!macro VIJFRAAD_REMOVE_FILES
${remove_text}
!macroend
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
