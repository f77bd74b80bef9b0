# A window run on a display smaller than the game's screen records the screen it really had
# (the window shrinks to fit), and its recording replays headless to the same trace. Runs
# under Xvfb (XVFB_RUN).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 800x700x24"
                        ${PROGRAM} --seconds 5 --autopilot --scene Game --seed 3 --mute
                        --record ${WORK}/window.txt --trace ${WORK}/window.jsonl
                        --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the window run exited with ${code}: ${err}")
endif()
file(STRINGS ${WORK}/window.txt header LIMIT_COUNT 1)
if(NOT header MATCHES " screen=([0-9]+)x700 " OR header MATCHES "screen=720x1280")
    message(FATAL_ERROR "the recording does not name the shrunk window's screen: ${header}")
endif()
file(STRINGS ${WORK}/window.txt frames REGEX "^# frame ")
list(LENGTH frames frameCount)
execute_process(COMMAND ${PROGRAM} --headless --replay ${WORK}/window.txt --frames ${frameCount}
                        --trace ${WORK}/replay.jsonl --data-dir ${WORK}/data-replay
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the replay exited with ${code}: ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/window.jsonl
                        ${WORK}/replay.jsonl RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
    message(FATAL_ERROR "the headless replay's trace differs from the window run's")
endif()
