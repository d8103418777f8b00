# --chunk 1 sends every byte as its own piece: the capture of the library's
# messages must not cost system calls per piece (it once took six, and the
# kernel time outweighed the library's work a hundredfold). Runs the tool
# with system_call_counter preloaded. TOOL, COUNTER, DOCUMENT, WORK_DIR.
set(count_file "${WORK_DIR}/system-call-count")
file(REMOVE "${count_file}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "LD_PRELOAD=${COUNTER}" "SUBPARSE_CALL_COUNT=${count_file}"
    "${TOOL}" --chunk 1 -o /dev/null "${DOCUMENT}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "subparse failed (${status}):\n${errors}")
endif()
if(NOT EXISTS "${count_file}")
  message(FATAL_ERROR "the counter wrote no count: was it preloaded?")
endif()
file(READ "${count_file}" calls)
string(STRIP "${calls}" calls)
file(SIZE "${DOCUMENT}" pieces)
# Reading the file and draining once per read cycle take a few calls; one
# per ten pieces would already be a per-piece cost.
math(EXPR allowed "${pieces} / 10")
if(calls GREATER allowed)
  message(FATAL_ERROR "${calls} counted system calls for ${pieces} pieces (at most ${allowed} expected)")
endif()
message(STATUS "${calls} counted system calls for ${pieces} pieces")
