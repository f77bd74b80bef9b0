# A run that records each match (as a window run does) keeps the last one in its data folder;
# that match, loaded after others (the third, with the seed and length the test gives), replays
# alone to the same trace lines as in the run.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --headless --seconds ${SECONDS} --seed ${SEED} --scene Game
                        --autopilot --record-matches --data-dir ${WORK}/run
                        --trace ${WORK}/run.jsonl
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the recorded run exited with ${code}: ${err}")
endif()
set(recording ${WORK}/run/last-match.txt)
file(STRINGS ${recording} header LIMIT_COUNT 1)
if(NOT header MATCHES " clock=")
    message(FATAL_ERROR "the last match was not a later load: ${header}")
endif()
file(STRINGS ${recording} frames REGEX "^# frame ")
list(LENGTH frames frameCount)
execute_process(COMMAND ${PROGRAM} --headless --replay ${recording} --frames ${frameCount}
                        --data-dir ${WORK}/replay --trace ${WORK}/replay.jsonl
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the replay exited with ${code}: ${err}")
endif()
file(READ ${WORK}/run.jsonl run)
file(READ ${WORK}/replay.jsonl replay)
if(NOT replay MATCHES "\"event\":\"start\"")
    message(FATAL_ERROR "the replayed match never started")
endif()
string(LENGTH "${replay}" length)
string(REGEX MATCH "^[^\n]*\n" first "${replay}")
string(FIND "${run}" "${first}" at)
if(at LESS 0)
    message(FATAL_ERROR "the replay's first frame is not in the run's trace: ${first}")
endif()
string(SUBSTRING "${run}" ${at} ${length} played)
if(NOT played STREQUAL replay)
    file(WRITE ${WORK}/played.jsonl "${played}")
    message(FATAL_ERROR "the replay differs from the run's trace of that match "
                        "(compare ${WORK}/played.jsonl and ${WORK}/replay.jsonl)")
endif()
