# Compares the dynamic symbols the shared object defines with the global
# list of the version script, both ways.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE nm_output RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" nm_lines "${nm_output}")
set(exported "")
foreach(nm_line IN LISTS nm_lines)
  # "address type name": the version node (type A) is not a symbol.
  if(nm_line MATCHES "^[0-9a-fA-F]+ ([A-Za-z]) ([^@ ]+)")
    if(NOT CMAKE_MATCH_1 STREQUAL "A")
      list(APPEND exported "${CMAKE_MATCH_2}")
    endif()
  endif()
endforeach()

file(READ ${EXPORTS_MAP} map_text)
string(REGEX REPLACE "/\\*[^*]*\\*/" "" map_text "${map_text}")
string(REGEX MATCH "global:([^}]*)local:" global_block "${map_text}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" expected "${CMAKE_MATCH_1}")

list(SORT exported)
list(REMOVE_DUPLICATES exported)
list(SORT expected)
if(NOT exported STREQUAL expected)
  message(FATAL_ERROR "exported symbols differ\n  exported: ${exported}\n  expected: ${expected}")
endif()
# The version script lists exactly what the public header marks for export,
# so a new entry point cannot be left out of both the map and this test.
file(READ ${HEADER} header_text)
string(REGEX MATCHALL "\nQEB_SUBPARSE_API [^;(\\[]*" declarations "${header_text}")
set(declared "")
foreach(declaration IN LISTS declarations)
  string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*$" name "${declaration}")
  list(APPEND declared "${name}")
endforeach()
list(SORT declared)
if(NOT declared STREQUAL expected)
  message(FATAL_ERROR "header and version script differ\n  header: ${declared}\n  map: ${expected}")
endif()
list(LENGTH exported count)
message(STATUS "exports match: ${count} symbols")
