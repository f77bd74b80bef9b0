# The browser build defines the SDL2 targets itself (web/WebTargets.cmake).
set(SDL2_FOUND TRUE)
