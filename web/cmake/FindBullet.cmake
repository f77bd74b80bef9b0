# The browser build sets the Bullet variables itself (web/WebTargets.cmake).
set(BULLET_FOUND TRUE)
