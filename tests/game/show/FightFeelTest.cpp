// What the fight looks and feels like: effects, haptics, pop-ups, the result's story and the
// small things of the HUD. None of it may change the match; these tests check that it shows.

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/CharaSkaterTestAccess.h"
#include "game/MatchFixture.h"
#include "game/match/ClockUI.h"
#include "game/match/LeaderMarker.h"
#include "game/match/ResultUI.h"
#include "game/show/CameraShake.h"
#include "game/show/Crown.h"
#include "game/show/SkaterEffects.h"
#include "game/skater/EarnedScore.h"
#include "game/skater/StolenScore.h"
#include "services/DeviceVibration.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using Skater::CharaSkater;

namespace {

class CountingVibrator : public Brimwick::Vibrator {
public:
    bool SupportsVibration() const override { return true; }
    void Vibrate(int64_t milliseconds) override { calls.push_back(std::to_string(milliseconds)); }
    void DefaultVibrate() override { calls.push_back("default"); }
    std::vector<std::string> calls;
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

} // namespace

class FightFeelTest : public MatchTest {
protected:
    FightFeelTest() {
        m_holdRivals = true;
        Brimwick::DeviceVibration::SetVibrator(vibrator);
    }
    ~FightFeelTest() override { Brimwick::DeviceVibration::SetVibrator(nullptr); }

    CharaSkater* Skater(int id) const {
        for (const auto& skater : Master()->GetAllSkaterList()) {
            if (skater && skater->GetId() == id) {
                return skater.Get();
            }
        }
        return nullptr;
    }
    static void Place(CharaSkater* skater, const Vector3& position,
                      const Vector3& velocity = Vector3(0.0f)) {
        skater->GetComponent<Rigidbody>()->SetPosition(position);
        skater->GetComponent<Rigidbody>()->SetVelocity(velocity);
    }
    void ParkAllBut(std::initializer_list<int> keep) {
        for (int id = 0; id <= Skater::GameMaster::RIVAL_NUM; ++id) {
            if (std::find(keep.begin(), keep.end(), id) == keep.end()) {
                Place(Skater(id), {-14.0f + 4.0f * static_cast<float>(id), 0.0f, 14.0f});
            }
        }
    }
    // `attacker` flies into `victim`, standing at `at`, in an attacking spin jump.
    void Hit(CharaSkater& attacker, CharaSkater& victim, const Vector3& at) {
        Place(&victim, at);
        Frames(20);
        Place(&attacker, at + Vector3(-1.6f, 0.6f, 0.0f), {6.0f, 0.0f, 0.0f});
        CharaSkaterTestAccess::BeginAttack(attacker);
        const size_t before = EventsNamed("knockdown").size();
        ASSERT_TRUE(RunUntil([&] { return EventsNamed("knockdown").size() > before; }, 30));
    }
    std::vector<std::string> Strengths() const {
        std::vector<std::string> out;
        for (const auto& e : EventsNamed("vibrate")) {
            out.push_back(e["strength"]);
        }
        return out;
    }
    Skater::CameraShake* Shake() const {
        return engine::Camera::Main()->GetComponent<Skater::CameraShake>();
    }
    template <class T> std::vector<T*> Live() {
        std::vector<GameObject*> roots;
        engine.ActiveScene().GetRootObjects(roots);
        std::vector<T*> found;
        for (GameObject* object : roots) {
            if (object != nullptr && !object->IsDestroyRequested()) {
                if (T* component = object->GetComponent<T>()) {
                    found.push_back(component);
                }
            }
        }
        return found;
    }

