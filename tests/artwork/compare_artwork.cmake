# Runs the artwork generator into a scratch folder and compares each image it draws (the
# editor's at every scale, the controls') with the committed one. -DGENERATOR=program
# -DCOMMITTED=resources folder -DDRAWN=scratch folder
set(images "")
foreach(suffix "" @150 @200)
  list(APPEND images lunivex/panel${suffix}.png dravimo/panel${suffix}.png knob_strip${suffix}.png)
endforeach()
foreach(control on_off_button kick_button movie_strip switch_strip rocker slider_back
    slider_handle digits vu_on vu_off splash menu_arrow)
  list(APPEND images controls/${control}.png)
endforeach()
file(REMOVE_RECURSE "${DRAWN}")
file(MAKE_DIRECTORY "${DRAWN}/lunivex" "${DRAWN}/dravimo" "${DRAWN}/controls")
execute_process(COMMAND "${GENERATOR}" "${DRAWN}" RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the generator failed (${code}): ${err}")
endif()
set(differ "")
foreach(image ${images})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    "${DRAWN}/${image}" "${COMMITTED}/${image}" RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    string(APPEND differ "  ${image}: drawn ${DRAWN}/${image}\n")
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "Committed images differ from what tools/make_artwork draws now:\n${differ}"
    "Draw them again with: make_artwork resources (see tools/CMakeLists.txt) and commit them.")
endif()
