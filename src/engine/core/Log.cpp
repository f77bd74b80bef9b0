#include "engine/core/Log.h"

#include <cstdio>
#include <memory>

namespace engine {
namespace {

struct LogSinks {
    std::unique_ptr<FILE, int (*)(FILE*)> file{nullptr, &std::fclose};
    Log::Level minimum = Log::Level::Info;
    Log::Listener listener = nullptr;
    void* listenerUser = nullptr;
};

LogSinks& Sinks() {
    static LogSinks sinks;
    return sinks;
}

const char* Prefix(Log::Level level) {
    switch (level) {
    case Log::Level::Info:
        return "info";
    case Log::Level::Warning:
        return "warning";
    case Log::Level::Error:
        return "error";
    }
    return "info";
}

} // namespace

void Log::Write(Level level, std::string_view message) {
    LogSinks& sinks = Sinks();
    if (sinks.listener != nullptr) {
        sinks.listener(level, message, sinks.listenerUser);
    }
    if (level < sinks.minimum) {
        return;
    }
    const int len = static_cast<int>(message.size());
    std::fprintf(stderr, "%s: %.*s\n", Prefix(level), len, message.data());
    if (sinks.file) {
        std::fprintf(sinks.file.get(), "%s: %.*s\n", Prefix(level), len, message.data());
        std::fflush(sinks.file.get());
    }
}

bool Log::SetFile(const std::string& path) {
    LogSinks& sinks = Sinks();
    sinks.file.reset();
    if (path.empty()) {
        return true;
    }
    sinks.file.reset(std::fopen(path.c_str(), "a"));
    return static_cast<bool>(sinks.file);
}

void Log::SetMinimumLevel(Level level) {
    Sinks().minimum = level;
}

void Log::SetListener(Listener listener, void* user) {
    Sinks().listener = listener;
    Sinks().listenerUser = user;
}

} // namespace engine
