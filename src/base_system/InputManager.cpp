/*
 * Turns touches or mouse state into one record per finger and answers queries from those records.
 * Awake builds the records and registers the sampler, Start opens sampling, and from then on
 * BeforeUpdate calls Sample once per frame while the component is active. Sample refreshes the
 * records, then m_touchInfoList and m_touchCount, then the pinch values. The touch and flick
 * queries only read this state.
 */
#include "base_system/InputManager.h"

#include "base_system/RenderManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace BaseSystem {

InputManager::InputManager() = default;

InputManager* InputManager::Create() {
    if (ms_instance != nullptr) {
        return ms_instance;
    }
    ms_instance = engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
    return ms_instance;
}

void InputManager::Awake() {
    engine::DontDestroyOnLoad(&GetGameObject());
    for (int i = 0; i < FINGER_COUNT; ++i) {
        m_touchInfoRecords[static_cast<size_t>(i)].emplace(i, RECORD_FRAME_SIZE);
    }
    engine::Engine::Instance().AddSystem(m_sampler);
}

void InputManager::Start() {
    // Seeds the filter with the present reading, so the filtered value does not have to creep up
    // from zero.
    m_lowPassAcceleration = engine::Input::Acceleration();
    m_started = true;
}

void InputManager::OnDestroy() {
    // The sampler is a member of this component, so the engine has to let go of it before the
    // component is gone.
    engine::Engine::Instance().RemoveSystem(m_sampler);
    if (ms_instance == this) {
        ms_instance = nullptr;
    }
}

void InputManager::Sampler::BeforeUpdate(float /*deltaTime*/) {
    // While the manager is disabled nothing is sampled, and the records, the list and the pinch
    // values keep their last state.
    if (m_manager.m_started && m_manager.IsActiveAndEnabled()) {
        m_manager.Sample();
    }
}

void InputManager::Sample() {
    // A window resized since the last frame maps this frame's touches already.
    RenderManager::FollowScreenSize();
    // The factor is 1/60, so each sample closes a sixtieth of the gap: a reading 0.6 above the
    // filtered value moves it by 0.01.
    const float factor = std::clamp(LOW_PASS_FILTER_FACTOR, 0.0f, 1.0f);
    m_lowPassAcceleration += (engine::Input::Acceleration() - m_lowPassAcceleration) * factor;
    if (engine::Platform::Instance().Kind() == engine::PlatformKind::TouchDevice) {
        UpdateTouches();
    } else {
        UpdateMouse();
    }
}

void InputManager::UpdateTouches() {
    const auto& touches = engine::Platform::Instance().GetInput().Touches();
    m_touchCount = 0;
    // Walks the finger ids upwards instead of the platform's list, which keeps m_touchInfoList
    // ordered by id whatever order the touches arrive in. A finger without a touch still has its
    // record updated, but is not listed.
    for (int i = 0; i < FINGER_COUNT; ++i) {
        TouchInfoRecord& record = *m_touchInfoRecords[static_cast<size_t>(i)];
        auto touch = std::find_if(touches.begin(), touches.end(),
                                  [i](const engine::Touch& t) { return t.fingerId == i; });
        if (touch == touches.end()) {
            record.UpdateReleased();
            continue;
        }
        record.Update(touch->phase, touch->position);
        // The list has no gaps: with fingers 0 and 2 down, entries 0 and 1 point at their samples
        // and m_touchCount is 2.
        m_touchInfoList[static_cast<size_t>(m_touchCount++)] = &record.Newest();
    }
    ClearListFrom(m_touchCount);
    UpdateTouchPinch();
}

