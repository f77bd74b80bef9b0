#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace Skater {

// Where the match reports what happens in it (a jump, a take-off, a landing, the result...),
// for the run's trace. Nothing is built unless somebody listens, so play allocates nothing.
class MatchEvents {
public:
    using Listener = std::function<void(const nlohmann::json& event)>;

    static void SetListener(Listener listener);
    static bool IsListening();
    // `fields` (a JSON object) are added to {"event": name}; the listener adds the frame
    // number. Only the forward declaration of the JSON type is included here, so callers that
    // build fields include <nlohmann/json.hpp> themselves.
    static void Emit(std::string_view name);
    static void Emit(std::string_view name, const nlohmann::json& fields);
};

} // namespace Skater
