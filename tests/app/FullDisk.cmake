# Plays a whole match with the trace, the recording, the log file and the analytics log all on a
# full disk (/dev/full): the run must finish its match, say once per file that it cannot write
# it, and end with exit code 1 naming the outputs it was asked for (the analytics log is the
# game's own, not asked for). The analytics log is a link to /dev/full planted in the data
# folder, which the game refuses to write through.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
file(CREATE_LINK /dev/full ${WORK}/data/analytics.jsonl SYMBOLIC)
execute_process(COMMAND ${PROGRAM} --headless --seconds 60 --seed 1 --autopilot
                        --data-dir ${WORK}/data --trace /dev/full --log /dev/full --record /dev/full
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 1)
    message(FATAL_ERROR "exit code ${code}; stderr: ${err}")
endif()
if(NOT out MATCHES "match 1: (won|lost)")
    message(FATAL_ERROR "the match did not play to its result: ${out}")
endif()
foreach(warning
        "warning: trace: cannot write /dev/full (No space left on device)"
        "warning: recording: cannot write /dev/full (No space left on device)"
        "skater: the run could not write the trace /dev/full, the recording /dev/full, the log /dev/full in full"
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

# A short run whose few lines wait in the buffer until the file closes fails the same way.
execute_process(COMMAND ${PROGRAM} --headless --frames 3 --seed 1 --data-dir ${WORK}/data
                        --trace /dev/full
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code EQUAL 1 OR NOT err MATCHES "skater: the run could not write the trace /dev/full in full")
    message(FATAL_ERROR "a short trace on a full disk: exit code ${code}; stderr: ${err}")
endif()
