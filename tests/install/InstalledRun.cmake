# Installs the build at BUILD into WORK/prefix, asks the installed program its version
# (VERSION) and plays two seconds headless with it, run from WORK and without SKATER_ASSETS:
# it must find its assets under the prefix, not in the source tree.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(prefix "${WORK}/prefix")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${code}): ${err}")
endif()
foreach(file IN ITEMS ${BINDIR}/skater ${DATADIR}/Tuning/Game.json
                      ${DATADIR}/Text/TextKTV52_Japanese ${DATADIR}/Icons/skater-128.png
                      share/applications/skater.desktop share/icons/hicolor/48x48/apps/skater.png
                      share/man/man6/skater.6)
    if(NOT EXISTS "${prefix}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
execute_process(COMMAND "${prefix}/${BINDIR}/skater" --version OUTPUT_VARIABLE version
                RESULT_VARIABLE code)
if(NOT code EQUAL 0 OR NOT version MATCHES "^skater ${VERSION} ")
    message(FATAL_ERROR "the installed program's --version (${code}): ${version}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SKATER_ASSETS
                        "${prefix}/${BINDIR}/skater" --headless --seconds 2 --seed 1 --autopilot
                        --verbose --data-dir "${WORK}/data"
                WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE code ERROR_VARIABLE err
                OUTPUT_QUIET)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the installed program failed (${code}): ${err}")
endif()
string(FIND "${err}" "asset folder: ${prefix}/${DATADIR}\n" found)
if(found EQUAL -1)
    message(FATAL_ERROR "the installed program did not read its assets from the prefix: ${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
