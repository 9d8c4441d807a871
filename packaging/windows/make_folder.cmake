# Fills the Windows folder and zips it (cmake -P, from CMakeLists.txt): programs, Qt, runtime, data, texts and licences.
# Made afresh each time, so that nothing left from an earlier build slips into the zip.
# Every date that lands in the folder's binaries and the zip is the sources' date, read from
# SOURCE_DATE_FILE, so that two builds of the same sources make the same bytes.
file(STRINGS "${SOURCE_DATE_FILE}" source_date LIMIT_COUNT 1)
if(NOT source_date MATCHES "^[0-9]+$")
  message(FATAL_ERROR "${SOURCE_DATE_FILE} holds no date: \"${source_date}\"")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${source_date}")

file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/licenses")

file(COPY ${PROGRAMS} ${RUNTIME} ${DATA} DESTINATION "${FOLDER}")
# QT: Qt's DLLs, each as FOLDER=FILE, FOLDER relative to the Windows folder.
foreach(entry IN LISTS QT)
  string(REGEX MATCH "^[^=]*" place "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" source "${entry}")
  file(COPY "${source}" DESTINATION "${FOLDER}/${place}")
endforeach()

# The player gets no debugging symbols, as with the Debian package: the programs and every
# DLL beside them (Qt's and the runtime's come with theirs, more than half the folder).
# A PE file loads through its import and export tables, so the symbol table goes too.
# binutils writes each file's PE header anew, dated SOURCE_DATE_EPOCH where that is set and
# the time of stripping elsewhere: so every program and DLL here is dated at the sources.
if(STRIP)
  file(GLOB_RECURSE binaries "${FOLDER}/*.exe" "${FOLDER}/*.dll")
  foreach(binary IN LISTS binaries)
    execute_process(COMMAND "${STRIP}" --strip-all "${binary}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "could not strip ${binary}")
    endif()
  endforeach()
endif()

# The committed signatures, attached to the stripped programs and DLLs: all, or none where
# none is for them (attach_signatures.sh). A folder half signed is not left behind.
if(ATTACH)
  get_filename_component(folder_name "${FOLDER}" NAME)
  file(GLOB_RECURSE binaries RELATIVE "${FOLDER}" "${FOLDER}/*.exe" "${FOLDER}/*.dll")
  list(SORT binaries)
  set(entries)
  foreach(binary IN LISTS binaries)
    list(APPEND entries "${folder_name}/${binary}=${FOLDER}/${binary}")
  endforeach()
  execute_process(COMMAND bash "${ATTACH}" decide "${SIGNATURES}" "${SIGNING_STATE}" "--collect=${SIGNING_COLLECT}"
                          ${entries}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${FOLDER}")
    file(REMOVE "${ZIP}")
    message(FATAL_ERROR "the Windows folder's signatures do not fit (see above)")
  endif()
endif()

# Texts with Windows line ends, which every editor there shows as lines. With BOM, the text
# starts with UTF-8's byte order mark, by which every Notepad since Windows 2000 reads it
# as UTF-8: without one, Notepad before Windows 10's of 2019 reads it in the ANSI code page.
function(copy_text source destination)
  cmake_parse_arguments(PARSE_ARGV 2 copy "BOM" "" "")
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  if(copy_BOM)
    string(ASCII 239 187 191 bom)
    set(text "${bom}${text}")
  endif()
  file(WRITE "${destination}" "${text}")
endfunction()

foreach(text IN LISTS TEXTS)
  get_filename_component(name "${text}" NAME)
  if(name STREQUAL "README.txt")
    copy_text("${text}" "${FOLDER}/${name}")
  else()
    copy_text("${text}" "${FOLDER}/licenses/${name}")
  endif()
endforeach()
# The players' rules, in Dutch with its accents (één), for Notepad.
copy_text("${RULES}" "${FOLDER}/Spelregels.txt" BOM)
foreach(entry IN LISTS LICENCES)
  string(REGEX MATCH "^[^=]*" name "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" source "${entry}")
  copy_text("${source}" "${FOLDER}/licenses/${name}")
endforeach()

# The zip holds the folder itself, so that unpacking it anywhere gives one folder.
file(REMOVE "${ZIP}")
execute_process(COMMAND "${PYTHON}" "${MAKE_ZIP}" "${FOLDER}" "${ZIP}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not zip ${FOLDER}")
endif()
