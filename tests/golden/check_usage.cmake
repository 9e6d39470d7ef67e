# The batch tool's command line as a scripting user meets it: --help tells
# the requests and their answers and succeeds; a decimal separator that could
# be read as a part of a number, or lost in the protocol, is refused with the
# reason and exit code 2; so is an unknown option.
# Run with -DBATCH=<ohmcalc-batch> [-DEMULATOR=<launcher>].
set(failures 0)
# run_case(EXPECTED_CODE STREAM PATTERN ARGS...): STREAM (stdout or stderr)
# must match the regular expression PATTERN.
function(run_case code stream pattern)
  execute_process(COMMAND ${EMULATOR} "${BATCH}" ${ARGN}
                  INPUT_FILE /dev/null
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(stream STREQUAL "stdout")
    set(text "${out}")
  else()
    set(text "${err}")
  endif()
  if(NOT status STREQUAL code OR NOT text MATCHES "${pattern}")
    message(SEND_ERROR "ohmcalc-batch ${ARGN}: exit ${status} (expected ${code}); "
                       "${stream} does not match '${pattern}':\nstdout: ${out}\nstderr: ${err}")
  else()
    message(STATUS "ok: ohmcalc-batch ${ARGN}: exit ${status}")
  endif()
endfunction()

run_case(0 stdout "parse<TAB>TEXT +OK <text>.*EConvertError.*voltage<TAB>R<TAB>P.*ERROR <why>.*--separator C +the decimal separator" --help)
run_case(0 stdout "CR.*\\\\r" --help)
run_case(0 stdout "usage: ohmcalc-batch" -h)
run_case(2 stderr "--separator cannot be a digit: '5'" --separator 5)
run_case(2 stderr "--separator cannot be a digit: '0'" --separator 0)
run_case(2 stderr "--separator cannot be the exponent's letter: 'e'" --separator e)
run_case(2 stderr "--separator cannot be the exponent's letter: 'E'" --separator E)
run_case(2 stderr "--separator cannot be a sign: '-'" --separator -)
run_case(2 stderr "--separator cannot be a sign: '\\+'" --separator +)
run_case(2 stderr "--separator cannot be a space" --separator " ")
run_case(2 stderr "--separator cannot be the requests' escape character" --separator "\\")
string(ASCII 1 control)
run_case(2 stderr "--separator cannot be a control character: '\\\\x01'" --separator "${control}")
run_case(2 stderr "--separator takes one character of one byte: 'ab'" --separator ab)
run_case(2 stderr "usage: ohmcalc-batch" --separator)
run_case(2 stderr "usage: ohmcalc-batch" --frobnicate)
# What a locale may write is taken: the two common ones and any other mark.
run_case(0 stdout "^$" --separator ,)
run_case(0 stdout "^$" --separator .)
run_case(0 stdout "^$" --separator "'")
