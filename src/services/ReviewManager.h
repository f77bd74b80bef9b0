#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "services/ReviewClient.h"

#include <memory>

namespace ProjectName {

// Asks the app store for its rating dialog once, when its object first runs, and reports
// through two flags when the attempt is over and whether it failed.
class ReviewManager : public engine::Component {
public:
    static constexpr float WAIT_TIME = 2.0f; // seconds of game time the request may take

    // How review clients are made; by default a DesktopReviewClient with its environment
    // settings. Tests put a double here.
    static void SetClientFactory(ReviewClientFactory factory);

    bool IsEnd() const { return m_isEnd; }
    bool HasError() const { return m_hasError; }

    void Start() override;

private:
    engine::Routine CoGooglePlayReview();
    void End(bool hasError);

    static ReviewClientFactory ms_clientFactory;

    bool m_isEnd = false;
    bool m_hasError = false;
    std::unique_ptr<ReviewClient> m_client;
};

} // namespace ProjectName
