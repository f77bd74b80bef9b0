#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Skater {

// The publisher's analytics service: the match reports its start and its end.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // `level` is absent in this game: it has no levels.
    virtual void GameStarted(const std::optional<std::string>& level) = 0;
    virtual void GameFinished(bool completed, float score,
                              const std::optional<std::string>& level) = 0;
};

// The service the match talks to; none means the notifications go nowhere.
class Analytics {
public:
    static void SetService(std::shared_ptr<AnalyticsService> service);
    static AnalyticsService* Service();
};

// Desktop analytics: appends one JSON line per notification to a file (in the data folder).
class JsonLinesAnalytics : public AnalyticsService {
public:
    explicit JsonLinesAnalytics(std::string path) : m_path(std::move(path)) {}
    void GameStarted(const std::optional<std::string>& level) override;
    void GameFinished(bool completed, float score,
                      const std::optional<std::string>& level) override;
    const std::string& Path() const { return m_path; }

private:
    void Append(const std::string& line);
    std::string m_path;
    bool m_warned = false;
};

} // namespace Skater
