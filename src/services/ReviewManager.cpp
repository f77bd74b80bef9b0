/*
 * Runs one review attempt as a coroutine that polls once per frame: it requests the review info,
 * launches the flow with it and waits for that to finish. Each way out of the coroutine passes
 * through End, which sets the flags that callers poll.
 */
#include "services/ReviewManager.h"

#include "engine/core/Time.h"
#include "services/DesktopReviewClient.h"

namespace ProjectName {

ReviewClientFactory ReviewManager::ms_clientFactory;

void ReviewManager::SetClientFactory(ReviewClientFactory factory) {
    ms_clientFactory = std::move(factory);
}

void ReviewManager::Start() {
    m_isEnd = false;
    m_hasError = false;
    StartRoutine(CoGooglePlayReview());
}

void ReviewManager::End(bool hasError) {
    m_isEnd = true;
    m_hasError = m_hasError || hasError;
}

engine::Routine ReviewManager::CoGooglePlayReview() {
    // The client is kept in a member so that it outlives the frames the coroutine waits through.
    m_client = ms_clientFactory ? ms_clientFactory()
                                : std::make_unique<DesktopReviewClient>(
                                      DesktopReviewClient::Settings::FromEnvironment());
    const std::shared_ptr<ReviewFlowRequest> request = m_client->RequestReviewFlow();
    const double t0 = engine::Time::CurrentTime();
    while (!request->IsDone() && engine::Time::CurrentTime() - t0 < WAIT_TIME) {
        co_await engine::NextFrame();
    }
    // A request that timed out is left running; its later answer is ignored.
    const std::optional<ReviewInfo> info = request->IsDone() ? request->Result() : std::nullopt;
    // The loop above ends on an answer or on the timeout, so both are sorted out here.
    if (!request->IsDone() || request->Error() != 0 || !info) {
        End(true);
        co_return;
    }
    const std::shared_ptr<ReviewOperation> launch = m_client->LaunchReviewFlow(*info);
    while (!launch->IsDone()) {
        co_await engine::NextFrame();
    }
    End(launch->Error() != 0);
}

} // namespace ProjectName
