# cmake -DPLUGHOST=<tool> -DOUT=<file.1.gz> -P write-man-page.cmake: the tool's manual page,
# compressed (without a time stamp, so the same page gives the same bytes).
execute_process(COMMAND ${PLUGHOST} --man COMMAND gzip -9n OUTPUT_FILE ${OUT}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "could not write the manual page: ${result}")
endif()
