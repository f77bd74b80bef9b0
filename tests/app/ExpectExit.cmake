# Runs PROGRAM with ARGS (a ;-list) and checks its exit code and that stderr holds EXPECT_ERR
# on one line.
execute_process(COMMAND ${PROGRAM} ${ARGS} RESULT_VARIABLE code ERROR_VARIABLE err
                OUTPUT_QUIET)
if(NOT code EQUAL ${EXPECT_CODE})
    message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_CODE}; stderr: ${err}")
endif()
string(FIND "${err}" "${EXPECT_ERR}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "stderr does not mention '${EXPECT_ERR}': ${err}")
endif()
string(STRIP "${err}" stripped)
string(FIND "${stripped}" "\n" newline)
if(NOT newline EQUAL -1)
    message(FATAL_ERROR "expected one line on stderr, got: ${err}")
endif()
