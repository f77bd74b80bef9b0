#pragma once

#include "engine/core/OutputFile.h"

#include <cstdint>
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
// A line that would take the file past `sizeCap` bytes first moves it to "<path>.1" (replacing
// an older one), so the log never fills the disk. A failed write is reported once; the game
// never stops for it.
class JsonLinesAnalytics : public AnalyticsService {
public:
    static constexpr uintmax_t kDefaultSizeCap = 1024 * 1024;

    explicit JsonLinesAnalytics(std::string path, uintmax_t sizeCap = kDefaultSizeCap)
        : m_path(std::move(path)), m_sizeCap(sizeCap) {}
    void GameStarted(const std::optional<std::string>& level) override;
    void GameFinished(bool completed, float score,
                      const std::optional<std::string>& level) override;
    const std::string& Path() const { return m_path; }

private:
    void Append(std::string line);
    void RotateBefore(uintmax_t bytes);

    std::string m_path;
    uintmax_t m_sizeCap;
    engine::WriteFailureNotice m_writeFailure;
    bool m_rotationWarned = false;
};

} // namespace Skater
