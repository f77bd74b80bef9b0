# Runs PROGRAM with ARGS (a ;-list) and checks its exit code and that stderr holds EXPECT_ERR
# on one line.
# It runs with a home folder of its own, removed afterwards: a run that stops at its command
# line must not leave a data folder in the home of whoever runs the tests.
string(RANDOM LENGTH 12 tag)
set(home "${CMAKE_CURRENT_BINARY_DIR}/expect-exit-home-${tag}")
file(MAKE_DIRECTORY "${home}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${home}
                        ${PROGRAM} ${ARGS}
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
file(GLOB_RECURSE left LIST_DIRECTORIES true "${home}/*")
file(REMOVE_RECURSE "${home}")
if(left)
    message(FATAL_ERROR "the run left files in its home folder: ${left}")
endif()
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