void InputManager::UpdateMouse() {
    TouchInfoRecord& record = *m_touchInfoRecords[0];
    const engine::Vector3 mouse = engine::Input::MousePosition();
    const engine::Vector2 position(mouse.x, mouse.y);
    m_touchCount = 0;
    bool listed = true;
    // Press and release are tested before the held state, so their frames record Began or Ended
    // and not Moved. The release frame is still listed as a touch; the idle frames after it are
    // not.
    if (engine::Input::GetMouseButtonDown(0)) {
        record.Update(engine::TouchPhase::Began, position);
    } else if (engine::Input::GetMouseButtonUp(0)) {
        record.Update(engine::TouchPhase::Ended, position);
    } else if (engine::Input::GetMouseButton(0)) {
        record.Update(engine::TouchPhase::Moved, position);
    } else {
        record.UpdateReleased();
        listed = false;
    }
    if (listed) {
        m_touchInfoList[0] = &record.Newest();
        m_touchCount = 1;
    }
    ClearListFrom(m_touchCount);
    UpdateMousePinch();
}

void InputManager::ClearListFrom(int index) {
    // Entries past the count would otherwise still point at samples of fingers that are no longer
    // listed.
    std::fill(m_touchInfoList.begin() + index, m_touchInfoList.end(), nullptr);
}

void InputManager::UpdateTouchPinch() {
    // Without two fingers the ratio returns to 1, while the start and current lengths keep the
    // values of the last pinch.
    if (m_touchCount < 2) {
        m_isPinch = false;
        m_pinchRatio = 1.0f;
        m_pinchDelta = 0.0f;
        return;
    }
    const float length =
        glm::distance(m_touchInfoList[0]->position(), m_touchInfoList[1]->position());
    m_pinchCurrentLength = length;
    // The first frame of a pinch sets the reference length, so its ratio is 1 and its delta 0.
    if (!m_isPinch) {
        m_pinchStartLength = length;
        m_pinchRatio = 1.0f;
        m_pinchDelta = 0.0f;
    }
    const float previous = m_pinchRatio;
    m_isPinch = true;
    // Two fingers that came down on one point have no start length to compare with: the
    // ratio stays 1 until the pinch restarts.
    m_pinchRatio = m_pinchStartLength > 0.0f ? length / m_pinchStartLength : 1.0f;
    // The delta is the change since the last frame, not since the start. From a start length of
    // 200, a length of 300 gives ratio 1.5; 320 on the next frame gives 1.6 and a delta of 0.1.
    m_pinchDelta = m_pinchRatio - previous;
}

// Imitates a pinch with the wheel while the left or right button is held. The ratio adds up over
// frames: two scrolls of 0.1 take it from 1 to 0.9 and then 0.8, each with a delta of -0.1. The
// pinch lengths are not touched here.
void InputManager::UpdateMousePinch() {
    if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButton(1)) {
        if (!m_isPinch) {
            m_pinchRatio = 1.0f;
            m_pinchDelta = 0.0f;
        }
        m_isPinch = true;
        const float scroll = engine::Input::GetAxis("Mouse ScrollWheel");
        m_pinchRatio -= scroll;
        m_pinchDelta = -scroll;
        return;
    }
    m_isPinch = false;
    m_pinchRatio = 1.0f;
    m_pinchDelta = 0.0f;
}

const TouchInfo* InputManager::GetTouchInfo(int order) const {
    if (order < 0 || order >= m_touchCount) {
        return nullptr;
    }
    return m_touchInfoList[static_cast<size_t>(order)];
}

const TouchInfoRecord* InputManager::GetTouchInfoRecord(int fingerId) const {
    // A negative id gives null, just like one that is too large. The slots are also empty until
    // Awake has filled them.
    if (fingerId < 0 || fingerId >= FINGER_COUNT) {
        return nullptr;
    }
    const auto& record = m_touchInfoRecords[static_cast<size_t>(fingerId)];
    return record ? &*record : nullptr;
}

const TouchInfo* InputManager::GetCurrentTouchInfo(int fingerId) const {
    const TouchInfoRecord* record = GetTouchInfoRecord(fingerId);
    return record != nullptr ? &record->currentInfo() : nullptr;
}

const TouchInfo* InputManager::GetBeganTouchInfo(int fingerId) const {
    const TouchInfoRecord* record = GetTouchInfoRecord(fingerId);
    return record != nullptr ? &record->beganInfo() : nullptr;
}

