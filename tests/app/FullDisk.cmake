# Plays a whole match with the trace, the log file and the analytics log all on a full disk
# (/dev/full): the run must finish its match and say once per file that it cannot write it.
# The analytics log is a link to /dev/full planted in the data folder, which the game refuses
# to write through.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(CREATE_LINK /dev/full ${WORK}/data/analytics.jsonl SYMBOLIC)
execute_process(COMMAND ${PROGRAM} --headless --seconds 60 --seed 1 --autopilot
                        --data-dir ${WORK}/data --trace /dev/full --log /dev/full
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "exit code ${code}; stderr: ${err}")
endif()
if(NOT out MATCHES "match 1: (won|lost)")
    message(FATAL_ERROR "the match did not play to its result: ${out}")
endif()
foreach(warning
        "warning: trace: cannot write /dev/full (No space left on device)"
        "warning: log file: cannot write /dev/full (No space left on device)"
        "warning: analytics: cannot write ${WORK}/data/analytics.jsonl (Too many levels of symbolic links)")
    string(REPLACE "${warning}" "" rest "${err}")
    string(LENGTH "${err}" full)
    string(LENGTH "${rest}" less)
    string(LENGTH "${warning}" one)
    math(EXPR times "(${full} - ${less}) / ${one}")
    if(NOT times EQUAL 1)
        message(FATAL_ERROR "expected once on stderr, got ${times} times: ${warning}\n${err}")
    endif()
endforeach()
