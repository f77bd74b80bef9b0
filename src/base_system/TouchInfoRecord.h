#pragma once

#include "base_system/TouchInfo.h"
#include "engine/platform/Input.h"
#include "engine/ui/Rect.h"

#include <vector>

namespace BaseSystem {

// One finger's samples: the latest, the one at which the current touch began and ended, and
// the history of the last `recentCapacity` frames (oldest first). Every sample is made by
// the constructor and afterwards only overwritten in place.
class TouchInfoRecord {
public:
    TouchInfoRecord(int id, int recentCapacity);

    int id() const { return m_id; }
    int recentCapacity() const { return m_recentCapacity; }
    const TouchInfo& currentInfo() const { return m_currentInfo; }
    const TouchInfo& beganInfo() const { return m_beganInfo; }
    const TouchInfo& endedInfo() const { return m_endedInfo; }

    // The sample `frameFromLatest` frames before the newest; past the history, the oldest.
    // Must not be negative.
    const TouchInfo& FindRecentInfo(int frameFromLatest) const;
    const TouchInfo& Newest() const { return m_recentInfos.back(); }

    // One platform sample of this finger (position in pixels, origin bottom-left).
    void Update(engine::TouchPhase phase, engine::Vector2 position);
    // The finger is not down this frame.
    void UpdateReleased();

    // Distance (pixels) between the sample `frame` frames back and the current one; 0 when
    // either is empty.
    float GetRecentDeltaDistance(int frame) const;
    // A flick: the current sample lies at least `distanceRate` of the screen diagonal from
    // the one `frame` frames back (capped by the history). The rectangle form also needs
    // that earlier sample inside `rect` (top-left-origin pixels, borders included).
    bool IsFlick(int frame, float distanceRate) const;
    bool IsFlick(const engine::Rect& rect, int frame, float distanceRate) const;
    // Sector of the flick (see Math::CalcAngleType), or -1 without a flick.
    int GetFlickAngleType(int divCount, int frame, float distanceRate,
                          bool isHalfOffset = true) const;
    int GetFlickAngleType(const engine::Rect& rect, int divCount, int frame, float distanceRate,
                          bool isHalfOffset = true) const;
    // 0 without a flick. Angles are in the top-left-origin space: positive turns from right
    // towards the bottom of the screen.
    float GetFlickRadian(int frame, float distanceRate) const;
    float GetFlickDegree(int frame, float distance) const;
    // The whole touch, from its beginning to now, without a distance test.
    int GetSwipeAngleType(int divCount, bool isHalfOffset = true) const;
    float GetSwipeRadian() const;
    float GetSwipeDegree() const;

private:
    void UpdateBegan(engine::Vector2 position);
    void UpdateStationary(engine::Vector2 position);
    void UpdateEnded(engine::Vector2 position);
    void PushHistory();
    int FlickFrame(int frame) const;

    int m_id;
    int m_recentCapacity;
    TouchInfo m_currentInfo;
    TouchInfo m_beganInfo;
    TouchInfo m_endedInfo;
    std::vector<TouchInfo> m_recentInfos;
};

} // namespace BaseSystem
