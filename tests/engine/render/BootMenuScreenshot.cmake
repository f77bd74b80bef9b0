# Screenshot of the boot menu, then the colour of its first button's middle.
execute_process(COMMAND ${SKATER} --boot --screenshot ${OUT}.png --at 0.5 --data-dir ${OUT}-data
                RESULT_VARIABLE result ERROR_VARIABLE error)
if(error MATCHES "cannot open the game window")
    message("cannot open the game window")
    return()
endif()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "skater --boot --screenshot failed (${result}): ${error}")
endif()
execute_process(COMMAND ${CHECK} ${OUT}.png 360 200 23 115 255 40 RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "the boot menu's first button is not in the screenshot")
endif()
