#include "game/match/Analytics.h"

#include "engine/core/Log.h"

#include <fstream>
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
    line["level"] = level ? nlohmann::json(*level) : nlohmann::json(nullptr);
    Append(line.dump());
}

void JsonLinesAnalytics::GameFinished(bool completed, float score,
                                      const std::optional<std::string>& level) {
    nlohmann::json line = {{"event", "game_finished"}, {"completed", completed}, {"score", score}};
    line["level"] = level ? nlohmann::json(*level) : nlohmann::json(nullptr);
    Append(line.dump());
}

void JsonLinesAnalytics::Append(const std::string& line) {
    std::ofstream file(m_path, std::ios::app);
    file << line << '\n';
    if (!file && !m_warned) {
        // Analytics never stops the game; say once that the log cannot be written.
        m_warned = true;
        engine::Log::Warning("analytics: cannot write " + m_path);
    }
}

} // namespace Skater
