/*
 * Holds the one listener and hands it each event as a single JSON object.
 */
#include "game/events/MatchEvents.h"

#include <nlohmann/json.hpp>

namespace Skater {
namespace {
MatchEvents::Listener& CurrentListener() {
    // Created on first use, so it is ready whichever code asks first.
    static MatchEvents::Listener listener;
    return listener;
}
} // namespace

void MatchEvents::SetListener(Listener listener) {
    CurrentListener() = std::move(listener);
}

bool MatchEvents::IsListening() {
    return static_cast<bool>(CurrentListener());
}

void MatchEvents::Emit(std::string_view name) {
    Emit(name, nlohmann::json::object());
}

void MatchEvents::Emit(std::string_view name, const nlohmann::json& fields) {
    if (!IsListening()) {
        return;
    }
    nlohmann::json event = {{"event", name}};
    // Keys in the fields win: an "event" key among them would replace the name.
    event.update(fields);
    CurrentListener()(event);
}

} // namespace Skater
