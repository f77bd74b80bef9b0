# A run prints only warnings, errors and the bot's line per match; --log keeps every line in
# its file, and --verbose puts the info lines back on the console.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(run ${PROGRAM} --headless --seconds 2 --seed 1 --data-dir ${WORK}/data)
set(loaded "info: LocalSaveData.Load ${WORK}/data/where.bytes")

execute_process(COMMAND ${run} --log ${WORK}/run.log RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR err MATCHES "info: ")
    message(FATAL_ERROR "exit code ${code}; expected no info lines on stderr, got: ${err}")
endif()
file(READ ${WORK}/run.log log)
string(FIND "${log}" "${loaded}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "the log file does not hold '${loaded}': ${log}")
endif()

execute_process(COMMAND ${run} --verbose RESULT_VARIABLE code ERROR_VARIABLE err)
string(FIND "${err}" "${loaded}" found)
if(NOT code EQUAL 0 OR found EQUAL -1)
    message(FATAL_ERROR "exit code ${code}; --verbose did not print '${loaded}': ${err}")
endif()
