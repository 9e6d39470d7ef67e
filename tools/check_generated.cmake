# Runs a table generator and fails when its output differs from the
# committed file (PYTHON GENERATOR -> WORK, compared with COMMITTED).
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" "${WORK}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed with ${status}")
endif()
file(READ "${COMMITTED}" committed)
file(READ "${WORK}" generated)
if(NOT committed STREQUAL generated)
  message(FATAL_ERROR "${COMMITTED} is not what ${GENERATOR} makes; rerun the generator")
endif()
