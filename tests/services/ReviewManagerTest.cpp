/*
 * Drives the review manager through its two steps, asking the store for a review and then
 * launching it, and checks how each outcome ends. A client factory, set before the manager is
 * created, decides which store it talks to: a scripted one whose operations the test completes by
 * hand, or the desktop one with set delays and error codes. The test then runs frames and reads
 * IsEnd and HasError.
 */
#include "services/ReviewManager.h"

#include "engine/core/EngineFixture.h"
#include "services/DesktopReviewClient.h"

#include <gtest/gtest.h>

using ProjectName::ReviewManager;

namespace {

// A store whose answers the test gives by hand.
struct ScriptedStore {
    // Serves for both steps, since a flow request is also a plain operation. A result exists only
    // once it is done without error.
    struct Operation : ProjectName::ReviewFlowRequest {
        bool done = false;
        int error = 0;
        bool IsDone() const override { return done; }
        int Error() const override { return error; }
        std::optional<ProjectName::ReviewInfo> Result() const override {
            return done && error == 0 ? std::optional(ProjectName::ReviewInfo{"info"})
                                      : std::nullopt;
        }
    };
    // Shared with the manager through the client, so setting a field here is seen by the manager
    // in a later frame.
    std::shared_ptr<Operation> request = std::make_shared<Operation>();
    std::shared_ptr<Operation> launch = std::make_shared<Operation>();
    int launches = 0;
};

class ScriptedClient : public ProjectName::ReviewClient {
public:
    explicit ScriptedClient(ScriptedStore& store) : m_store(store) {}
    std::shared_ptr<ProjectName::ReviewFlowRequest> RequestReviewFlow() override {
        return m_store.request;
    }
    std::shared_ptr<ProjectName::ReviewOperation>
    LaunchReviewFlow(const ProjectName::ReviewInfo& info) override {
        EXPECT_EQ(info.token, "info");
        ++m_store.launches;
        return m_store.launch;
    }

private:
    // A reference to the fixture's store, so launches are counted where the test reads them, and
    // the store must outlive the client.
    ScriptedStore& m_store;
};

class ReviewManagerTest : public EngineTest {
protected:
    ReviewManagerTest() {
        // The factory holds the fixture's address, so the destructor clears it before the store
        // goes away. Otherwise a later test could reach a dead fixture.
        ReviewManager::SetClientFactory([this] { return std::make_unique<ScriptedClient>(store); });
    }
    ~ReviewManagerTest() override { ReviewManager::SetClientFactory(nullptr); }
    ReviewManager& StartReview() {
        auto* review = engine::GameObject::Create("Review")->AddComponent<ReviewManager>();
        // One frame for the new component to start and ask the store, so the time in the tests
        // counts from about here.
        Frames(1);
        return *review;
    }
    ScriptedStore store;
};

} // namespace

TEST_F(ReviewManagerTest, AnAnsweredRequestAndAcceptedLaunchEndWithoutError) {
    ReviewManager& review = StartReview();
    Frames(60);
    store.request->done = true;
    Frames(1);
    EXPECT_EQ(store.launches, 1);
    // Two seconds of open dialog without an end or an error: the time limit applies to the request
    // and not to the launch.
    Frames(120); // the store's dialog stays open as long as it likes
    EXPECT_FALSE(review.IsEnd());
    store.launch->done = true;
    Frames(1);
    EXPECT_TRUE(review.IsEnd());
    EXPECT_FALSE(review.HasError());
}

TEST_F(ReviewManagerTest, FailuresEndWithBothFlags) {
    const struct {
        const char* name;
        // Counted in frames of the loop below. At 130, about 2.2 s, the two-second limit has
        // passed, so a manager that waited longer would launch and fail the case.
        int requestAfterFrames; // -1: never answers
        int requestError;
        int launchError;
        int launches;
    } cases[] = {
        {"request times out", -1, 0, 0, 0},
        {"request answers too late", 130, 0, 0, 0},
        {"request reports an error", 10, 3, 0, 0},
        {"launch reports an error", 10, 0, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store brings fresh operations and a launch count of 0. It is assigned in place, so
        // the reference a client holds stays valid.
        store = ScriptedStore{};
        ReviewManager& review = StartReview();
        // 200 frames, about 3.3 s, leave room for the two-second limit and keep a manager that
        // never ends from hanging the test.
        for (int frame = 0; frame < 200 && !review.IsEnd(); ++frame) {
            if (frame == c.requestAfterFrames) {
                store.request->done = true;
                store.request->error = c.requestError;
            }
            // The launch is answered only after it was made, so it is seen as pending for at least
            // one frame.
            if (store.launches > 0) {
                store.launch->done = true;
                store.launch->error = c.launchError;
            }
            Frames(1);
        }
        EXPECT_TRUE(review.IsEnd());
        EXPECT_TRUE(review.HasError());
        EXPECT_EQ(store.launches, c.launches);
    }
}

TEST_F(ReviewManagerTest, TheRequestMayTakeJustUnderTwoSeconds) {
    ReviewManager& review = StartReview();
    Frames(110); // about 1.85 s after the request
    EXPECT_FALSE(review.IsEnd());
    store.request->done = true;
    // Both answers are ready at once, so the two frames below are enough for the request and the
    // launch to be taken in turn.
    store.launch->done = true;
    Frames(2);
    EXPECT_TRUE(review.IsEnd());
    EXPECT_FALSE(review.HasError());
}

TEST_F(ReviewManagerTest, TheDesktopStoreAnswersAfterItsDelayWithItsErrorCode) {
    const struct {
        ProjectName::DesktopReviewClient::Settings settings;
        bool endsWithin;
        bool hasError;
    } cases[] = {
        {{0.5, 0, 0.25, 0}, true, false},
        {{0.5, 0, 0.0, 2}, true, true},
        {{0.5, 7, 0.0, 0}, true, true},
        {{3.0, 0, 0.0, 0}, true, true}, // later than the 2 s the request may take
    };
    for (const auto& c : cases) {
        // Replaces the fixture's factory for this case. It refers to the loop's current entry, so
        // the manager has to be created within the same pass.
        ReviewManager::SetClientFactory(
            [&] { return std::make_unique<ProjectName::DesktopReviewClient>(c.settings); });
        ReviewManager& review = StartReview();
        // With the frame in StartReview this is 26 frames, or 0.43 s, just short of the shortest
        // delay of 0.5 s.
        Frames(25);
        EXPECT_FALSE(review.IsEnd()) << "answers after its delay, not at once";
        // About 3.4 s in all, past both the two-second limit and the three-second delay, so a late
        // answer has also had its chance to change the outcome.
        Frames(180);
        EXPECT_EQ(review.IsEnd(), c.endsWithin);
        EXPECT_EQ(review.HasError(), c.hasError) << c.settings.requestDelay;
    }
}
