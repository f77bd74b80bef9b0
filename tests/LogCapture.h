/*
 * Registers itself as the log's listener and keeps a copy of each line it is handed, with errors
 * stored a second time in a list of their own.
 */
#pragma once

#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

// Collects the log lines written while it lives.
class LogCapture {
public:
    LogCapture() { engine::Log::SetListener(&LogCapture::Receive, this); }
    ~LogCapture() { engine::Log::SetListener(nullptr, nullptr); }
    // The log holds this object's address from constructor to destructor, so a copy would not be
    // registered, and its destructor would clear the listener.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
    std::vector<std::string> errors;

    bool Contains(std::string_view text) const {
        for (const std::string& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    static void Receive(engine::Log::Level level, std::string_view line, void* user) {
        auto* self = static_cast<LogCapture*>(user);
        self->lines.emplace_back(line);
        if (level == engine::Log::Level::Error) {
            self->errors.emplace_back(line);
        }
    }
};