const TouchInfo* InputManager::GetEndedTouchInfo(int fingerId) const {
    const TouchInfoRecord* record = GetTouchInfoRecord(fingerId);
    return record != nullptr ? &record->endedInfo() : nullptr;
}

const TouchInfo* InputManager::FindRecentTouchInfo(int fingerId, int frameFromLatest) const {
    const TouchInfoRecord* record = GetTouchInfoRecord(fingerId);
    return record != nullptr ? &record->FindRecentInfo(frameFromLatest) : nullptr;
}

const TouchInfoRecord* InputManager::GetFirstTouchInfoRecord() const {
    const TouchInfoRecord* first = nullptr;
    for (const auto& record : m_touchInfoRecords) {
        if (!record || record->Newest().IsIllegal()) {
            continue;
        }
        // The strict comparison keeps the earlier slot when two began samples have equal ids.
        if (first == nullptr || record->beganInfo().id() < first->beganInfo().id()) {
            first = &*record;
        }
    }
    return first;
}

const TouchInfoRecord* InputManager::FlickRecord() const {
    const TouchInfoRecord* record = GetFirstTouchInfoRecord();
    // If another finger lifts while the first one stays down, the newest sample here is not a
    // release and the result is null.
    return record != nullptr && record->Newest().IsEnded() ? record : nullptr;
}

bool InputManager::IsFlick() const {
    const TouchInfoRecord* record = FlickRecord();
    return record != nullptr && record->IsFlick(FLICK_FRAME, FLICK_DISTANCE_RATE);
}

bool InputManager::IsFlick(const engine::RectTransform& element) const {
    const TouchInfoRecord* record = FlickRecord();
    return record != nullptr &&
           record->IsFlick(UiRectToScreenSpace(element), FLICK_FRAME, FLICK_DISTANCE_RATE);
}

int InputManager::GetFlickAngleType(int divCount, bool isHalfOffset) const {
    const TouchInfoRecord* record = FlickRecord();
    return record != nullptr
               ? record->GetFlickAngleType(divCount, FLICK_FRAME, FLICK_DISTANCE_RATE, isHalfOffset)
               : -1;
}

int InputManager::GetFlickAngleType(const engine::RectTransform& element, int divCount,
                                    bool isHalfOffset) const {
    const TouchInfoRecord* record = FlickRecord();
    return record != nullptr
               ? record->GetFlickAngleType(UiRectToScreenSpace(element), divCount, FLICK_FRAME,
                                           FLICK_DISTANCE_RATE, isHalfOffset)
               : -1;
}

bool InputManager::GetFlickPosition(engine::Vector2& start, engine::Vector2& end) const {
    start = engine::Vector2(0.0f);
    end = engine::Vector2(0.0f);
    const TouchInfoRecord* record = FlickRecord();
    if (record == nullptr || !record->IsFlick(FLICK_FRAME, FLICK_DISTANCE_RATE)) {
        return false;
    }
    // The look-back is capped at the oldest sample the record can hold: with a capacity of 5 it
    // goes back 4 samples, not FLICK_FRAME.
    start = record->FindRecentInfo(std::min(FLICK_FRAME, record->recentCapacity() - 1)).position();
    end = record->Newest().position();
    return true;
}

engine::Rect InputManager::UiRectToScreenSpace(const engine::RectTransform& element) {
    const engine::Vector2 size = element.RectSize() * element.WorldScale();
    const engine::Vector2 p = element.WorldPosition();
    const float screenHeight = static_cast<float>(engine::Screen::Height());
    // Flips y to a top-left origin; the top edge lies (1 - pivot.y) of the height above the pivot.
    // On a screen 1000 high, a 100 by 50 element centred at (300, 200) gives x 250 and y 800 - 25
    // = 775.
    return {p.x - size.x * element.pivot.x,
            (screenHeight - p.y) - size.y * (1.0f - element.pivot.y), size.x, size.y};
}

engine::Vector3 InputManager::GetTrueAcceleration() const {
    // Reads the input directly, past the filter and the once-per-frame sampling.
    return engine::Input::Acceleration();
}

} // namespace BaseSystem
