/*
 * Checks the show around a match: the crown that moves to each new leader, and the bouquets and
 * confetti that follow a win but not a loss. The tests steer the match through the GameMaster and
 * the skaters, by giving score or reporting skaters dead, then run frames and look at the scene
 * objects and trace events that result. The frames in between matter, because the show reacts in a
 * later frame and not inside the call.
 */
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/MatchFixture.h"
#include "game/show/ConfettiForPlayer.h"
#include "game/show/Crown.h"

using Skater::CharaSkater;
using Skater::GameMaster;

namespace {

class ShowMatchTest : public MatchTest {
protected:
    // Id 0 is the player and 1 to RIVAL_NUM are the rivals; an id that is not in the list gives
    // null.
    CharaSkater* Skater(int id) const {
        for (const auto& skater : Master()->GetAllSkaterList()) {
            if (skater && skater->GetId() == id) {
                return skater.Get();
            }
        }
        return nullptr;
    }
    Skater::Crown* TheCrown() const { return Master()->m_crownObj.Get(); }
    // The confetti effects standing under the launchers, and their living particles.
    int Salvoes(int* particles = nullptr) const {
        int effects = 0;
        for (const engine::Transform* launcher :
             Master()->m_confettiForPlayer->GetLauncherTrList()) {
            for (const engine::Transform* child : launcher->Children()) {
                ++effects;
                // Adds to the caller's number without clearing it, so set it to zero before each
                // call. With null only the effects are counted.
                if (auto* system = child->GetGameObject().GetComponent<engine::ParticleSystem>();
                    system != nullptr && particles != nullptr) {
                    *particles += system->AliveCount();
                }
            }
        }
        return effects;
    }
};

TEST_F(ShowMatchTest, TheCrownGoesToEachNewLeaderWithATraceEvent) {
    StartMatch();
    ASSERT_NE(TheCrown(), nullptr);
    Frames(30);
    EXPECT_EQ(TheCrown()->GetFollowingHeadTr(), nullptr); // nobody has scored
    EXPECT_TRUE(EventsNamed("crown").empty());

    CharaSkater* rival = Skater(3);
    rival->GetScore(2.0f);
    Frames(1);
    EXPECT_EQ(TheCrown()->GetFollowingHeadTr(), rival->GetHeadTr());
    // The event belongs to the change of leader, not to the arrival: it is there after one frame,
    // while the crown may still be on its way. The ASSERT also guards the index below.
    ASSERT_EQ(EventsNamed("crown").size(), 1u);
    EXPECT_EQ(EventsNamed("crown")[0]["id"], 3);
    // The position is compared only once the coefficient has reached 1, when the crown should sit
    // on the head.
    ASSERT_TRUE(RunUntil([&] { return TheCrown()->Coef() >= 1.0f; }, 600));
    Frames(1);
    EXPECT_LT(glm::distance(TheCrown()->GetTransform().Position(), rival->GetHeadTr()->Position()),
              1e-3f);

    // A leader that stays the leader keeps the crown; a new one takes it.
    rival->GetScore(1.0f);
    Frames(5);
    EXPECT_EQ(EventsNamed("crown").size(), 1u);
    // 5 is more than the 2 + 1 given to the rival, so the lead changes hands.
    Player()->GetScore(5.0f);
    Frames(1);
    EXPECT_EQ(TheCrown()->GetFollowingHeadTr(), Player()->GetHeadTr());
    ASSERT_EQ(EventsNamed("crown").size(), 2u);
    EXPECT_EQ(EventsNamed("crown")[1]["id"], 0);
}

TEST_F(ShowMatchTest, APlayerWinStartsTheBouquetsAndTheConfetti) {
    StartMatch();
    for (int id = 1; id <= GameMaster::RIVAL_NUM; ++id) {
        Master()->SkaterDead(id); // every rival reported down
    }
    ASSERT_TRUE(Master()->IsPlayerWon());
    // The win is already known here, but the first bouquet appears only once frames run.
    EXPECT_EQ(engine::GameObject::Find("Bouquet:0"), nullptr);
    Frames(2);
    ASSERT_EQ(Master()->GetPlayingMode(), GameMaster::PlayingMode::GameClear);
    ASSERT_EQ(Master()->m_confettiForPlayer->GetLauncherTrList().size(), 4u);

    // The first throw and the first salvo go off at once.
    engine::GameObject* bouquet = engine::GameObject::Find("Bouquet:0");
    ASSERT_NE(bouquet, nullptr);
    int particles = 0;
    EXPECT_EQ(Salvoes(&particles), 4);
    Frames(1);
    // Cleared because Salvoes adds to it. The check then asks for more than 200 living particles,
    // an average of over 50 for each of the four launchers.
    particles = 0;
    Salvoes(&particles);
    EXPECT_GT(particles, 4 * 50);

    // The bouquet flies in and lands on the ice; a salvo lasts 4 s, one goes off every second.
    Frames(60 * 5);
    const engine::Vector3 landed = bouquet->GetTransform().Position();
    EXPECT_NEAR(landed.y, 0.0f, 0.4f);
    // The distance is measured from the rink's centre in the ice plane, leaving out the height.
    EXPECT_LT(std::hypot(landed.x, landed.z), 25.0f);
    EXPECT_NE(engine::GameObject::Find("Bouquet:5"), nullptr);
    EXPECT_EQ(Salvoes(), 4 * 4);
}

TEST_F(ShowMatchTest, ALossHasNoBouquetsAndNoConfetti) {
    StartMatch();
    Master()->PlayerSkaterIsDead();
    Frames(2);
    ASSERT_EQ(Master()->GetPlayingMode(), GameMaster::PlayingMode::GameOver);
    // On a win the first bouquet and salvo are there within two frames, so 120 more are ample to
    // show that none come.
    Frames(120);
    EXPECT_EQ(engine::GameObject::Find("Bouquet:0"), nullptr);
    EXPECT_EQ(Salvoes(), 0);
}

} // namespace
