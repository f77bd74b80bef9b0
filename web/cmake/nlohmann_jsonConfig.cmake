# The browser build defines the nlohmann_json targets itself (web/WebTargets.cmake).
set(nlohmann_json_FOUND TRUE)
