/*
 * Feeds simulated fingers, mouse and acceleration into the platform's input state one frame at a
 * time and checks what InputManager derives from them. A frame callback writes the raw state, the
 * frame runs, and the expectations then read the touch list, the per-finger records, the pinch
 * values or the flick results. Platform points have their origin at the bottom-left while
 * positions read back are top-left, so most expected y values are the screen height minus the
 * input y. Flick and history results depend on how many frames a touch lasted, so the number of
 * frames run is part of each test's input.
 */
#include "base_system/InputManager.h"

#include "FrameworkFixture.h"
#include "base_system/SystemManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

using BaseSystem::InputManager;
using BaseSystem::TouchInfo;
using engine::TouchPhase;
using engine::Vector2;

namespace {

class TouchInputTest : public FrameworkTest {
protected:
    // Must run before the other helpers: the engine start comes first, and only then is the
    // instance pointer worth reading. The default 720 x 1280 screen is what the literal 1280 in
    // several tests refers to.
    void Start(int width = 720, int height = 1280) {
        StartEngine(width, height, engine::PlatformKind::TouchDevice);
        input = InputManager::instance;
    }
    // Each call runs one whole frame, so the number of calls is also the number of samples the
    // touch receives.
    void Touch(int finger, TouchPhase phase, Vector2 position) {
        Frame([&](engine::InputState& in) { in.SetTouch(finger, phase, position); });
    }
    // Down at `from`, `moves` moved frames towards `to` (the last at `to`), up at `to`.
    void Stroke(Vector2 from, Vector2 to, int moves) {
        // A stroke lasts moves + 2 frames. With 3 moves that is 5, just enough to count as a
        // flick.
        Touch(0, TouchPhase::Began, from);
        for (int i = 1; i <= moves; ++i) {
            // The factor reaches exactly 1 at the last step, so the release adds no further
            // movement. With moves = 0 the loop is skipped and the division never happens.
            Touch(0, TouchPhase::Moved, from + (to - from) * (float(i) / float(moves)));
        }
        Touch(0, TouchPhase::Ended, to);
    }
    InputManager* input = nullptr;
};

// GetTouchInfo takes a position in the list, not a finger id. Staying below touchCount keeps the
// pointer from being null here.
std::vector<int> ListedIds(const InputManager& input) {
    std::vector<int> ids;
    for (int i = 0; i < input.touchCount(); ++i) {
        ids.push_back(input.GetTouchInfo(i)->id());
    }
    return ids;
}

} // namespace

TEST_F(TouchInputTest, FirstTouchBeginsForOneFrameThenMoves) {
    Start();
    Frame();
    EXPECT_EQ(input->GetTouchInfo(0), nullptr);
    EXPECT_EQ(input->GetTouchInfo(-1), nullptr);

    Touch(0, TouchPhase::Began, {100.0f, 300.0f});
    const TouchInfo* touch = input->GetTouchInfo(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->IsBegan());
    EXPECT_EQ(touch->nativePosition(), Vector2(100.0f, 300.0f));
    EXPECT_EQ(touch->position(), Vector2(100.0f, 1280.0f - 300.0f)); // origin top-left
    // This is the second frame since the start, at 1/60 s each.
    EXPECT_FLOAT_EQ(touch->time(), 2.0f / 60.0f);
    // App coordinates: the 1184-wide design fills the 720-pixel width.
    EXPECT_NEAR(touch->appPosition().x, 100.0f * 1184.0f / 720.0f, 1e-3f);

    Frame(); // held still: the platform reports it stationary
    ASSERT_NE(input->GetTouchInfo(0), nullptr);
    EXPECT_TRUE(input->GetTouchInfo(0)->IsMoved());
    Touch(0, TouchPhase::Ended, {100.0f, 300.0f});
    EXPECT_TRUE(input->GetTouchInfo(0)->IsEnded());
    EXPECT_TRUE(input->GetEndedTouchInfo(0)->IsEnded());
    Frame();
    EXPECT_EQ(input->GetTouchInfo(0), nullptr);
    // These two getters differ from GetTouchInfo: with no touch they still return an object,
    // marked illegal or carrying id -1, so callers test its state instead of the pointer.
    EXPECT_TRUE(input->GetCurrentTouchInfo(0)->IsIllegal());
    EXPECT_EQ(input->GetBeganTouchInfo(0)->id(), -1);
}

