# Records a scripted match, then replays copies of its recording with one line lost, one moved
# finger changed and the seed changed: each stops with exit 2 and one line naming the file, the
# check line and the frame where the replay and the recording part.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --headless --seconds 12 --seed 7 --touch --scene Game
                        --input ${INPUT} --record ${WORK}/match.txt --data-dir ${WORK}/data
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the recorded run exited with ${code}: ${err}")
endif()
file(READ ${WORK}/match.txt recording)

# The line number of the first line of `text` that matches `regex`.
function(line_of text regex out)
    string(REGEX MATCH "^(.*\n)?[^\n]*${regex}" before "${text}")
    string(REGEX REPLACE "[^\n]" "" newlines "${before}")
    string(LENGTH "${newlines}" count)
    math(EXPR line "${count} + 1")
    set(${out} ${line} PARENT_SCOPE)
endfunction()

function(expect_refused name text expected)
    file(WRITE ${WORK}/${name}.txt "${text}")
    execute_process(COMMAND ${PROGRAM} --headless --seconds 12 --replay ${WORK}/${name}.txt
                            --data-dir ${WORK}/data-${name}
                    RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET)
    if(NOT code EQUAL 2 OR NOT err MATCHES "^skater: ${WORK}/${name}.txt:${expected}")
        message(FATAL_ERROR "${name}: exit code ${code}, expected 2 and '${expected}'; stderr: ${err}")
    endif()
endfunction()

# A lost line: the check after it counts one event line more than there are.
string(REGEX MATCH "[^\n]* touch 1 moved [^\n]*\n" lost "${recording}")
string(REPLACE "${lost}" "" damaged "${recording}")
line_of("${damaged}" "# check 180 " line)
expect_refused(lost "${damaged}" "${line}: the recording differs before frame 180")

# A changed line: the third press moves elsewhere, and the next check's state differs.
string(REGEX REPLACE "( touch 0 moved )300 350" "\\1400 350" changed "${recording}")
line_of("${changed}" "# check 420 " line)
expect_refused(changed "${changed}" "${line}: the replay differs from the recording at frame 420")

# Another seed: the state differs at a check (the rivals' first moves come after the count-down).
string(REPLACE " seed=7 " " seed=8 " reseeded "${recording}")
expect_refused(reseeded "${reseeded}" "[0-9]+: the replay differs from the recording at frame")
