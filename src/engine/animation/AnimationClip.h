#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/RotationCurve.h"
#include "engine/core/MathTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The local transform channels of one bone, addressed by its path below the animator's
// object ("Hips/Spine/Head"; "" is the animator's own object). Rotation keys are Euler angles
// in degrees, interpolated per angle, so one pair of keys can describe a spin of several turns
// (baked into quaternions as they are added, see RotationCurve).
struct BoneTrack {
    std::string path;
    Vector3Curve position;
    RotationCurve rotation;
    Vector3Curve scale;
};

// A named float channel (a colour's alpha, a blend amount), read back through the animator.
struct FloatTrack {
    std::string name;
    int nameHash = 0;
    FloatCurve curve;
};

// A call at a moment of the clip: the handler registered under `functionName`
// (AnimationEvents), resolved to `handlerId` when the event is added.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int handlerId = -1;
};

// Keyed bone poses, float channels and events over `length` seconds, played once or looped.
class AnimationClip {
public:
    static constexpr float kMinimumLength = 1.0f / 1000.0f;

    AnimationClip(std::string name, float length, bool loop);

    const std::string& Name() const { return m_name; }
    float Length() const { return m_length; }
    bool IsLooping() const { return m_loop; }

    void AddPositionKey(std::string_view path, float time, const Vector3& position);
    void AddRotationKey(std::string_view path, float time, const Vector3& eulerDegrees);
    void AddScaleKey(std::string_view path, float time, const Vector3& scale);
    void AddFloatKey(std::string_view name, float time, float value);
    void AddEvent(float time, std::string_view functionName, float floatParameter = 0.0f);

    // The track of `path`, made empty on first use.
    BoneTrack& Track(std::string_view path);
    const BoneTrack* FindTrack(std::string_view path) const;

    const std::vector<BoneTrack>& Tracks() const { return m_tracks; }
    const std::vector<FloatTrack>& FloatTracks() const { return m_floatTracks; }
    // In time order; events at the same time keep the order they were added in.
    const std::vector<AnimationEvent>& Events() const { return m_events; }

private:
    std::string m_name;
    float m_length;
    bool m_loop;
    std::vector<BoneTrack> m_tracks;
    std::vector<FloatTrack> m_floatTracks;
    std::vector<AnimationEvent> m_events;
};

} // namespace engine
