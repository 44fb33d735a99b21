# cmake -DREADELF=... -DFILE=... -DPATTERN=... -P CheckNotLinked.cmake: fails when FILE needs a
# library matching PATTERN at its start (readelf -d, the NEEDED entries).
execute_process(COMMAND ${READELF} -d ${FILE} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} -d ${FILE} failed")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]*\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  if(entry MATCHES "\\[(${PATTERN})[^]]*\\]")
    message(FATAL_ERROR "${FILE} links ${CMAKE_MATCH_0}, which only its modules may load")
  endif()
endforeach()