TEST_F(TouchInputTest, ListsFingersByIdAndIgnoresFingerFour) {
    Start();
    // The fingers are set out of order within one frame, so the ascending list below can't come
    // from the order of the calls.
    Frame([](engine::InputState& in) {
        in.SetTouch(3, TouchPhase::Began, {30.0f, 30.0f});
        in.SetTouch(4, TouchPhase::Began, {40.0f, 40.0f});
        in.SetTouch(0, TouchPhase::Began, {0.0f, 0.0f});
        in.SetTouch(2, TouchPhase::Began, {20.0f, 20.0f});
    });
    EXPECT_EQ(input->touchCount(), 3);
    EXPECT_EQ(ListedIds(*input), (std::vector<int>{0, 2, 3}));
    // Three touches are listed, so index 3 is past the end even though finger 3 is down; it sits
    // at index 2. Records, in contrast, are looked up by finger id.
    EXPECT_EQ(input->GetTouchInfo(3), nullptr);
    EXPECT_EQ(input->GetTouchInfoRecord(4), nullptr);
    // The pinch pairs the two lowest ids reported: fingers 0 and 2.
    EXPECT_FLOAT_EQ(input->pinchCurrentLength(), std::sqrt(800.0f));
    EXPECT_EQ(input->GetFirstTouchInfoRecord()->id(), 0);
}

TEST_F(TouchInputTest, PinchRatioFollowsTheFingerDistance) {
    Start();
    Frame([](engine::InputState& in) {
        in.SetTouch(0, TouchPhase::Began, {100.0f, 500.0f});
        in.SetTouch(1, TouchPhase::Began, {300.0f, 500.0f});
    });
    EXPECT_TRUE(input->isPinch());
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
    EXPECT_FLOAT_EQ(input->pinchDelta(), 0.0f);
    // Finger 1 moves from x 300 to 400, so the distance grows from 200 to 300 and the ratio is 300
    // / 200 = 1.5, up 0.5 from the frame before. pinchLength is start minus current, 200 - 300 =
    // -100, hence negative while the fingers spread.
    Frame([](engine::InputState& in) { in.SetTouch(1, TouchPhase::Moved, {400.0f, 500.0f}); });
    EXPECT_FLOAT_EQ(input->pinchStartLength(), 200.0f);
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.5f);
    EXPECT_FLOAT_EQ(input->pinchDelta(), 0.5f);
    EXPECT_FLOAT_EQ(input->pinchLength(), -100.0f);
    Frame([](engine::InputState& in) { in.SetTouch(1, TouchPhase::Ended, {400.0f, 500.0f}); });
    // Finger 0 is never lifted; one remaining finger is not a pinch, and the ratio falls back to
    // 1.
    Frame();
    EXPECT_FALSE(input->isPinch());
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
}

// The starting distance is 0, so dividing the later 100 by it would give infinity. The ratio must
// stay at the neutral 1 instead.
TEST_F(TouchInputTest, PinchFromOnePointKeepsRatioOne) {
    Start();
    Frame([](engine::InputState& in) {
        in.SetTouch(0, TouchPhase::Began, {100.0f, 500.0f});
        in.SetTouch(1, TouchPhase::Began, {100.0f, 500.0f});
    });
    Frame([](engine::InputState& in) { in.SetTouch(1, TouchPhase::Moved, {200.0f, 500.0f}); });
    EXPECT_TRUE(std::isfinite(input->pinchRatio()));
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
}

