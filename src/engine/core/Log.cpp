/*
 * Sends each message to a listener, stderr and an optional file, all held in one shared set of
 * sinks that the setters change. The listener comes first and sees every message; the minimum
 * level then gates stderr and the file, and the console level gates stderr alone. A file failure
 * is reported on stderr once per SetFile call.
 */
#include "engine/core/Log.h"

#include "engine/core/OutputFile.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {

struct LogSinks {
    OutputFile file;
    WriteFailureNotice fileFailure;
    Log::Level minimum = Log::Level::Info;
    Log::Level consoleMinimum = Log::Level::Info;
    Log::Listener listener = nullptr;
    void* listenerUser = nullptr;
};

// Built on first use, so static initialisers elsewhere can already log.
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
    // Levels compare in declaration order: with a minimum of Warning, Info (0 < 1) stops here,
    // after the listener has had it.
    if (level < sinks.minimum) {
        return;
    }
    const std::string line = std::string(Prefix(level)) + ": " + std::string(message) + "\n";
    if (level >= sinks.consoleMinimum) {
        std::fputs(line.c_str(), stderr);
    }
    // Flushing each line makes a full disk show at the line it hits, not at some later write.
    if (sinks.file.IsOpen() && !(sinks.file.Write(line) && sinks.file.Flush())) {
        // Said on stderr only: the file is what fails.
        sinks.fileFailure.ReportOnce(sinks.file, [](const std::string& why) {
            std::fprintf(stderr, "warning: log file: %s; logging goes on to stderr\n", why.c_str());
        });
    }
}

bool Log::SetFile(const std::string& path) {
    LogSinks& sinks = Sinks();
    sinks.file.Close();
    sinks.file = OutputFile();
    // A fresh notice lets the new file report its own failure and FileFailed read false again.
    sinks.fileFailure = WriteFailureNotice();
    if (path.empty()) {
        return true;
    }
    return sinks.file.Open(path, "a");
}

bool Log::FileFailed() {
    LogSinks& sinks = Sinks();
    if (sinks.file.IsOpen() && !sinks.file.Flush()) {
        sinks.fileFailure.ReportOnce(sinks.file, [](const std::string& why) {
            std::fprintf(stderr, "warning: log file: %s; logging goes on to stderr\n", why.c_str());
        });
    }
    // Stays true even if later writes succeed, since a line is already lost.
    return sinks.fileFailure.Reported();
}

void Log::SetMinimumLevel(Level level) {
    Sinks().minimum = level;
}

void Log::SetConsoleLevel(Level level) {
    Sinks().consoleMinimum = level;
}

void Log::SetListener(Listener listener, void* user) {
    Sinks().listener = listener;
    Sinks().listenerUser = user;
}

} // namespace engine
