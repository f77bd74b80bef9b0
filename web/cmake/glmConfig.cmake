# The browser build defines the glm targets itself (web/WebTargets.cmake).
set(glm_FOUND TRUE)
