#include "game/MatchFixture.h"
#include "game/camera/GameCamera.h"

#include <algorithm>

using Skater::CharaSkater;

// Skaters, tokens and effects are destroyed during play: whoever held one reads it as gone
// afterwards, never as freed memory (the sanitizer build checks the reads).
class DestroyedSkaterTest : public MatchTest {
protected:
    Skater::GameCamera* Follow() const {
        return engine::GameObject::Find("Main Camera")->GetComponent<Skater::GameCamera>();
    }
    int LiveSkaters() const {
        const auto list = Master()->GetAllSkaterList();
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const CharaSkater* s) { return s; }));
    }
};

TEST_F(DestroyedSkaterTest, ARivalDestroyedMidMatchLeavesTheRanking) {
    StartMatch();
    CharaSkater* rival = Master()->GetAllSkaterList()[3];
    ASSERT_EQ(rival->GetId(), 3);
    engine::Destroy(&rival->GetGameObject());
    Frames(3);
    EXPECT_EQ(LiveSkaters(), 7);
    EXPECT_EQ(Master()->GetRanking(3), -1);
    EXPECT_TRUE(Master()->IsPlaying());
}

TEST_F(DestroyedSkaterTest, ThePlayerDestroyedMidMatchFreezesTheCameraAndTheMatchEnds) {
    StartMatch();
    ASSERT_EQ(Follow()->GetTargetObj(), Player());
    engine::Destroy(&Player()->GetGameObject());
    Frames(1);
    EXPECT_EQ(Follow()->GetTargetObj(), nullptr);
    EXPECT_EQ(Master()->GetPlayerSkater(), nullptr);
    const engine::Vector3 before = Follow()->GetTransform().Position();
    Frames(30);
    const engine::Vector3 after = Follow()->GetTransform().Position();
    EXPECT_EQ(before, after) << "a camera without a target stays where it is";

    // The clock still runs the match out; without a player nobody reports a score for it.
    ASSERT_TRUE(RunUntil([&] { return !Master()->IsPlaying(); }, 60 * 42));
    EXPECT_EQ(Master()->GetGameOverReason(), Skater::GameMaster::GameOverReason::TimeOut);
    EXPECT_FALSE(Master()->IsPlayerWon());
    Frames(60 + 4 * 60 + 35); // the loss's hold and wait, then the fade to the next match
    ASSERT_EQ(analytics->finished.size(), 1u);
    EXPECT_FLOAT_EQ(analytics->finished[0].score, 0.0f);
}
