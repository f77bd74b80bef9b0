/*
 * Turns one finger's platform phases into samples and answers flick and swipe questions from them.
 * Each update overwrites the current sample and then pushes it into a fixed-length history, so the
 * newest history entry matches the current sample. Flicks compare the current sample with one some
 * frames back, while swipes compare it with the sample at which the touch began. The history
 * counts updates, not time, so Update or UpdateReleased should run once per frame for frame counts
 * to hold.
 */
#include "base_system/TouchInfoRecord.h"

#include "util/Math.h"

#include <algorithm>
#include <cmath>

namespace BaseSystem {

namespace {

float ScreenDiagonal() {
    const engine::Vector2 size(static_cast<float>(engine::Screen::Width()),
                               static_cast<float>(engine::Screen::Height()));
    return glm::length(size);
}

} // namespace

// The capacity is at least 1, so the history always has a newest entry to read and overwrite.
TouchInfoRecord::TouchInfoRecord(int id, int recentCapacity)
    : m_id(id), m_recentCapacity(std::max(recentCapacity, 1)),
      m_recentInfos(static_cast<size_t>(m_recentCapacity)) {}

const TouchInfo& TouchInfoRecord::FindRecentInfo(int frameFromLatest) const {
    const int last = static_cast<int>(m_recentInfos.size()) - 1;
    // With five entries, 0 reads index 4, 2 reads index 2, and 9 is clamped to the oldest, index
    // 0.
    const int back = std::clamp(frameFromLatest, 0, last);
    return m_recentInfos[static_cast<size_t>(last - back)];
}

void TouchInfoRecord::Update(engine::TouchPhase phase, engine::Vector2 position) {
    switch (phase) {
    case engine::TouchPhase::Began:
        UpdateBegan(position);
        break;
    case engine::TouchPhase::Moved:
    // A resting finger still pushes a sample, so a pause uses up history and an old movement stops
    // counting as a flick.
    case engine::TouchPhase::Stationary:
        UpdateStationary(position);
        break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
        UpdateEnded(position);
        break;
    }
}

void TouchInfoRecord::UpdateBegan(engine::Vector2 position) {
    // A new touch starts a clean history, so it never mixes two touches.
    for (TouchInfo& info : m_recentInfos) {
        info.Initialize();
    }
    m_currentInfo.Setup(m_id, TouchState::Began, position);
    m_beganInfo.Setup(m_id, TouchState::Began, position);
    m_endedInfo.Initialize();
    PushHistory();
}

void TouchInfoRecord::UpdateStationary(engine::Vector2 position) {
    m_currentInfo.Setup(m_id, TouchState::Moved, position);
    PushHistory();
}

// The began sample is left in place, so swipe and flick queries still work in the frame the finger
// lifts; UpdateReleased clears it later.
void TouchInfoRecord::UpdateEnded(engine::Vector2 position) {
    m_currentInfo.Setup(m_id, TouchState::Ended, position);
    m_endedInfo.Setup(m_id, TouchState::Ended, position);
    PushHistory();
}

// Pushes an empty sample instead of clearing the history, so the finished touch moves out one
// entry per call.
void TouchInfoRecord::UpdateReleased() {
    m_currentInfo.Initialize();
    m_beganInfo.Initialize();
    m_endedInfo.Initialize();
    PushHistory();
}

void TouchInfoRecord::PushHistory() {
    // Copies run from oldest to newest, so each entry is read before it is overwritten; the oldest
    // is dropped.
    for (size_t i = 0; i + 1 < m_recentInfos.size(); ++i) {
        m_recentInfos[i].Copy(m_recentInfos[i + 1]);
    }
    m_recentInfos.back().Copy(m_currentInfo);
}

int TouchInfoRecord::FlickFrame(int frame) const {
    return std::min(frame, static_cast<int>(m_recentInfos.size()) - 1);
}

float TouchInfoRecord::GetRecentDeltaDistance(int frame) const {
    const TouchInfo& start = FindRecentInfo(frame);
    if (start.IsIllegal() || m_currentInfo.IsIllegal()) {
        return 0.0f;
    }
    return glm::distance(start.position(), m_currentInfo.position());
}

bool TouchInfoRecord::IsFlick(int frame, float distanceRate) const {
    // On a 720 x 1280 screen the diagonal is about 1469 pixels, so a rate of 0.1 needs roughly 147
    // pixels of travel.
    return GetRecentDeltaDistance(FlickFrame(frame)) / ScreenDiagonal() >= distanceRate;
}

bool TouchInfoRecord::IsFlick(const engine::Rect& rect, int frame, float distanceRate) const {
    // The rectangle tests where the flick started, not where the finger is now.
    return IsFlick(frame, distanceRate) &&
           rect.Contains(FindRecentInfo(FlickFrame(frame)).position());
}

int TouchInfoRecord::GetFlickAngleType(int divCount, int frame, float distanceRate,
                                       bool isHalfOffset) const {
    const TouchInfo& start = FindRecentInfo(frame);
    // Empty samples measure as distance 0, which would pass a distanceRate of 0, so they are
    // refused before the flick test.
    if (start.IsIllegal() || m_currentInfo.IsIllegal() || !IsFlick(frame, distanceRate)) {
        return -1;
    }
    return Math::CalcAngleType(divCount, start.position(), m_currentInfo.position(), isHalfOffset);
}

int TouchInfoRecord::GetFlickAngleType(const engine::Rect& rect, int divCount, int frame,
                                       float distanceRate, bool isHalfOffset) const {
    if (!rect.Contains(FindRecentInfo(frame).position())) {
        return -1;
    }
    return GetFlickAngleType(divCount, frame, distanceRate, isHalfOffset);
}

// 0 is also the angle of a flick straight to the right; call IsFlick to tell the two apart.
float TouchInfoRecord::GetFlickRadian(int frame, float distanceRate) const {
    const TouchInfo& start = FindRecentInfo(frame);
    if (start.IsIllegal() || !IsFlick(frame, distanceRate)) {
        return 0.0f;
    }
    return Math::CalcRadian(start.position(), m_currentInfo.position());
}

float TouchInfoRecord::GetFlickDegree(int frame, float distance) const {
    return GetFlickRadian(frame, distance) * Math::Rad2Deg;
}

// Returns -1 until a touch has begun and again once it is released.
int TouchInfoRecord::GetSwipeAngleType(int divCount, bool isHalfOffset) const {
    if (m_beganInfo.IsIllegal() || m_currentInfo.IsIllegal()) {
        return -1;
    }
    return Math::CalcAngleType(divCount, m_beganInfo.position(), m_currentInfo.position(),
                               isHalfOffset);
}

float TouchInfoRecord::GetSwipeRadian() const {
    if (m_beganInfo.IsIllegal() || m_currentInfo.IsIllegal()) {
        return 0.0f;
    }
    return Math::CalcRadian(m_beganInfo.position(), m_currentInfo.position());
}

float TouchInfoRecord::GetSwipeDegree() const {
    return GetSwipeRadian() * Math::Rad2Deg;
}

} // namespace BaseSystem
