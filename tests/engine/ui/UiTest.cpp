/*
 * Drives the UI through a running engine: the layout of rects, the routing of mouse and touch
 * presses, and the virtual joystick. Start prepares the platform and a scaled canvas, and has to
 * run before a test adds objects to that canvas. Input goes in through Frame, which opens an input
 * frame, applies the feed and runs the engine once, so a press, a move and a release take three
 * frames. Components placed in the scene note what reached them, and the tests compare those notes
 * with what they expect.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VirtualJoystick.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::GameObject;
using engine::PlatformKind;
using engine::RectTransform;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// A running engine on a 1080 x 1920 screen with one scaled canvas (720 x 1280 reference:
// 1.5 pixels per canvas unit).
class UiTest : public ::testing::Test {
protected:
    // The platform is one shared instance, so its size, kind and input carry over from test to
    // test. They are set before the engine starts, and clearing the input drops a button or touch
    // that an earlier test left down.
    void Start(PlatformKind kind = PlatformKind::Desktop) {
        engine::Platform& platform = engine::Platform::Instance();
        platform.SetScreenSize(1080, 1920);
        platform.SetKind(kind);
        platform.GetInput().Clear();
        engine.RegisterScene("Test", [] {});
        engine.Start("Test");
        canvas = MakeCanvas("Canvas", 0);
    }
    // The scaler matches the width by default, so 1080 / 720 gives 1.5 pixels per canvas unit. A
    // canvas with a higher order is in front when presses are routed.
    engine::Canvas* MakeCanvas(const char* name, int order) {
        GameObject* object = GameObject::Create(name);
        auto* made = object->AddComponent<engine::Canvas>();
        made->sortingOrder = order;
        auto* scaler = object->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {720.0f, 1280.0f};
        object->AddComponent<engine::GraphicRaycaster>();
        return made;
    }
    // Position and size are in canvas units, not pixels: a size of 200 covers 300 pixels on the
    // test screen.
    RectTransform* MakeRect(const char* name, engine::Transform& parent, Vector2 min,
                            Vector2 size) {
        GameObject* object = GameObject::Create(name, &parent);
        auto* rect = object->AddComponent<RectTransform>();
        // With both anchors and the pivot in the parent's lower left corner, the anchored position
        // is the rect's own lower left corner and sizeDelta is its full size.
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
        rect->anchoredPosition = min;
        rect->sizeDelta = size;
        return rect;
    }
    void Frame(const std::function<void(engine::InputState&)>& feed = {}) {
        engine::InputState& input = engine::Platform::Instance().GetInput();
        // The input frame is opened before the feed runs, so that the fed events belong to the
        // frame that RunFrame then handles. Without a feed the frame passes with no new input.
        input.BeginFrame(1.0f / 60.0f);
        if (feed) {
            feed(input);
        }
        engine.RunFrame(1.0f / 60.0f);
    }
    engine::Engine engine;
    // Points at a component on an object of the scene, so it is not deleted here. It stays null
    // until Start has run.
    engine::Canvas* canvas = nullptr;
};

// Notes the pointer calls it gets.
class Recorder : public engine::Component, public engine::PointerHandler {
public:
    void OnPointerDown(const engine::PointerEventData& e) override { Note("down", e); }
    void OnDrag(const engine::PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(const engine::PointerEventData& e) override { Note("up", e); }
    std::vector<std::string> calls;

private:
    // Keeps the call's kind and the x position cut to a whole pixel, such as "down 100", so that
    // one comparison checks both the order of the calls and where they happened.
    void Note(const char* what, const engine::PointerEventData& e) {
        calls.push_back(std::string(what) + " " + std::to_string(int(e.position.x)));
    }
};

// Notes its calls, under its name, in a list that outlives it.
class JournalRecorder : public engine::Component, public engine::PointerHandler {
public:
    // The journal is held by reference, so it must outlive this component. Several recorders can
    // share one list, which then also shows the order of calls between them.
    JournalRecorder(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(journal) {}
    void OnPointerDown(const engine::PointerEventData&) override {
        m_journal.push_back(m_name + " down");
    }
    void OnDrag(const engine::PointerEventData&) override { m_journal.push_back(m_name + " drag"); }
    void OnPointerUp(const engine::PointerEventData&) override {
        m_journal.push_back(m_name + " up");
    }

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

} // namespace

TEST(CanvasScalerTest, FitsTheReferenceResolution) {
    engine::CanvasScaler scaler;
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(1080.0f, 1920.0f), 1.0f); // constant pixel size
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720.0f, 1280.0f};
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(1080.0f, 1920.0f), 1.5f);
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(1080.0f, 2340.0f), 1.5f); // width matched
    scaler.matchWidthOrHeight = 1.0f;
    // Matching the height alone gives 2340 / 1280, about 1.83, where matching the width gave 1.5.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(1080.0f, 2340.0f), 2340.0f / 1280.0f);
    scaler.matchWidthOrHeight = 0.5f;
    // The width asks for 1440 / 720 = 2 and the height for 640 / 1280 = 0.5. Halfway between them
    // has to be the geometric mean, 1; a plain average would give 1.25.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(1440.0f, 640.0f), 1.0f); // x2 and x0.5 cancel
    // A screen without a size falls back to a factor of 1 rather than 0, which would collapse the
    // canvas.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(0.0f, 0.0f), 1.0f);
}

TEST_F(UiTest, RectsLayOutFromAnchorsPivotAndParents) {
    Start();
    auto& root = canvas->GetComponent<RectTransform>()->GetTransform();
    EXPECT_EQ(canvas->GetComponent<RectTransform>()->RectSize(), Vector2(720.0f, 1280.0f));

    // A bar across the top, 100 units high, inset 10 units on each side.
    GameObject* barObject = GameObject::Create("Bar", &root);
    auto* bar = barObject->AddComponent<RectTransform>();
    bar->anchorMin = {0.0f, 1.0f};
    bar->anchorMax = {1.0f, 1.0f};
    bar->pivot = {0.5f, 1.0f};
    // Where the anchors are apart, sizeDelta is added to the distance between them: 720 - 20 = 700
    // units wide. Vertically they coincide, so 100 is the height itself.
    bar->sizeDelta = {-20.0f, 100.0f};
    // In units the bar runs from x = 10 to 710 and from y = 1180 to 1280; times 1.5 that is a
    // corner at (15, 1770) and a size of 1050 x 150.
    EXPECT_EQ(bar->ScreenRect(), (engine::Rect{15.0f, 1770.0f, 1050.0f, 150.0f}));
    EXPECT_EQ(bar->RectSize(), Vector2(700.0f, 100.0f));
    // The world position is that of the pivot, here the middle of the top edge, not the centre of
    // the rect.
    EXPECT_EQ(bar->WorldPosition(), Vector2(540.0f, 1920.0f));

    // A child at the bar's centre, scaled by 2 about its pivot.
    GameObject* iconObject = GameObject::Create("Icon", &barObject->GetTransform());
    auto* icon = iconObject->AddComponent<RectTransform>();
    icon->sizeDelta = {40.0f, 40.0f};
    icon->anchoredPosition = {10.0f, 0.0f};
    iconObject->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // The bar's centre is at (540, 1845), and the offset of 10 units adds 15 pixels. The icon's
    // own scale does not stretch that offset, or x would be 570.
    EXPECT_EQ(icon->WorldPosition(), Vector2(555.0f, 1845.0f));
    EXPECT_EQ(icon->WorldScale(), Vector2(3.0f));
    // Canvas scale 1.5 times local scale 2 is 3, so 40 units become 120 pixels, spread evenly
    // about the central pivot: 555 - 60 = 495.
    EXPECT_EQ(icon->ScreenRect(), (engine::Rect{495.0f, 1785.0f, 120.0f, 120.0f}));
}

TEST_F(UiTest, PressesReachTheTopMostTargetAndFollowThePointer) {
    Start();
    engine::Canvas* top = MakeCanvas("Top", 10);
    auto* lowRect = MakeRect("Low", canvas->GetTransform(), {0.0f, 0.0f}, {400.0f, 400.0f});
    auto* low = lowRect->GetGameObject().AddComponent<Recorder>();
    lowRect->GetGameObject().AddComponent<engine::Image>();
    // The high canvas's target is a child image; its handler sits on the parent.
    auto* highRect = MakeRect("High", top->GetTransform(), {0.0f, 0.0f}, {200.0f, 200.0f});
    auto* high = highRect->GetGameObject().AddComponent<Recorder>();
    MakeRect("Face", highRect->GetTransform(), {0.0f, 0.0f}, {200.0f, 200.0f})
        ->GetGameObject()
        .AddComponent<engine::Image>();

    // Plays a press, a move and a release in three frames. The last one sets no position, so the
    // release happens where the move ended.
    const auto click = [&](Vector2 at, Vector2 to) {
        Frame([&](engine::InputState& in) {
            in.SetMousePosition(at);
            in.SetMouseButton(0, true);
        });
        Frame([&](engine::InputState& in) { in.SetMousePosition(to); });
        Frame([&](engine::InputState& in) { in.SetMouseButton(0, false); });
    };
    click({100.0f, 100.0f}, {900.0f, 100.0f}); // in both: the higher order wins
    // The drag ends at x = 900, outside both targets, and still goes to the handler that took the
    // press. The press hit the child image, so it also had to climb to the parent to find that
    // handler.
    EXPECT_EQ(high->calls, (std::vector<std::string>{"down 100", "drag 900", "up 900"}));
    EXPECT_TRUE(low->calls.empty());

    click({450.0f, 450.0f}, {450.0f, 450.0f}); // only in the low one (200 units = 300 px)
    // A pointer that stays in place causes no drag, so just the press and the release are noted.
    EXPECT_EQ(low->calls, (std::vector<std::string>{"down 450", "up 450"}));

    // With its raycaster off, the high canvas no longer catches presses, and the same point now
    // reaches the low one: two more calls, four in total.
    top->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
    click({100.0f, 100.0f}, {100.0f, 100.0f});
    EXPECT_EQ(low->calls.size(), 4u);

    // Now neither canvas offers a target at this point, so both counts have to stay as they are.
    lowRect->GetComponent<engine::Image>()->SetRaycastTarget(false);
    click({100.0f, 100.0f}, {100.0f, 100.0f});
    EXPECT_EQ(low->calls.size(), 4u);
    EXPECT_EQ(high->calls.size(), 3u);
}

// A press belongs to the handler it landed on. When that handler is destroyed, the rest of the
// press is dropped instead of passing to whatever lies beneath.
TEST_F(UiTest, DestroyedHandlerMissesItsRelease) {
    Start(PlatformKind::TouchDevice);
    // The calls are noted outside the handler, which does not outlive its object.
    std::vector<std::string> calls;
    auto* under = MakeRect("Under", canvas->GetTransform(), {0.0f, 0.0f}, {400.0f, 400.0f});
    under->GetGameObject().AddComponent<engine::Image>();
    under->GetGameObject().AddComponent<JournalRecorder>("under", calls);
    // Same place, size and canvas as the rect before it. The later sibling is in front, so the
    // button gets the press.
    auto* rect = MakeRect("Button", canvas->GetTransform(), {0.0f, 0.0f}, {400.0f, 400.0f});
    rect->GetGameObject().AddComponent<engine::Image>();
    rect->GetGameObject().AddComponent<JournalRecorder>("button", calls);
    Frame([](engine::InputState& in) { in.SetTouch(0, TouchPhase::Began, {10.0f, 10.0f}); });
    EXPECT_EQ(calls, std::vector<std::string>{"button down"});
    engine::Destroy(&rect->GetGameObject());
    Frame(); // gone at the end of this frame
    Frame([](engine::InputState& in) { in.SetTouch(0, TouchPhase::Moved, {20.0f, 20.0f}); });
    Frame([](engine::InputState& in) { in.SetTouch(0, TouchPhase::Ended, {20.0f, 20.0f}); });
    EXPECT_EQ(calls, std::vector<std::string>{"button down"})
        << "the press was the button's: nobody else gets its drag or release";

    // The next press lands on what is left under the finger.
    Frame([](engine::InputState& in) { in.SetTouch(0, TouchPhase::Began, {10.0f, 10.0f}); });
    Frame([](engine::InputState& in) { in.SetTouch(0, TouchPhase::Ended, {10.0f, 10.0f}); });
    EXPECT_EQ(calls, (std::vector<std::string>{"button down", "under down", "under up"}));
}

namespace {

class JoystickTest : public UiTest, public ::testing::WithParamInterface<PlatformKind> {
protected:
    void SetUp() override {
        Start(GetParam());
        GameObject* object = GameObject::Create("Joystick", &canvas->GetTransform());
        // Stretched over the whole canvas, so that a press anywhere on the screen lands on the
        // stick.
        object->AddComponent<RectTransform>()->StretchToParent();
        stick = object->AddComponent<engine::VirtualJoystick>();
    }
    // Pixels: 1.5 per canvas unit.
    void Press(Vector2 at) { Pointer(TouchPhase::Began, at); }
    void MoveTo(Vector2 at) { Pointer(TouchPhase::Moved, at); }
    void Release(Vector2 at) { Pointer(TouchPhase::Ended, at); }
    // Runs one frame with one pointer event, by touch or by mouse as the parameter says, so that
    // the same test body covers both ways of input.
    void Pointer(TouchPhase phase, Vector2 at) {
        Frame([&](engine::InputState& in) {
            if (GetParam() == PlatformKind::TouchDevice) {
                in.SetTouch(0, phase, at);
                return;
            }
            in.SetMousePosition(at);
            // A mouse has no phases: a move changes just the position and leaves the button as it
            // was, while a press or a release sets it.
            if (phase != TouchPhase::Moved) {
                in.SetMouseButton(0, phase == TouchPhase::Began);
            }
        });
    }
    engine::VirtualJoystick* stick = nullptr;
};

} // namespace

TEST_P(JoystickTest, DeflectsFromWhereThePressLanded) {
    EXPECT_EQ(stick->Direction(), Vector2(0.0f));
    EXPECT_FALSE(stick->IsTouching());
    // 165 pixels at 1.5 pixels per unit is a radius of 110 canvas units.
    EXPECT_FLOAT_EQ(stick->RadiusInPixels(), 165.0f);

    const Vector2 base{300.0f, 500.0f};
    Press(base);
    EXPECT_TRUE(stick->IsTouching());
    // The base is placed under the press itself, so a press without a move gives no deflection.
    EXPECT_EQ(stick->Direction(), Vector2(0.0f));
    EXPECT_EQ(stick->BaseScreenPosition(), base);

    struct Case {
        Vector2 offsetUnits; // from the base, canvas units
        Vector2 direction;
    };
    const float r = engine::VirtualJoystick::kDefaultRadius;
    for (const Case& c : {Case{{r, 0.0f}, {1.0f, 0.0f}},          // one radius right: full
                          Case{{0.0f, -r * 0.5f}, {0.0f, -0.5f}}, // half down
                          Case{{-3.0f * r, 0.0f}, {-1.0f, 0.0f}}, // clamped to length 1
                          Case{{r, r}, {std::sqrt(0.5f), std::sqrt(0.5f)}}}) {
        // Offsets are in units and the pointer in pixels, hence the 1.5. Half a radius down gives
        // exactly -0.5; (r, r) is about 1.41 radii long and is cut to length 1, leaving about
        // 0.707 on each axis.
        MoveTo(base + c.offsetUnits * 1.5f);
        EXPECT_NEAR(stick->Direction().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(stick->Direction().y, c.direction.y, 1e-5f);
        EXPECT_TRUE(stick->IsTouching());
    }

    // External input waits while a pointer holds the stick.
    stick->SetExternalDirection({-1.0f, 0.0f}, true);
    // Still the deflection of the last case, (r, r); had the external direction been taken, x
    // would be -1.
    EXPECT_NEAR(stick->Direction().x, std::sqrt(0.5f), 1e-5f);

    Release(base + Vector2(r, r) * 1.5f);
    EXPECT_EQ(stick->Direction(), Vector2(0.0f));
    EXPECT_FALSE(stick->IsTouching());

    // A new press anywhere places a new base.
    Press({900.0f, 1700.0f});
    // One radius left of the new base. Measured from the old base at x = 300 this point would lie
    // to the right, so the sign shows that the base has moved.
    MoveTo({900.0f - r * 1.5f, 1700.0f});
    EXPECT_NEAR(stick->Direction().x, -1.0f, 1e-5f);
    Release({900.0f, 1700.0f});
}

TEST_P(JoystickTest, ExternalDirectionDeflectsAnIdleStick) {
    stick->SetExternalDirection({2.0f, 2.0f}, true);
    // (2, 2) is about 2.83 long, so external input is cut to length 1 just as a pointer's is.
    EXPECT_NEAR(glm::length(stick->Direction()), 1.0f, 1e-5f);
    EXPECT_TRUE(stick->IsTouching());
    // The flag alone decides whether the idle stick counts as touched, so passing false has to end
    // the touch along with the deflection.
    stick->SetExternalDirection({0.0f, 0.0f}, false);
    EXPECT_EQ(stick->Direction(), Vector2(0.0f));
    EXPECT_FALSE(stick->IsTouching());
}

// Runs each joystick test once with the mouse and once with touch; the function gives the two runs
// readable names.
INSTANTIATE_TEST_SUITE_P(Passes, JoystickTest,
                         ::testing::Values(PlatformKind::Desktop, PlatformKind::TouchDevice),
                         [](const auto& info) {
                             return info.param == PlatformKind::Desktop ? "Mouse" : "Touch";
                         });

TEST(UiModelTest, ImageFillAndTextSettings) {
    engine::Image image;
    // The fill is a fraction and is clamped to 0..1 on both sides.
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_EQ(image.FillAmount(), 0.0f);
    engine::Text text;
    text.SetText("Score");
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(text.GetText(), "Score");
    EXPECT_EQ(text.FontSize(), 14);
}

namespace {

// Reads the stick from its Update, as the player's controller does.
class StickReader : public engine::Component {
public:
    struct Reading {
        bool touching = false;
        Vector2 direction{0.0f};
    };
    // Adds one reading per call, so the last entry shows the stick as this Update saw it. The
    // stick pointer is used unchecked and has to be set before the first frame runs.
    void Update() override { readings.push_back({stick->IsTouching(), stick->Direction()}); }
    engine::VirtualJoystick* stick = nullptr;
    std::vector<Reading> readings;
};

struct ReadOrder {
    PlatformKind kind;
    bool readerFirst; // the reader is made before every enabled raycaster
};

// Builds the scene with the reader made either before or after the raycaster that serves the
// stick, since the order of creation could otherwise decide which of them runs first in a frame.
class StickLatencyTest : public UiTest, public ::testing::WithParamInterface<ReadOrder> {
protected:
    void SetUp() override {
        Start(GetParam().kind);
        if (GetParam().readerFirst) {
            // Start has already made a canvas with its raycaster, ahead of the reader. Switching
            // it off leaves the stick's raycaster, made later, as the one that is enabled.
            canvas->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
            reader = GameObject::Create("Reader")->AddComponent<StickReader>();
        }
        engine::Canvas* stickCanvas = MakeCanvas("StickCanvas", 1);
        GameObject* object = GameObject::Create("Joystick", &stickCanvas->GetTransform());
        object->AddComponent<RectTransform>()->StretchToParent();
        auto* stick = object->AddComponent<engine::VirtualJoystick>();
        if (!GetParam().readerFirst) {
            reader = GameObject::Create("Reader")->AddComponent<StickReader>();
        }
        // Assigned here because in one of the orders the reader exists before the stick does. The
        // frame below calls Update, so it must not run earlier.
        reader->stick = stick;
        Frame();
    }
    // Each call runs exactly one frame, so the newest reading afterwards is from the frame in
    // which the event was fed.
    void Pointer(TouchPhase phase, Vector2 at) {
        Frame([&](engine::InputState& in) {
            if (GetParam().kind == PlatformKind::TouchDevice) {
                in.SetTouch(0, phase, at);
                return;
            }
            in.SetMousePosition(at);
            if (phase != TouchPhase::Moved) {
                in.SetMouseButton(0, phase == TouchPhase::Began);
            }
        });
    }
    StickReader* reader = nullptr;
};

} // namespace

TEST_P(StickLatencyTest, AnUpdateSeesThePressOfItsOwnFrame) {
    const Vector2 base{300.0f, 500.0f};
    const float radiusPixels = engine::VirtualJoystick::kDefaultRadius * 1.5f;
    Pointer(TouchPhase::Began, base);
    // An assertion that stops the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(reader->readings.empty());
    // If presses were handed out after Update, this reading would still show the untouched stick,
    // and the player would move one frame late.
    EXPECT_TRUE(reader->readings.back().touching);
    Pointer(TouchPhase::Moved, base + Vector2(radiusPixels, 0.0f));
    EXPECT_NEAR(reader->readings.back().direction.x, 1.0f, 1e-5f);
    Pointer(TouchPhase::Ended, base + Vector2(radiusPixels, 0.0f));
    // The release must show in its own frame too, with the full deflection of the frame before it
    // already gone.
    EXPECT_FALSE(reader->readings.back().touching);
    EXPECT_EQ(reader->readings.back().direction, Vector2(0.0f));
}

// Covers both kinds of pointer with both orders of creation.
INSTANTIATE_TEST_SUITE_P(Orders, StickLatencyTest,
                         ::testing::Values(ReadOrder{PlatformKind::Desktop, true},
                                           ReadOrder{PlatformKind::Desktop, false},
                                           ReadOrder{PlatformKind::TouchDevice, true},
                                           ReadOrder{PlatformKind::TouchDevice, false}),
                         [](const auto& info) {
                             // The first part is made a std::string so that + can join the pieces.
                             // The four names have to differ, as GoogleTest rejects duplicates
                             // within a suite.
                             return std::string(info.param.kind == PlatformKind::Desktop
                                                    ? "Mouse"
                                                    : "Touch") +
                                    (info.param.readerFirst ? "ReaderFirst" : "ReaderLast");
                         });
