# Runs one golden case: BATCH < CASE.in (arguments from CASE.args) must print
# exactly CASE.out. On a difference, shows a unified diff and fails. A
# cross-built evaluator runs under EMULATOR (Wine); its text-mode output ends
# its lines with CR LF, which counts as LF.
set(arguments "")
if(EXISTS "${CASE}.args")
  file(STRINGS "${CASE}.args" arguments)
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
endif()
execute_process(COMMAND ${EMULATOR} "${BATCH}" ${arguments}
                INPUT_FILE "${CASE}.in"
                OUTPUT_FILE "${WORK}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ohmcalc-batch exited with ${status}")
endif()
file(READ "${CASE}.out" expected)
file(READ "${WORK}" actual)
if(EMULATOR)
  string(REPLACE "\r\n" "\n" actual "${actual}")
  file(WRITE "${WORK}" "${actual}")
endif()
if(NOT expected STREQUAL actual)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND "${DIFF}" -u "${CASE}.out" "${WORK}")
  else()
    message("expected:\n${expected}\nactual:\n${actual}")
  endif()
  message(FATAL_ERROR "output differs from ${CASE}.out")
endif()
