#pragma once

#include <string>
#include <string_view>

namespace engine {

// The one place log lines go: stderr, and a file when one is set.
class Log {
public:
    enum class Level { Info, Warning, Error };

    static void Info(std::string_view message) { Write(Level::Info, message); }
    static void Warning(std::string_view message) { Write(Level::Warning, message); }
    static void Error(std::string_view message) { Write(Level::Error, message); }
    static void Write(Level level, std::string_view message);

    // Also append every line to `path`; an empty path stops that. Returns false when the file
    // cannot be opened.
    static bool SetFile(const std::string& path);
    // True once a line did not reach that file (a full disk): the log there is not whole.
    static bool FileFailed();
    // Lines below `level` are dropped (tests and benchmarks keep the output short).
    static void SetMinimumLevel(Level level);
    // Lines below `level` stay off stderr; the file and the listener still get them.
    static void SetConsoleLevel(Level level);
    // Receives every line written; used by tests to check what was logged.
    using Listener = void (*)(Level, std::string_view, void* user);
    static void SetListener(Listener listener, void* user);
};

} // namespace engine
