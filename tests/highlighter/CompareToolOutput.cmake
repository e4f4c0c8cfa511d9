# SPDX-License-Identifier: GPL-3.0-or-later
# Runs TOOL on INPUT and compares its standard output in full with the file EXPECTED.
# The run must succeed and write nothing to standard error.
execute_process(
  COMMAND "${TOOL}" "${INPUT}"
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} exited with ${result}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "${TOOL} wrote to standard error:\n${errors}")
endif()
if(EXPECTED STREQUAL "")
  set(expected "")
else()
  file(READ "${EXPECTED}" expected)
endif()
if(NOT actual STREQUAL expected)
  file(WRITE "${OUTPUT}" "${actual}")
  message(FATAL_ERROR "output differs from ${EXPECTED}; it was written to ${OUTPUT}")
endif()
