#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Where and why a JSON document could not be read: `field` is the path of the value at fault
// ("tracks[0].position[1][2]"), or "(document)" for the text as a whole.
struct JsonFault {
    std::string field;
    std::string reason;
};

// Parses JSON text without ever throwing: a syntax error, a number too large for a double or
// any other fault of the library comes back as a fault.
std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, JsonFault& fault);

// The library's message for `error` without its "[json.exception.*]" tag.
std::string JsonErrorReason(const std::exception& error);

// `text` with its control characters written as \n, \t or \xNN: a message that quotes a name
// from a file stays on one line.
std::string EscapeControlCharacters(std::string_view text);

} // namespace engine
