#pragma once

// Debug logging that exists only in builds compiled with GAME_DEBUG. Call it through the
// macros below: without GAME_DEBUG they expand to nothing, so their arguments are not even
// evaluated (a function cannot promise that, which is why these are macros).
//
//   GAME_DEBUG_LOG(skater.Name());          // information
//   GAME_DEBUG_LOG_WARNING(value);          // warning
//   GAME_DEBUG_LOG_ERROR(value);            // error
//   GAME_DEBUG_DETAILS_LOG("hit");          // "<file>\nMethod:<method>|Line:<line>|Message:hit"

#if defined(GAME_DEBUG)

#include "engine/core/Log.h"

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace BaseSystem {

class GameDebug {
public:
    template <class T> static void Log(const T& o) { engine::Log::Info(ToText(o)); }
    template <class T> static void LogWarning(const T& o) { engine::Log::Warning(ToText(o)); }
    template <class T> static void LogError(const T& o) { engine::Log::Error(ToText(o)); }

    // The caller's file, method and line fill themselves in at the call site. The compilers'
    // builtins do what std::source_location does; clang 14 has the builtins but cannot compile
    // libstdc++'s <source_location>.
    static void DetailsLog(std::string_view message = {},
                           std::string_view filePath = __builtin_FILE(),
                           std::string_view methodName = MethodName(__builtin_FUNCTION()),
                           int line = __builtin_LINE()) {
        engine::Log::Info(FormatDetails(message, filePath, methodName, line));
    }

    static std::string FormatDetails(std::string_view message, std::string_view filePath,
                                     std::string_view methodName, int line) {
        std::string text;
        text.append(filePath)
            .append("\nMethod:")
            .append(methodName)
            .append("|Line:")
            .append(std::to_string(line))
            .append("|Message:")
            .append(message);
        return text;
    }

    // "void Skater::CharaSkater::Jump(int)" -> "Jump": the compiler's signature without
    // return type, scopes and parameters.
    static constexpr std::string_view MethodName(std::string_view signature) {
        const size_t open = signature.find('(');
        const std::string_view head = signature.substr(0, open);
        const size_t scope = head.rfind("::");
        const size_t space = head.rfind(' ');
        size_t start = 0;
        if (scope != std::string_view::npos) {
            start = scope + 2;
        }
        if (space != std::string_view::npos && space + 1 > start) {
            start = space + 1;
        }
        return head.substr(start);
    }

private:
    template <class T> static std::string ToText(const T& o) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(o));
        } else {
            std::ostringstream out;
            out << o;
            return out.str();
        }
    }
};

} // namespace BaseSystem

#define GAME_DEBUG_LOG(o) ::BaseSystem::GameDebug::Log(o)
#define GAME_DEBUG_LOG_WARNING(o) ::BaseSystem::GameDebug::LogWarning(o)
#define GAME_DEBUG_LOG_ERROR(o) ::BaseSystem::GameDebug::LogError(o)
#define GAME_DEBUG_DETAILS_LOG(...) ::BaseSystem::GameDebug::DetailsLog(__VA_ARGS__)

#else

#define GAME_DEBUG_LOG(o) static_cast<void>(0)
#define GAME_DEBUG_LOG_WARNING(o) static_cast<void>(0)
#define GAME_DEBUG_LOG_ERROR(o) static_cast<void>(0)
#define GAME_DEBUG_DETAILS_LOG(...) static_cast<void>(0)

#endif