    std::shared_ptr<CountingVibrator> vibrator = std::make_shared<CountingVibrator>();
};

// The player's hit on a rival: the attack's ribbon winds round the flight, the victim flashes
// white in materials of its own (the rivals' shared suit stays as it is) and gets them back,
// a burst sprays from the contact, the camera shakes and settles, the pad buzzes Middle and,
// at the landing of the spin jump, Small. The player's own knock-down shakes harder and
// buzzes Large.
TEST_F(FightFeelTest, AKnockDownFlashesBurstsShakesAndBuzzes) {
    StartMatch();
    CharaSkater* rival = Skater(2);
    ParkAllBut({0, 2});
    const auto& shared = rival->m_bodyRenderer->Materials();
    const std::vector<std::shared_ptr<engine::Material>> own(shared.begin(), shared.end());

    Place(rival, {-4.0f, 0.0f, -10.0f});
    Frames(20);
    Place(Player(), {-5.6f, 0.6f, -10.0f}, {6.0f, 0.0f, 0.0f});
    CharaSkaterTestAccess::BeginAttack(*Player());
    Frames(2);
    EXPECT_TRUE(Player()->GetComponent<Skater::SkaterEffects>()->IsTrailShown())
        << "an attack in flight trails its ribbon";
    ASSERT_TRUE(RunUntil([&] { return !EventsNamed("knockdown").empty(); }, 30));
    Frames(1);
    auto* effects = rival->GetComponent<Skater::SkaterEffects>();
    EXPECT_TRUE(effects->IsFlashing());
    EXPECT_NE(rival->m_bodyRenderer->Materials()[0], own[0]) << "a copy flashes, not the suit";
    EXPECT_EQ(own[0]->Emission(), engine::Color::Black());
    const auto bursts = Live<engine::ParticleSystem>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_GT(bursts[0]->AliveCount(), 0);
    EXPECT_LT(glm::distance(bursts[0]->GetTransform().Position(), rival->LastHit().point), 1.0f);
    const float playerHitShake = Shake()->Amplitude();
    EXPECT_GT(playerHitShake, 0.0f);
    EXPECT_GT(glm::length(Shake()->Offset()), 0.0f);
    EXPECT_EQ(Strengths(), std::vector<std::string>{"Middle"});

    ASSERT_TRUE(RunUntil([&] { return Player()->IsOnGround(); }, 120));
    Frames(60);
    EXPECT_FALSE(effects->IsFlashing());
    EXPECT_EQ(rival->m_bodyRenderer->Materials(), own) << "the victim's own materials again";
    EXPECT_EQ(glm::length(Shake()->Offset()), 0.0f) << "the shake has settled";
    EXPECT_FALSE(Player()->GetComponent<Skater::SkaterEffects>()->IsTrailShown());
    EXPECT_EQ(Strengths(), (std::vector<std::string>{"Middle", "Small"}));

    CharaSkaterTestAccess::SetScore(*Player(), 5.0f);
    Hit(*Skater(3), *Player(), {-4.0f, 0.0f, -6.0f});
    Frames(1);
    EXPECT_GT(Shake()->Amplitude(), playerHitShake) << "the player's own fall shakes harder";
    EXPECT_EQ(Strengths().back(), "Large");
    EXPECT_EQ(vibrator->calls, (std::vector<std::string>{"100", "20", "default"}));
}

// Pop-ups on one skater within 0.3 s stack upwards; a later one starts at the bottom again.
// The player's loss at a knock-down shows once, large, and its tokens fly without numbers.
TEST_F(FightFeelTest, PopUpsStackAndThePlayersLossShowsOnce) {
    StartMatch();
    engine::Transform* point = Player()->GetScoreTr();
    using Type = Skater::EarnedScore::Type;
    EXPECT_EQ(Master()->CreateEarnedScore(Type::Gain, 1.0f, point)->StackLevel(), 0);
    Frames(5);
    EXPECT_EQ(Master()->CreateEarnedScore(Type::Gain, 2.0f, point)->StackLevel(), 1);
    Frames(5);
    EXPECT_EQ(Master()->CreateEarnedScore(Type::Bonus, 3.0f, point)->StackLevel(), 2);
    EXPECT_EQ(Master()->CreateEarnedScore(Type::Gain, 1.0f, Skater(4)->GetScoreTr())->StackLevel(),
              0)
        << "another skater's pop-up";
    Frames(30);
    EXPECT_EQ(Master()->CreateEarnedScore(Type::Gain, 4.0f, point)->StackLevel(), 0);
    Frames(120); // all gone

    ParkAllBut({0, 3});
    CharaSkaterTestAccess::SetScore(*Player(), 24.0f);
    Hit(*Skater(3), *Player(), {-4.0f, 0.0f, -10.0f});
    ASSERT_TRUE(RunUntil([&] { return !EventsNamed("steal").empty(); }, 30));
    Frames(10);
    std::vector<std::string> shown;
    for (const Skater::EarnedScore* popUp : Live<Skater::EarnedScore>()) {
        shown.push_back(popUp->m_textPro->Text());
    }
    EXPECT_EQ(shown, std::vector<std::string>{"-24.0"});
    const auto tokens = Live<Skater::StolenScore>();
    ASSERT_FALSE(tokens.empty());
    for (const Skater::StolenScore* token : tokens) {
        EXPECT_FALSE(token->m_textPro->IsEnabled());
    }
}

// The result names the top three with their scores and the player's own row under them,
// highlighted, from the final ranking.
TEST_F(FightFeelTest, TheResultRanksTheTopThreeAndThePlayersRow) {
    StartMatch();
    const float scores[] = {10.0f, 50.0f, 40.0f, 30.0f, 20.0f}; // the player, rivals 1 to 4
    for (int id = 0; id < 5; ++id) {
        CharaSkaterTestAccess::SetScore(*Skater(id), scores[id]);
    }
    Master()->TimeOut();
    Frames(2);
    const Skater::ResultUI* result = Master()->m_resultUI;
    struct Row {
        std::string place, name, score;
        bool highlighted;
    };
    std::vector<Row> rows;
    for (const auto& row : result->m_rankingRows) {
        if (row.row->ActiveSelf()) {
            rows.push_back({row.place->GetText(), row.name->GetText(), row.score->GetText(),
                            row.highlight->IsEnabled()});
        }
    }
    ASSERT_EQ(rows.size(), 4u);
    const Row expected[] = {{"1st", "Rival 1", "50.00", false},
                            {"2nd", "Rival 2", "40.00", false},
                            {"3rd", "Rival 3", "30.00", false},
                            {"5th", "YOU", "10.00", true}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].place, expected[i].place) << i;
        EXPECT_EQ(rows[i].name, expected[i].name) << i;
        EXPECT_EQ(rows[i].score, expected[i].score) << i;
        EXPECT_EQ(rows[i].highlighted, expected[i].highlighted) << i;
    }
    EXPECT_EQ(result->m_rankText->GetText(), "5th");
}

