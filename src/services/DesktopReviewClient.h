#pragma once

#include "services/ReviewClient.h"

namespace ProjectName {

// A stand-in for the store on a desktop: the request answers after a delay (unscaled game
// time) with a set error code, and the launch logs a line and ends after its own delay.
class DesktopReviewClient : public ReviewClient {
public:
    struct Settings {
        double requestDelay = 0.5;
        int requestError = 0;
        double launchDelay = 0.0;
        int launchError = 0;
        // SKATER_REVIEW_DELAY (seconds), SKATER_REVIEW_ERROR, SKATER_REVIEW_LAUNCH_DELAY and
        // SKATER_REVIEW_LAUNCH_ERROR override the defaults; unreadable values are ignored.
        static Settings FromEnvironment();
    };

    explicit DesktopReviewClient(Settings settings) : m_settings(settings) {}

    std::shared_ptr<ReviewFlowRequest> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

private:
    Settings m_settings;
};

} // namespace ProjectName
