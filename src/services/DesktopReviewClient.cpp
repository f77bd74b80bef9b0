/*
 * Imitates the store's review service with timed operations. Both calls return a DelayedOperation
 * that polls the clock whenever it is asked, so no thread or callback is involved. Delays and
 * error codes come from the settings, which FromEnvironment can fill from environment variables.
 */
#include "services/DesktopReviewClient.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace ProjectName {
namespace {

// Done once the unscaled clock reaches the time it was made plus its delay.
class DelayedOperation : public ReviewFlowRequest {
public:
    // The delay counts from construction; with a delay of 0 the operation is done at once.
    DelayedOperation(double delay, int error)
        : m_readyAt(engine::Time::UnscaledTime() + delay), m_error(error) {}
    bool IsDone() const override { return engine::Time::UnscaledTime() >= m_readyAt; }
    // The error reads 0 until the operation is done, so a 0 means success only once IsDone is
    // true.
    int Error() const override { return IsDone() ? m_error : 0; }
    std::optional<ReviewInfo> Result() const override {
        if (!IsDone() || m_error != 0) {
            return std::nullopt;
        }
        return ReviewInfo{"desktop"};
    }

private:
    double m_readyAt;
    int m_error;
};

template <class T> void ReadSetting(const char* name, T& value) {
    const char* text = std::getenv(name);
    if (text == nullptr) {
        return;
    }
    const std::string_view view(text);
    // Parsing goes into a temporary so that a rejected text leaves the caller's default untouched.
    T parsed{};
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), parsed);
    // The whole text must be a number: "0.5s" parses up to the s and is rejected, as are an empty
    // value and a leading space. For an int setting "1.5" is rejected too.
    if (error != std::errc{} || end != view.data() + view.size()) {
        engine::Log::Warning(std::string(name) + " is not a number; ignored");
        return;
    }
    value = parsed;
}

} // namespace

DesktopReviewClient::Settings DesktopReviewClient::Settings::FromEnvironment() {
    Settings settings;
    ReadSetting("SKATER_REVIEW_DELAY", settings.requestDelay);
    ReadSetting("SKATER_REVIEW_ERROR", settings.requestError);
    ReadSetting("SKATER_REVIEW_LAUNCH_DELAY", settings.launchDelay);
    ReadSetting("SKATER_REVIEW_LAUNCH_ERROR", settings.launchError);
    return settings;
}

std::shared_ptr<ReviewFlowRequest> DesktopReviewClient::RequestReviewFlow() {
    return std::make_shared<DelayedOperation>(m_settings.requestDelay, m_settings.requestError);
}

std::shared_ptr<ReviewOperation> DesktopReviewClient::LaunchReviewFlow(const ReviewInfo&) {
    engine::Log::Info("store review: the rating dialog would show now");
    return std::make_shared<DelayedOperation>(m_settings.launchDelay, m_settings.launchError);
}

} // namespace ProjectName
