# Plays the same seeded match twice in one data folder: the first run starts without a save
# file and writes one, the second finds it. The traces must be the same byte for byte, since
# the simulation's random stream depends on the seed and the input alone.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run 1 2)
    execute_process(COMMAND ${PROGRAM} --headless --seconds 45 --seed 5 --autopilot
                            --data-dir ${WORK}/data --trace ${WORK}/trace${run}.jsonl
                    RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "run ${run} exited with ${code}")
    endif()
    if(NOT EXISTS ${WORK}/data/where.bytes)
        message(FATAL_ERROR "run ${run} wrote no save file")
    endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/trace1.jsonl
                        ${WORK}/trace2.jsonl RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "the run that found a save played differently from the first run: "
                        "compare ${WORK}/trace1.jsonl with ${WORK}/trace2.jsonl")
endif()
