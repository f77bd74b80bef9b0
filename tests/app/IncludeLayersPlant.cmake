# Plants one include that points up a layer into a copy of a real source file and checks that
# the layer guard fails on it, naming the file and the line.
# -DSOURCE=<repository> -DWORK=<scratch folder> -DFILE=<path under src/> -DINCLUDE=<header>
file(REMOVE_RECURSE ${WORK})
file(READ ${SOURCE}/src/${FILE} text)
file(WRITE ${WORK}/src/${FILE} "${text}#include \"${INCLUDE}\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK} -P ${SOURCE}/tests/app/IncludeLayers.cmake
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0)
    message(FATAL_ERROR "the layer guard let src/${FILE} include ${INCLUDE}")
endif()
string(FIND "${err}" "src/${FILE}: #include \"${INCLUDE}\"" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the layer guard failed without naming the planted line:\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
