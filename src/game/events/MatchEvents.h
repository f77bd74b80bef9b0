#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace Skater {

// Where the match reports what happens in it (a jump, a take-off, a landing, the result...),
// for the run's trace. Nothing is built unless somebody listens, so play allocates nothing.
class MatchEvents {
public:
    using Listener = std::function<void(const nlohmann::json& event)>;

    static void SetListener(Listener listener);
    static bool IsListening();
    // `fields` are added to {"event": name}; the listener adds the frame number.
    static void Emit(std::string_view name,
                     const nlohmann::json& fields = nlohmann::json::object());
};

} // namespace Skater
