/*
 * Checks the full-screen fade that covers the picture. FadeOut raises the opacity to 1 and FadeIn
 * lowers it to 0, one step per frame; the image is enabled only while something is to be seen. The
 * tests drive it through the fixture's Frame and Frames at 1/60 second each, so 40 frames are
 * about 0.67 seconds and outlast a fade of 0.5.
 */
#include "base_system/FadeManager.h"

#include "FrameworkFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <vector>

using BaseSystem::FadeManager;
using engine::Color;

namespace {

class FadeTest : public FrameworkTest {
protected:
    void SetUp() override {
        // The start-up hook run by StartEngine creates the fade manager, so the instance can be
        // fetched only afterwards.
        StartEngine();
        fade = FadeManager::instance;
        ASSERT_NE(fade, nullptr);
    }
    bool Shown() const { return fade->FadeImage()->IsEnabled(); }
    FadeManager* fade = nullptr;
};

// Starts a routine on a component of its own and notes when it ends.
class Waiter : public engine::Component {
public:
    // The vector is held by reference across the wait, so it must outlive the routine. The opacity
    // is noted after co_await, which makes it the value at the moment the inner fade ended.
    engine::Routine CoWait(engine::Routine inner, std::vector<float>& endOpacity) {
        co_await StartRoutine(std::move(inner));
        endOpacity.push_back(FadeManager::instance->GetOpacity());
    }
};

} // namespace

TEST_F(FadeTest, StartsHiddenAndStretchedOverTheSystemCanvas) {
    // A second Create returns the existing manager instead of making another.
    EXPECT_EQ(FadeManager::Create(), fade);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(fade->fadeColor(), (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(fade->IsDisp());
    const engine::Rect rect = fade->FadeImage()->GetRectTransform().ScreenRect();
    EXPECT_EQ(rect, (engine::Rect{0.0f, 0.0f, 720.0f, 1280.0f}));
}

// The checks follow each call with no frame in between, so a fade that waited for its first frame
// would fail here. IsDisp holds once the screen is fully covered.
TEST_F(FadeTest, ZeroTimeFadesActWithinTheCall) {
    fade->FadeOut(0.0f);
    EXPECT_EQ(fade->GetOpacity(), 1.0f);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(fade->IsFading());
    EXPECT_TRUE(fade->IsDisp());
    Frames(3);
    EXPECT_TRUE(Shown());

    fade->FadeIn(0.0f);
    EXPECT_EQ(fade->GetOpacity(), 0.0f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(fade->IsDisp());
}

TEST_F(FadeTest, FadeInAtSixtyFramesPerSecond) {
    Frame(); // the first step counts the frame time of the frame that starts the fade
    fade->FadeOut(0.0f);
    fade->FadeIn(0.5f);
    std::vector<float> opacity{fade->GetOpacity()}; // the first step runs within the call
    // The limit of 100 ends the loop should the fade never finish.
    while (fade->IsFading() && opacity.size() < 100) {
        Frame();
        opacity.push_back(fade->GetOpacity());
    }
    ASSERT_GE(opacity.size(), 4u);
    EXPECT_FLOAT_EQ(opacity[0], 1.0f);
    EXPECT_NEAR(opacity[1], 1.0f - 1.0f / 30.0f, 1e-4f); // about 0.97
    EXPECT_NEAR(opacity[2], 1.0f - 2.0f / 30.0f, 1e-4f); // about 0.93
    // 0 and hidden on the frame at which half a second of unscaled time has accumulated.
    EXPECT_NEAR(static_cast<float>(opacity.size() - 1), 30.0f, 1.0f);
    EXPECT_EQ(opacity.back(), 0.0f);
    EXPECT_FALSE(Shown());
    for (size_t i = 1; i < opacity.size(); ++i) {
        EXPECT_LT(opacity[i], opacity[i - 1]);
    }
}

TEST_F(FadeTest, FadesRunOnUnscaledTime) {
    // At time scale 0 scaled time stands still, so a fade counting it would never finish.
    engine::Time::SetTimeScale(0.0f);
    fade->FadeOut(0.5f);
    Frames(40);
    EXPECT_FALSE(fade->IsFading());
    EXPECT_EQ(fade->GetOpacity(), 1.0f);
}

TEST_F(FadeTest, NewFadeRestartsFromItsOwnStart) {
    fade->FadeOut(0.5f);
    Frames(15);
    // 15 frames are 0.25 seconds, half of the fade.
    EXPECT_NEAR(fade->GetOpacity(), 0.5f, 0.05f);
    fade->FadeIn(0.5f); // jumps to fully covered
    EXPECT_EQ(fade->GetOpacity(), 1.0f);
    Frame();
    EXPECT_LT(fade->GetOpacity(), 1.0f);
}

TEST_F(FadeTest, ColourVariantsKeepTheFadeOpacity) {
    fade->FadeOut({1.0f, 0.0f, 0.0f, 0.3f}, 0.5f);
    EXPECT_EQ(fade->GetOpacity(), 0.0f); // the given alpha is ignored
    Frames(40);
    EXPECT_EQ(fade->fadeColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(fade->IsDisp());

    fade->Reset();
    EXPECT_EQ(fade->fadeColor(), (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(fade->IsDisp());
}

TEST_F(FadeTest, StopFreezesTheOpacity) {
    fade->FadeOut(0.5f);
    Frames(10);
    // About a third of the way through, so a frozen value differs from both ends of the fade.
    const float frozen = fade->GetOpacity();
    fade->Stop();
    EXPECT_FALSE(fade->IsFading());
    Frames(10);
    EXPECT_EQ(fade->GetOpacity(), frozen);
    EXPECT_TRUE(Shown());
    fade->Stop(); // nothing to cancel
}

TEST_F(FadeTest, WaitingRoutinesEndAfterTheFinalOpacity) {
    auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<Waiter>();
    std::vector<float> ends;
    waiter->StartRoutine(waiter->CoWait(fade->Co_FadeOut(0.5f), ends));
    // 20 frames are about 0.33 seconds, too early for the waiter to go on; the next 20 pass the
    // end.
    Frames(20);
    EXPECT_TRUE(ends.empty());
    Frames(20);
    EXPECT_EQ(ends, std::vector<float>{1.0f});

    // With zero time the fade and the routine waiting for it both end inside StartRoutine, without
    // a frame. The colour given stays, but its alpha gives way to the final opacity 0.
    waiter->StartRoutine(waiter->CoWait(fade->Co_FadeIn({0.0f, 0.0f, 1.0f, 1.0f}, 0.0f), ends));
    EXPECT_EQ(ends, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(fade->fadeColor(), (Color{0.0f, 0.0f, 1.0f, 0.0f}));
}

TEST_F(FadeTest, FadeContinuesAcrossSceneLoads) {
    fade->FadeOut(0.5f);
    Frames(5);
    // Loads the scene in the middle of the fade; both the manager and its running routine have to
    // survive.
    engine.LoadSceneAsync("Test");
    Frames(40);
    EXPECT_EQ(FadeManager::instance, fade);
    EXPECT_EQ(fade->GetOpacity(), 1.0f);
}
