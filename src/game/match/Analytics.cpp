/*
 * Keeps the current analytics service and implements one that logs to a file. Each notification
 * becomes a single line of JSON, and Append first lets RotateBefore move a full file aside, then
 * opens, writes and closes the log. File errors end in a warning and are not passed back to the
 * caller.
 */
#include "game/match/Analytics.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace Skater {
namespace {
std::shared_ptr<AnalyticsService>& CurrentService() {
    static std::shared_ptr<AnalyticsService> service;
    return service;
}
} // namespace

void Analytics::SetService(std::shared_ptr<AnalyticsService> service) {
    CurrentService() = std::move(service);
}

AnalyticsService* Analytics::Service() {
    return CurrentService().get();
}

void JsonLinesAnalytics::GameStarted(const std::optional<std::string>& level) {
    nlohmann::json line = {{"event", "game_started"}};
    // The key is written even without a level, as null, so the lines keep the same shape.
    line["level"] = level ? nlohmann::json(*level) : nlohmann::json(nullptr);
    // Indent -1 keeps the JSON on one line, and the replace handler swaps invalid UTF-8 for a
    // substitute character where dump would otherwise throw.
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::GameFinished(bool completed, float score,
                                      const std::optional<std::string>& level) {
    nlohmann::json line = {{"event", "game_finished"}, {"completed", completed}, {"score", score}};
    line["level"] = level ? nlohmann::json(*level) : nlohmann::json(nullptr);
    Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::Append(std::string line) {
    line += '\n';
    // Runs after the newline is added, so the size check counts it.
    RotateBefore(line.size());
    // Opened and closed per line: the close is where a full disk shows.
    engine::OutputFile file;
    const bool written = file.Open(m_path, "a", engine::OutputFile::Place::DataFolder) &&
                         file.Write(line) && file.Close();
    if (!written) {
        m_writeFailure.ReportOnce(file, [](const std::string& why) {
            engine::Log::Warning("analytics: " + why + "; the game goes on");
        });
    }
}

void JsonLinesAnalytics::RotateBefore(uintmax_t bytes) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(m_path, error)) {
        return; // not there yet, or a device such as /dev/null
    }
    const uintmax_t size = std::filesystem::file_size(m_path, error);
    // An empty file is never moved, so a line larger than the cap is still written. With a cap of
    // 1000, a 950 byte file takes 50 more bytes but is moved before 51.
    if (error || size == 0 || size + bytes <= m_sizeCap) {
        return;
    }
    std::filesystem::rename(m_path, m_path + ".1", error);
    if (error && !m_rotationWarned) {
        m_rotationWarned = true;
        engine::Log::Warning("analytics: cannot move " + m_path + " aside (" + error.message() +
                             "); appending to it");
    }
}

} // namespace Skater
