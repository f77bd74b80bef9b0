#pragma once

#include "base_system/TouchInfo.h"
#include "base_system/TouchInfoRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/Rect.h"

#include <array>
#include <optional>

namespace engine {
class RectTransform;
}

namespace BaseSystem {

// The framework's input: once per frame, before the Update calls, it reads the touches (on a touch
// device) or the mouse (elsewhere; the left button plays finger 0) into one record per finger, and
// answers which touches are active, whether the first finger flicked, how a two-finger pinch
// changed, and how the device is tilted (a low-pass filtered accelerometer).
//
// Samples handed out are live: the next frame overwrites them in place. Copy one to keep it.
class InputManager : public engine::Component {
public:
    static constexpr int FINGER_COUNT = 4; // fingers with ids of 4 and above are ignored
    static constexpr int RECORD_FRAME_SIZE = 5;
    static constexpr float SWIPE_VELOCITY = 20.0f;
    static constexpr float SWIPE_DISTANCE = 100.0f;
    static constexpr int FLICK_FRAME = 5;
    static constexpr float FLICK_DISTANCE_RATE = 0.05f; // of the screen diagonal

private:
    static constexpr float ACCELEROMETER_UPDATE_INTERVAL = 1.0f / 60.0f;
    static constexpr float LOW_PASS_KERNEL_WIDTH_IN_SECONDS = 1.0f;
    static constexpr float LOW_PASS_FILTER_FACTOR =
        ACCELEROMETER_UPDATE_INTERVAL / LOW_PASS_KERNEL_WIDTH_IN_SECONDS;

    static inline InputManager* ms_instance = nullptr;

public:
    static inline InputManager* const& instance = ms_instance;

    InputManager();

    // The existing manager, or a new one on a new object "InputManager".
    static InputManager* Create();

    // Entry `order` of this frame's touches, ordered by finger id; null when out of range.
    const TouchInfo* GetTouchInfo(int order) const;
    // Null when fingerId >= FINGER_COUNT; fingerId must not be negative.
    const TouchInfoRecord* GetTouchInfoRecord(int fingerId) const;
    const TouchInfo* GetCurrentTouchInfo(int fingerId) const;
    const TouchInfo* GetBeganTouchInfo(int fingerId) const;
    const TouchInfo* GetEndedTouchInfo(int fingerId) const;
    const TouchInfo* FindRecentTouchInfo(int fingerId, int frameFromLatest) const;
    // The active record whose touch began with the smallest finger id; null when none is.
    const TouchInfoRecord* GetFirstTouchInfoRecord() const;

    // Flicks of the first finger, reported only on the frame it is lifted. The element forms
    // also need the flick to start inside the element's screen rectangle.
    bool IsFlick() const;
    bool IsFlick(const engine::RectTransform& element) const;
    int GetFlickAngleType(int divCount, bool isHalfOffset = true) const;
    int GetFlickAngleType(const engine::RectTransform& element, int divCount,
                          bool isHalfOffset = true) const;
    // Start and end positions (top-left-origin pixels) of the flick; both zero and false
    // without one.
    bool GetFlickPosition(engine::Vector2& start, engine::Vector2& end) const;

    // The element's screen rectangle in top-left-origin pixels (the space of
    // TouchInfo::position).
    static engine::Rect UiRectToScreenSpace(const engine::RectTransform& element);

    engine::Vector3 GetTrueAcceleration() const;
    engine::Vector3 GetLowPassAcceleration() const { return m_lowPassAcceleration; }

    int touchCount() const { return m_touchCount; }
    bool isPinch() const { return m_isPinch; }
    float pinchRatio() const { return m_pinchRatio; }
    float pinchDelta() const { return m_pinchDelta; }
    float pinchStartLength() const { return m_pinchStartLength; }
    float pinchCurrentLength() const { return m_pinchCurrentLength; }
    // Positive when the fingers moved together.
    float pinchLength() const { return m_pinchStartLength - m_pinchCurrentLength; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Samples for the manager before the frame's Update calls, so every reader sees this
    // frame's input whatever the creation order.
    class Sampler : public engine::EngineSystem {
    public:
        explicit Sampler(InputManager& manager) : m_manager(manager) {}
        void BeforeUpdate(float deltaTime) override;

    private:
        InputManager& m_manager;
    };

    void Sample();
    void UpdateTouches();
    void UpdateMouse();
    void UpdateTouchPinch();
    void UpdateMousePinch();
    void ClearListFrom(int index);
    // The first finger's record, when its newest sample is the release.
    const TouchInfoRecord* FlickRecord() const;

    std::array<std::optional<TouchInfoRecord>, FINGER_COUNT> m_touchInfoRecords;
    int m_touchCount = 0;
    bool m_isPinch = false;
    float m_pinchRatio = 1.0f;
    float m_pinchDelta = 0.0f;
    float m_pinchStartLength = 0.0f;
    float m_pinchCurrentLength = 0.0f;
    engine::Vector3 m_lowPassAcceleration{0.0f};
    std::array<const TouchInfo*, FINGER_COUNT> m_touchInfoList{};
    Sampler m_sampler{*this};
    bool m_started = false;
};

} // namespace BaseSystem
