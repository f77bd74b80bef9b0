#pragma once

// The fuzz targets link the clip parser without the engine's component registry (which needs
// the whole object model): event names resolve here, one id per distinct name, as they do in
// the game.
#include "engine/animation/AnimationEvents.h"

#include <map>
#include <string>

namespace engine {

int AnimationEvents::Resolve(std::string_view name) {
    static std::map<std::string, int, std::less<>> ids;
    if (const auto found = ids.find(name); found != ids.end()) {
        return found->second;
    }
    const int id = static_cast<int>(ids.size());
    ids.emplace(std::string(name), id);
    return id;
}

} // namespace engine
