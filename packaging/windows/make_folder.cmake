# Fills the Windows folder and zips it (cmake -P, from CMakeLists.txt): programs, Qt, runtime, data, texts and licences.
# Made afresh each time, so that nothing left from an earlier build slips into the zip.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/platforms" "${FOLDER}/styles" "${FOLDER}/licenses")

file(COPY ${PROGRAMS} "${QT_PREFIX}/bin/Qt6Core.dll" "${QT_PREFIX}/bin/Qt6Gui.dll" "${QT_PREFIX}/bin/Qt6Widgets.dll"
     ${RUNTIME} ${DATA} DESTINATION "${FOLDER}")
file(COPY "${QT_PREFIX}/plugins/platforms/qwindows.dll" DESTINATION "${FOLDER}/platforms")
file(COPY "${QT_PREFIX}/plugins/styles/qwindowsvistastyle.dll" DESTINATION "${FOLDER}/styles")

# The player gets no debugging symbols, as with the Debian package: the programs and every
# DLL beside them (Qt's and the runtime's come with theirs, more than half the folder).
# A PE file loads through its import and export tables, so the symbol table goes too.
if(STRIP)
  file(GLOB_RECURSE binaries "${FOLDER}/*.exe" "${FOLDER}/*.dll")
  foreach(binary IN LISTS binaries)
    execute_process(COMMAND "${STRIP}" --strip-all "${binary}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "could not strip ${binary}")
    endif()
  endforeach()
endif()

# Texts with Windows line ends, which every editor there shows as lines.
function(copy_text source destination)
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "@PROJECT_VERSION@" "${VERSION}" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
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
foreach(entry IN LISTS LICENCES)
  string(REGEX MATCH "^[^=]*" name "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" source "${entry}")
  copy_text("${source}" "${FOLDER}/licenses/${name}")
endforeach()

# The zip holds the folder itself, so that unpacking it anywhere gives one folder.
get_filename_component(parent "${FOLDER}" DIRECTORY)
get_filename_component(folder_name "${FOLDER}" NAME)
file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip "${folder_name}"
  WORKING_DIRECTORY "${parent}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not zip ${FOLDER}")
endif()
