# The README's --lint example is the tool's real output: the lines after
# the example's command, up to the end of the block, must equal EXPECTED
# (the file the lint_shows_nothing case compares with) byte for byte.
file(READ "${README}" readme)
file(READ "${EXPECTED}" expected)
set(command "$ build/tools/subparse --lint examples/shows-nothing.ttml 2>/dev/null\n")
string(FIND "${readme}" "${command}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the README has no example of: ${command}")
endif()
string(LENGTH "${command}" length)
math(EXPR at "${at} + ${length}")
string(SUBSTRING "${readme}" ${at} -1 rest)
string(FIND "${rest}" "```" end)
string(SUBSTRING "${rest}" 0 ${end} shown)
if(NOT shown STREQUAL expected)
  message(FATAL_ERROR "the README's lint example differs from ${EXPECTED}; it shows:\n${shown}")
endif()