// The banner keeps clear of the clock and the score panel and stays on the screen, on a
// phone with a notch and on a landscape screen.
TEST_F(FightFeelTest, TheBannerIsLaidOutFromTheSafeAreaAndTheScreensShape) {
    struct Case {
        const char* what;
        int width, height;
        engine::ScreenInsets insets;
    };
    const Case cases[] = {{"portrait", 720, 1280, {}},
                          {"notch", 720, 1280, {132.0f, 68.0f, 0.0f, 0.0f}},
                          {"landscape", 1280, 720, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Platform& platform = engine::Platform::Instance();
        platform.SetSafeAreaInsets(c.insets);
        platform.SetScreenSize(c.width, c.height);
        engine.LoadSceneAsync("Game");
        Frames(2);
        StartMatch();
        Master()->TimeOut();
        Frames(30); // the banner's pop is over
        const engine::Rect banner = Master()->m_resultUI->m_banner->ScreenRect();
        const engine::Rect screen{0.0f, 0.0f, static_cast<float>(c.width),
                                  static_cast<float>(c.height)};
        EXPECT_TRUE(screen.Contains(banner.Min()) && screen.Contains(banner.Max()));
        for (const char* panel :
             {"MatchCanvas/SafeArea/PlayerScore", "MatchCanvas/SafeArea/Clock"}) {
            const engine::Rect rect =
                GameObject::Find(panel)->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_FALSE(Overlap(banner, rect)) << panel;
        }
    }
    engine::Platform::Instance().SetSafeAreaInsets({});
    engine::Platform::Instance().SetScreenSize(720, 1280);
}

// The hint and the result's prompt speak the words of the last input: a touch device's until
// a key, a mouse button or a pad is used, and back after a touch.
TEST_F(FightFeelTest, PromptsSpeakTheLastInputsWords) {
    UntilWaitingForTouch();
    const GameObject* view = GameObject::Find("MatchCanvas/SafeArea/StartView");
    ASSERT_NE(view, nullptr);
    const auto text = [&](const char* path) {
        return view->GetTransform().Find(path)->GetGameObject().GetComponent<engine::Text>();
    };
    const engine::Text* hint = text("TutorialEight/Label");
    const engine::Text* start = text("TouchToStart");
    EXPECT_EQ(hint->GetText(), "Slide to skate,\nrelease to jump!");
    EXPECT_EQ(start->GetText(), "Touch to start");
    Frame([](engine::InputState& in) { in.SetKey(engine::ControlKey::Left, true); });
    Frame([](engine::InputState& in) { in.SetKey(engine::ControlKey::Left, false); });
    EXPECT_EQ(hint->GetText(), "Drag or arrows/WASD to skate,\nrelease or space to jump!");
    EXPECT_EQ(start->GetText(), "Click or press Space");
    Master()->TimeOut();
    ASSERT_TRUE(RunUntil([&] { return Master()->m_resultUI->IsPromptShown(); }, 120));
    EXPECT_EQ(Master()->m_resultUI->m_promptText->GetText(), "Click or press a key");
}

// Before the start the clock shows the match's 40 s and no crown floats over the rink; the
// crown shows once it sits on a leader. A rival leading out of the camera's view gets a
// marker at the screen's edge; the player's own lead gets none.
TEST_F(FightFeelTest, TheClockTheCrownAndTheLeadersMarker) {
    UntilWaitingForTouch();
    EXPECT_EQ(Master()->GetClockUI()->m_secondsText->GetText(), "40");
    const Skater::Crown* crown = Master()->m_crownObj.Get();
    EXPECT_FALSE(crown->IsShown());
    Tap();
    ParkAllBut({0, 6});
    Place(Skater(6), {18.0f, 0.0f, -14.0f}); // far to the side of the player
    Place(Player(), {-12.0f, 0.0f, 0.0f});
    CharaSkaterTestAccess::SetScore(*Skater(6), 5.0f);
    Frames(2);
    EXPECT_FALSE(crown->IsShown()) << "gliding to its first head";
    ASSERT_TRUE(RunUntil([&] { return crown->IsShown(); }, 400));
    const auto markers = GameObject::Find("MatchCanvas/SafeArea/LeaderMarker");
    ASSERT_NE(markers, nullptr);
    const Skater::LeaderMarker* marker = markers->GetComponent<Skater::LeaderMarker>();
    Frames(1);
    EXPECT_TRUE(marker->IsShown());
    EXPECT_GT(marker->Position().x, 200.0f) << "towards the leader, at the right edge";
    CharaSkaterTestAccess::SetScore(*Player(), 9.0f);
    Frames(3);
    EXPECT_FALSE(marker->IsShown());
}
