# Runs one golden case: BATCH < CASE.in (arguments from CASE.args) must print
# exactly CASE.out, byte for byte, on every platform: a cross-built evaluator
# run under EMULATOR (Wine, qemu-user) too, with no line end translated.
# On a difference, shows a unified diff and fails.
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
# Compared as files: the cases hold NUL bytes, which a CMake string cannot.
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${CASE}.out" "${WORK}"
                RESULT_VARIABLE differs)
if(differs)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND "${DIFF}" -u --text "${CASE}.out" "${WORK}")
  endif()
  message(FATAL_ERROR "output differs from ${CASE}.out")
endif()
