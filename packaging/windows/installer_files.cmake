# Writes the installer's lists of files (cmake -P, from installer.cmake): the list setup leaves in the install folder, and File, RMDir and per-file lines with their size.
# The uninstaller removes files by name, not the folder with all it holds, so that what
# the player put there stays; the list therefore comes from the folder as it was built.
# The same list, left in the install folder, tells the next setup that the folder is an
# earlier install and which of its files setup put there.
# Input: FOLDER (the Windows folder), EXTRA (files installed beside its top level),
# OUTPUT (the NSIS include), LIST (the list file to write), VERSION.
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

get_filename_component(list_name "${LIST}" NAME)
set(install_lines)
set(listed)
set(folders)
set(bytes 0)
set(current_folder "-")
foreach(entry IN LISTS entries)
  string(REGEX MATCH "^[^=]*" relative "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" source "${entry}")
  # Setup reads its list back as plain bytes, and compares names without regard to case.
  if(relative MATCHES "[^ -~]")
    message(FATAL_ERROR "${relative}: the installed files' names must be ASCII")
  endif()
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
  string(REPLACE "/" "\\" windows "${relative}")
  list(APPEND listed "${windows}")
  file(SIZE "${source}" size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
# The list and the uninstaller are setup's files too.
list(APPEND listed "${list_name}" "Uninstall.exe")

# Inner folders before the folders that hold them.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
set(folder_lines)
foreach(folder IN LISTS folders)
  nsis_installed("${folder}" installed)
  list(APPEND folder_lines "  RMDir ${installed}")
endforeach()

# Its first line names the suite, by which setup knows the folder for an earlier install.
list(JOIN listed "\r\n" list_text)
file(WRITE "${LIST}.new" "Vijfraad ${VERSION}\r\n${list_text}\r\n")
file(COPY_FILE "${LIST}.new" "${LIST}" ONLY_IF_DIFFERENT)
file(REMOVE "${LIST}.new")
file(SIZE "${LIST}" size)
math(EXPR bytes "${bytes} + ${size}")

set(each_lines)
foreach(file IN LISTS listed)
  nsis_quote("${file}" quoted)
  list(APPEND each_lines "  !insertmacro \${action} ${quoted}")
endforeach()
list(JOIN each_lines "\n" each_text)
list(LENGTH listed listed_count)

# The list of installed apps shows EstimatedSize in KB.
math(EXPR kilobytes "(${bytes} + 1023) / 1024")
list(JOIN install_lines "\n" install_text)
list(JOIN folder_lines "\n" folder_text)
nsis_quote("${LIST}" quoted_list)
nsis_quote("${list_name}" quoted_list_name)
file(WRITE "${OUTPUT}.new" "; Made by installer_files.cmake from ${FOLDER}: do not edit.
!define VIJFRAAD_SIZE_KB ${kilobytes}
!define VIJFRAAD_LIST ${quoted_list}
!define VIJFRAAD_LIST_NAME ${quoted_list_name}
; The program files, without the list and the uninstaller.
!macro VIJFRAAD_INSTALL_FILES
${install_text}
!macroend
; The folders below the install folder, inner ones first.
!macro VIJFRAAD_REMOVE_FOLDERS
${folder_text}
!macroend
; Every file the list names, the list and the uninstaller among them, the list last but one.
!define VIJFRAAD_LISTED_COUNT ${listed_count}
!macro VIJFRAAD_FOR_EACH_FILE action
${each_text}
!macroend
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
