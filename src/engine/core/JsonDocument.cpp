/*
 * Parses JSON text and turns the library's exceptions into a field path and a one-line reason.
 * While the parser runs, its callback feeds a tracker that keeps a stack of the open objects and
 * arrays. When the parse throws, a syntax error is located by line and column in the text, and
 * other faults by the path the tracker holds at that moment. Text taken from the document or the
 * library's message is escaped before it goes into a fault.
 */
#include "engine/core/JsonDocument.h"

#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// Follows the parser through the document so that a fault deep inside can name its value:
// one step per open object (the last key read) or array (the index of the value being read).
class FieldTracker {
public:
    bool OnEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            m_steps.push_back({false, 0, {}});
            break;
        case Json::parse_event_t::array_start:
            m_steps.push_back({true, 0, {}});
            break;
        case Json::parse_event_t::key:
            // A key is only reported inside an open object, so the stack is not empty here.
            m_steps.back().key = parsed.get<std::string>();
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            // The closed container was itself a value of whatever encloses it. It must be popped
            // first, so that ValueDone() advances the enclosing array and not the one that just
            // ended.
            m_steps.pop_back();
            ValueDone();
            break;
        case Json::parse_event_t::value:
            ValueDone();
            break;
        }
        return true; // keep every value
    }

    std::string Field() const {
        std::string field;
        for (const Step& step : m_steps) {
            if (step.array) {
                field += "[" + std::to_string(step.index) + "]";
            } else if (!step.key.empty()) {
                field += (field.empty() ? "" : ".") + EscapeControlCharacters(step.key);
            }
        }
        return field.empty() ? "(document)" : field;
    }

private:
    struct Step {
        bool array;
        size_t index;
        std::string key;
    };

    // Only arrays count values; in an object the next key event replaces the last key. After two
    // finished elements the index is 2, the place of the element being read next.
    void ValueDone() {
        if (!m_steps.empty() && m_steps.back().array) {
            ++m_steps.back().index;
        }
    }

    std::vector<Step> m_steps;
};

std::string DescribeSyntaxError(const Json::parse_error& error, std::string_view text) {
    const size_t at = std::min<size_t>(error.byte > 0 ? error.byte - 1 : 0, text.size());
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

std::optional<Json> ParseJsonDocument(std::string_view text, JsonFault& fault) {
    // Declared outside the try block so that its path is still there for the handlers.
    FieldTracker tracker;
    try {
        return Json::parse(text, [&](int, Json::parse_event_t event, Json& parsed) {
            return tracker.OnEvent(event, parsed);
        });
    } catch (const Json::parse_error& error) {
        fault = {"(document)", DescribeSyntaxError(error, text)};
    } catch (const std::exception& error) {
        // A number beyond a double's range, and whatever else the library refuses.
        fault = {tracker.Field(), JsonErrorReason(error)};
    }
    return std::nullopt;
}

std::string EscapeControlCharacters(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative
        // and pass for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            escaped += "\\x";
            // The high four bits give the first digit and the low four the second: byte 0x1b
            // becomes \x1b.
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xf];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string JsonErrorReason(const std::exception& error) {
    const std::string_view message = error.what();
    if (message.starts_with("[json.exception.")) {
        if (const size_t end = message.find("] "); end != std::string_view::npos) {
            return EscapeControlCharacters(message.substr(end + 2));
        }
    }
    return EscapeControlCharacters(message);
}

} // namespace engine
