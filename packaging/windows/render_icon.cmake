# Renders the suite's SVG icon at every size the Windows .ico holds (cmake -P, from CMakeLists.txt).
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  execute_process(
    COMMAND "${RSVG_CONVERT}" --width ${size} --height ${size} --format png
            --output "${FOLDER}/vijfraad-${size}.png" "${SVG}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "rsvg-convert could not render ${SVG} at ${size} px")
  endif()
endforeach()
