# Lower folders never include higher ones. Each rule names a folder of src/ and, after "|",
# the include prefixes its files may not use, separated by commas; a file that uses one fails
# the test with its name and the line.
set(rules
    "engine|util/,base_system/,persistence/,services/,game/,scenes/,app/"
    # Inside the engine: core < platform < physics < animation < ui < render; audio stands
    # apart (it may use core) and nothing else in the engine includes it.
    "engine/core|engine/platform/,engine/physics/,engine/animation/,engine/ui/,engine/render/,engine/audio/"
    "engine/platform|engine/physics/,engine/animation/,engine/ui/,engine/render/,engine/audio/"
    "engine/physics|engine/animation/,engine/ui/,engine/render/,engine/audio/"
    "engine/animation|engine/ui/,engine/render/,engine/audio/"
    "engine/ui|engine/render/,engine/audio/"
    "engine/render|engine/audio/"
    "engine/audio|engine/platform/,engine/physics/,engine/animation/,engine/ui/,engine/render/"
    # Inside the framework: util < persistence < base_system; services uses util and
    # persistence only.
    "util|persistence/,base_system/,services/,game/,scenes/,app/"
    "persistence|base_system/,services/,game/,scenes/,app/"
    "base_system|services/,game/,scenes/,app/"
    "services|base_system/,game/,scenes/,app/"
    "game|scenes/,app/"
    "scenes|app/"
    # Inside the game: events, sound < skater < rivals, camera, show < match < scene.
    "game/events|game/sound/,game/skater/,game/rivals/,game/camera/,game/show/,game/match/,game/scene/"
    "game/sound|game/events/,game/skater/,game/rivals/,game/camera/,game/show/,game/match/,game/scene/"
    "game/skater|game/rivals/,game/camera/,game/show/,game/match/,game/scene/"
    "game/rivals|game/camera/,game/show/,game/match/,game/scene/"
    "game/camera|game/rivals/,game/show/,game/match/,game/scene/"
    "game/show|game/rivals/,game/camera/,game/match/,game/scene/"
    "game/match|game/scene/")
set(broken "")
foreach(rule IN LISTS rules)
    string(REPLACE "|" ";" parts "${rule}")
    string(REPLACE "," ";" parts "${parts}")
    list(GET parts 0 folder)
    list(REMOVE_AT parts 0)
    file(GLOB_RECURSE files ${SOURCE}/src/${folder}/*.h ${SOURCE}/src/${folder}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            foreach(forbidden IN LISTS parts)
                if(line MATCHES "\"${forbidden}")
                    file(RELATIVE_PATH name ${SOURCE} ${file})
                    string(APPEND broken "\n  ${name}: ${line}")
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()
if(broken)
    message(FATAL_ERROR "includes that point up a layer:${broken}")
endif()
