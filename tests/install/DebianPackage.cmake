# Makes the Debian package from the build whose CPack configuration is CONFIG, into WORK, and
# checks its name, version, dependencies (the packages of LIST) and what it installs.
find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
    message("not a Debian system: no dpkg-deb")
    return()
endif()
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND cpack -G DEB --config "${CONFIG}" -B "${WORK}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "cpack failed (${code}): ${out}${err}")
endif()
file(GLOB packages "${WORK}/skater_${VERSION}_*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one skater_${VERSION}_*.deb in ${WORK}, found: ${packages}")
endif()
execute_process(COMMAND ${DPKG_DEB} --field "${packages}" Depends Section
                OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS "${LIST}" listed REGEX "^[^# ]")
list(JOIN listed ", " expected)
string(FIND "${fields}" "Depends: ${expected}\n" found)
if(found EQUAL -1)
    message(FATAL_ERROR "the package's dependencies are not the run list (${expected}): ${fields}")
endif()
execute_process(COMMAND ${DPKG_DEB} --contents "${packages}" OUTPUT_VARIABLE contents
                COMMAND_ERROR_IS_FATAL ANY)
foreach(file IN ITEMS ./usr/bin/skater ./usr/share/skater/Tuning/Game.json
                      ./usr/share/applications/skater.desktop
                      ./usr/share/icons/hicolor/256x256/apps/skater.png
                      ./usr/share/man/man6/skater.6)
    string(FIND "${contents}" " ${file}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the package lacks ${file}:\n${contents}")
    endif()
endforeach()
# The package holds only the game: no test programs, libraries or headers.
if(contents MATCHES "_tests|\\.a\n|\\.h\n|/include/")
    message(FATAL_ERROR "the package holds build files:\n${contents}")
endif()
file(REMOVE_RECURSE "${WORK}")
