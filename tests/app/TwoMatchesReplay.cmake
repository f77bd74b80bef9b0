# A bot plays a match, leaves the result with a tap and plays the next one; the recording of
# the whole run replays to the same trace byte for byte, the restart included.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(run name)
    execute_process(COMMAND ${PROGRAM} --headless --seconds ${SECONDS} ${ARGN}
                            --data-dir ${WORK}/data-${name} --trace ${WORK}/${name}.jsonl
                    RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "the ${name} run exited with ${code}: ${err}")
    endif()
endfunction()
run(recorded --seed ${SEED} --scene Game --autopilot --record ${WORK}/run.txt)
run(replayed --replay ${WORK}/run.txt)
file(STRINGS ${WORK}/recorded.jsonl starts REGEX "\"event\":\"start\"")
list(LENGTH starts matches)
if(matches LESS 2)
    message(FATAL_ERROR "expected two matches in ${SECONDS} s, saw ${matches}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/recorded.jsonl
                        ${WORK}/replayed.jsonl RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
    message(FATAL_ERROR "the replay's trace differs from the recorded run's")
endif()