TEST_F(TouchInputTest, FlickNeedsFiveFramesAndFivePercentOfTheDiagonal) {
    Start(1080, 1920);
    const float diagonal = std::sqrt(1080.0f * 1080.0f + 1920.0f * 1920.0f); // about 2203
    const float needed = diagonal * 0.05f;                                   // about 110
    const Vector2 from{500.0f, 900.0f};
    struct Case {
        const char* name;
        int moves;
        float distance;
        bool flick;
    };
    // The first case moves 600 pixels, far beyond the 110 needed, so only its four frames can
    // reject it. The other two last five frames and sit half a pixel on either side of the
    // distance limit.
    const Case cases[] = {
        {"four frames in all", 2, 600.0f, false}, // began, 2 moved, ended
        {"just enough", 3, needed + 0.5f, true},
        {"just short", 3, needed - 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 to = from + Vector2(c.distance, 0.0f);
        Touch(0, TouchPhase::Began, from);
        for (int i = 1; i <= c.moves; ++i) {
            Touch(0, TouchPhase::Moved, from + (to - from) * (float(i) / float(c.moves)));
            EXPECT_FALSE(input->IsFlick()); // never before the release
        }
        Touch(0, TouchPhase::Ended, to);
        EXPECT_EQ(input->IsFlick(), c.flick);
        Vector2 start, end;
        EXPECT_EQ(input->GetFlickPosition(start, end), c.flick);
        if (c.flick) {
            // Rightwards in top-left space: sector 0 of four.
            EXPECT_EQ(input->GetFlickAngleType(4), 0);
            EXPECT_EQ(start, Vector2(from.x, 1920.0f - from.y));
            EXPECT_EQ(end, Vector2(to.x, 1920.0f - to.y));
        } else {
            EXPECT_EQ(input->GetFlickAngleType(4), -1);
            // A failed query must leave no position from an earlier flick behind: start reads as
            // zero.
            EXPECT_EQ(start, Vector2(0.0f));
        }
        // The flick is reported in the release frame alone. This idle frame also clears the ended
        // touch before the next case begins.
        Frame();
        EXPECT_FALSE(input->IsFlick());
    }
}

TEST_F(TouchInputTest, FlickDirectionsAreInScreenSpaceWithYDown) {
    Start();
    // Upwards on the device (platform y grows) is towards the top of the screen: y shrinks,
    // so the angle is -90 degrees, sector 3 of four.
    Stroke({360.0f, 300.0f}, {360.0f, 700.0f}, 3);
    // The stroke covers 400 pixels in five frames, against a limit of about 73 on this screen (5%
    // of a diagonal of about 1469). In top-left space y runs from 980 to 580.
    EXPECT_EQ(input->GetFlickAngleType(4), 3);
    EXPECT_NEAR(input->GetTouchInfoRecord(0)->GetFlickDegree(5, 0.05f), -90.0f, 1e-3f);
    EXPECT_NEAR(input->GetTouchInfoRecord(0)->GetSwipeDegree(), -90.0f, 1e-3f);
}

TEST_F(TouchInputTest, ElementFlickMustStartInsideTheElement) {
    Start();
    // A 200 x 200 element with its bottom-left corner at pixel (100, 100) of a canvas
    // without scaling: in top-left pixels it spans x 100..300, y 980..1180.
    engine::GameObject* object = engine::GameObject::Create("Area");
    auto* rect = object->AddComponent<engine::RectTransform>();
    // With anchors and pivot all at the bottom-left, anchoredPosition is directly the offset of
    // the element's corner. Its top edge is then at 1280 - (100 + 200) = 980 in top-left space.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    rect->pivot = {0.0f, 0.0f};
    rect->anchoredPosition = {100.0f, 100.0f};
    rect->sizeDelta = {200.0f, 200.0f};
    EXPECT_EQ(InputManager::UiRectToScreenSpace(*rect),
              (engine::Rect{100.0f, 980.0f, 200.0f, 200.0f}));

    Stroke({300.0f, 100.0f}, {300.0f, 400.0f}, 3); // starts on the corner (300, 1180)
    // The edge itself counts as inside. The stroke ends at y 880, above the element's top at 980,
    // so only the starting point decides.
    EXPECT_TRUE(input->IsFlick(*rect));
    EXPECT_EQ(input->GetFlickAngleType(*rect, 4), 3);
    Stroke({301.0f, 100.0f}, {301.0f, 400.0f}, 3); // one pixel outside
    EXPECT_TRUE(input->IsFlick());
    EXPECT_FALSE(input->IsFlick(*rect));
    EXPECT_EQ(input->GetFlickAngleType(*rect, 4), -1);
}

TEST_F(TouchInputTest, HistoryKeepsFiveFramesOfOneTouch) {
    Start();
    Touch(0, TouchPhase::Began, {0.0f, 1280.0f});
    for (int i = 1; i <= 6; ++i) {
        Touch(0, TouchPhase::Moved, {float(i), 1280.0f});
    }
    const auto* record = input->GetTouchInfoRecord(0);
    // Seven samples were taken, x 0 to 6, and five are kept: 6, 5, 4, 3, 2. Index 0 is the newest,
    // so index 4 holds 2, and the distance back to it is 6 - 2 = 4.
    EXPECT_EQ(record->FindRecentInfo(0).x(), 6.0f);
    EXPECT_EQ(record->FindRecentInfo(4).x(), 2.0f);
    EXPECT_EQ(record->FindRecentInfo(10).x(), 2.0f); // past the history: the oldest
    EXPECT_EQ(input->FindRecentTouchInfo(0, 2)->x(), 4.0f);
    EXPECT_FLOAT_EQ(record->GetRecentDeltaDistance(4), 4.0f);

    // A new touch starts from an empty history.
    Touch(0, TouchPhase::Ended, {6.0f, 1280.0f});
    Touch(0, TouchPhase::Began, {50.0f, 1280.0f});
    // The same record is reused for the finger's next touch. With a single sample there is no
    // earlier point, so the entry before it is illegal and the distance is 0.
    EXPECT_TRUE(record->FindRecentInfo(1).IsIllegal());
    EXPECT_FLOAT_EQ(record->GetRecentDeltaDistance(4), 0.0f);
}

TEST_F(TouchInputTest, TouchFirstSeenMovingHasNoBeganSample) {
    Start();
    Touch(1, TouchPhase::Moved, {10.0f, 10.0f});
    // Finger 1 is the only touch, so it is listed at index 0. Lacking a began sample, it has no
    // starting point for a swipe, and the direction query returns -1.
    ASSERT_NE(input->GetTouchInfo(0), nullptr);
    EXPECT_TRUE(input->GetTouchInfo(0)->IsMoved());
    EXPECT_EQ(input->GetBeganTouchInfo(1)->id(), -1);
    EXPECT_EQ(input->GetTouchInfoRecord(1)->GetSwipeAngleType(4), -1);
}

TEST_F(TouchInputTest, AccelerationIsLowPassFiltered) {
    Start();
    Frame(); // first run takes the reading: (0, -1, 0)
    Frame([](engine::InputState& in) { in.SetAcceleration({1.0f, -1.0f, 0.0f}); });
    EXPECT_EQ(input->GetTrueAcceleration(), engine::Vector3(1.0f, -1.0f, 0.0f));
    // Each frame moves the filtered value 1/60 of the way to the reading: from 0 towards 1 that is
    // 1/60 after one frame. After 60 frames the remaining gap is (59/60)^60, giving about 0.635.
    EXPECT_NEAR(input->GetLowPassAcceleration().x, 1.0f / 60.0f, 1e-6f);
    Frames(59);
    EXPECT_NEAR(input->GetLowPassAcceleration().x, 1.0f - std::pow(59.0f / 60.0f, 60.0f), 1e-4f);
}

TEST_F(FrameworkTest, MousePassPlaysFingerZeroAndScrollPinches) {
    StartEngine();
    InputManager* input = InputManager::instance;
    const auto mouse = [&](int button, bool down, Vector2 at) {
        Frame([&](engine::InputState& in) {
            in.SetMousePosition(at);
            in.SetMouseButton(button, down);
        });
    };
    mouse(0, true, {100.0f, 200.0f});
    ASSERT_NE(input->GetTouchInfo(0), nullptr);
    EXPECT_TRUE(input->GetTouchInfo(0)->IsBegan());
    EXPECT_EQ(input->GetTouchInfo(0)->position(), Vector2(100.0f, 1080.0f));
    Frame();
    // A held button reports moved even though the mouse stayed where it was, as a stationary
    // finger does.
    EXPECT_TRUE(input->GetTouchInfo(0)->IsMoved());
    mouse(0, false, {150.0f, 200.0f});
    EXPECT_TRUE(input->GetTouchInfo(0)->IsEnded());
    Frame();
    EXPECT_EQ(input->touchCount(), 0);
    // Touches are not read on a desktop.
    Frame([](engine::InputState& in) { in.SetTouch(0, TouchPhase::Began, {1.0f, 1.0f}); });
    EXPECT_EQ(input->GetTouchInfo(0), nullptr);

    // Button 1 held with the wheel: a positive scroll lowers the ratio.
    mouse(1, true, {0.0f, 0.0f});
    EXPECT_TRUE(input->isPinch());
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
    EXPECT_EQ(input->touchCount(), 0); // button 1 is no finger
    Frame([](engine::InputState& in) { in.AddScroll(0.1f); });
    EXPECT_FLOAT_EQ(input->pinchRatio(), 0.9f);
    EXPECT_FLOAT_EQ(input->pinchDelta(), -0.1f);
    // Releasing the button ends the pinch in that same frame, and the ratio lowered by the wheel
    // is not carried over.
    mouse(1, false, {0.0f, 0.0f});
    EXPECT_FALSE(input->isPinch());
    EXPECT_FLOAT_EQ(input->pinchRatio(), 1.0f);
}
