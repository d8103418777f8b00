# The shared object names its major version in its SONAME, so a player
# linked against it refuses an incompatible successor.
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "\\(SONAME\\)[^\n]*" sonames "${dynamic}")
if(NOT sonames MATCHES "^\\(SONAME\\)[^[]*\\[([^]]*)\\]$" OR NOT CMAKE_MATCH_1 STREQUAL EXPECTED)
  message(FATAL_ERROR "SONAME entries of ${LIBRARY}: '${sonames}', expected exactly [${EXPECTED}]")
endif()
message(STATUS "SONAME ${CMAKE_MATCH_1}")
