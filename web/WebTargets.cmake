# The browser build's libraries, as the imported targets and variables the desktop build gets
# from Debian's packages, so that each folder's CMakeLists.txt stays the same for both.
# SKATER_WEB_DEPS is the install folder of web/deps (web/build makes it).
set(SKATER_WEB_DEPS "" CACHE PATH "the installed browser libraries (web/build makes them)")
set(SKATER_WEB_HEADERS "" CACHE PATH "links to the header-only libraries (GLM, JSON, stb)")
set(deps ${SKATER_WEB_DEPS})

# Exceptions stay on: the JSON readers and the standard library report faults by throwing.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Standard headers emscripten's libc++ lacks (web/compat). Its coroutine types are the
# experimental ones, which clang 14 accepts with a warning that says nothing for this build.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${deps}/lib/libSDL2.a
                      INTERFACE_INCLUDE_DIRECTORIES ${deps}/include/SDL2)

add_library(PkgConfig::IMGUI STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::IMGUI PROPERTIES IMPORTED_LOCATION ${deps}/lib/libimgui.a
                      INTERFACE_INCLUDE_DIRECTORIES ${deps}/include/imgui
                      INTERFACE_COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_ES3
                      INTERFACE_LINK_LIBRARIES SDL2::SDL2)

add_library(PkgConfig::STB STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::STB PROPERTIES IMPORTED_LOCATION ${deps}/lib/libstb.a
                      INTERFACE_INCLUDE_DIRECTORIES ${SKATER_WEB_HEADERS})

add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${SKATER_WEB_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${SKATER_WEB_HEADERS})

add_library(MbedTLS::mbedcrypto STATIC IMPORTED GLOBAL)
set_target_properties(MbedTLS::mbedcrypto PROPERTIES IMPORTED_LOCATION ${deps}/lib/libmbedcrypto.a
                      INTERFACE_INCLUDE_DIRECTORIES ${deps}/include)

# find_package finds these targets through the package files in web/cmake.
foreach(package IN ITEMS SDL2 glm nlohmann_json)
    set(${package}_DIR ${CMAKE_CURRENT_LIST_DIR}/cmake CACHE PATH "" FORCE)
endforeach()
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/cmake)
set(BULLET_INCLUDE_DIRS ${deps}/include/bullet)
set(BULLET_LIBRARIES ${deps}/lib/libBulletDynamics.a ${deps}/lib/libBulletCollision.a
                     ${deps}/lib/libLinearMath.a)
