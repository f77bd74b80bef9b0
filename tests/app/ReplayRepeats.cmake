# Records a seeded match played by an input script, replays the recording and checks that the
# replay writes the same trace byte for byte; recording does not change the run either.
# PASS is the script's input pass: touch (touch lines), mouse (the default; key and pad lines
# fit either).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(run name)
    execute_process(COMMAND ${PROGRAM} --headless --seconds 12 ${ARGN}
                            --data-dir ${WORK}/data-${name} --trace ${WORK}/${name}.jsonl
                    RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "the ${name} run exited with ${code}: ${err}")
    endif()
endfunction()
if(PASS STREQUAL "touch")
    set(played --seed 7 --touch --scene Game --input ${INPUT})
else()
    set(played --seed 7 --scene Game --input ${INPUT})
endif()
run(plain ${played})
run(recorded ${played} --record ${WORK}/match.txt)
run(replayed --replay ${WORK}/match.txt)

file(STRINGS ${WORK}/match.txt lines)
list(GET lines 0 header)
# The number after the magic is the simulation version, which moves with the game.
if(NOT header MATCHES "^# skater-recording [0-9]+ seed=7 screen=720x1280 pass=${PASS} scene=Game$")
    message(FATAL_ERROR "unexpected header: ${header}")
endif()
# The script's events, a check line each second of the 12 and the end line with the count.
file(STRINGS ${INPUT} events REGEX "^[0-9]")
list(LENGTH events eventCount)
file(STRINGS ${WORK}/match.txt recorded REGEX "^[0-9]")
list(LENGTH recorded recordedCount)
file(STRINGS ${WORK}/match.txt checks REGEX "^# check ")
list(LENGTH checks checkCount)
list(GET lines -1 last)
if(NOT recordedCount EQUAL eventCount OR NOT checkCount EQUAL 12
   OR NOT last STREQUAL "# end ${eventCount}")
    message(FATAL_ERROR "expected ${eventCount} events, 12 checks and an end line, got:\n${lines}")
endif()
file(READ ${WORK}/replayed.jsonl trace)
if(NOT trace MATCHES "\"event\":\"jump\"[^}]*\"id\":0[,}]")
    message(FATAL_ERROR "the scripted input did not make the player jump")
endif()
foreach(name plain replayed)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/recorded.jsonl
                            ${WORK}/${name}.jsonl RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "the ${name} run's trace differs from the recorded run's")
    endif()
endforeach()
