/*
 * Builds a clip's bone tracks, float channels and events from keys added one at a time. Bone keys
 * go through Track, which finds the path's track or appends an empty one; float keys look up their
 * channel by name hash. Both searches are linear, and events are kept sorted as they are inserted.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationHash.h"

#include <algorithm>

namespace engine {

// A zero or negative length is raised to the minimum, 0.001 seconds.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : m_name(std::move(name)), m_length(std::max(length, kMinimumLength)), m_loop(loop) {}

// Appending a track can move the others, so a returned reference holds only until another new path
// is added.
BoneTrack& AnimationClip::Track(std::string_view path) {
    for (BoneTrack& track : m_tracks) {
        if (track.path == path) {
            return track;
        }
    }
    m_tracks.push_back(BoneTrack{std::string(path), {}, {}, {}});
    return m_tracks.back();
}

const BoneTrack* AnimationClip::FindTrack(std::string_view path) const {
    for (const BoneTrack& track : m_tracks) {
        if (track.path == path) {
            return &track;
        }
    }
    return nullptr;
}

void AnimationClip::AddPositionKey(std::string_view path, float time, const Vector3& position) {
    Track(path).position.AddKey(time, position);
}

void AnimationClip::AddRotationKey(std::string_view path, float time, const Vector3& eulerDegrees) {
    Track(path).rotation.AddKey(time, eulerDegrees);
}

void AnimationClip::AddScaleKey(std::string_view path, float time, const Vector3& scale) {
    Track(path).scale.AddKey(time, scale);
}

void AnimationClip::AddFloatKey(std::string_view name, float time, float value) {
    const int hash = AnimationHash(name);
    for (FloatTrack& track : m_floatTracks) {
        // The hash alone decides the match; the stored name is the one given with the channel's
        // first key.
        if (track.nameHash == hash) {
            track.curve.AddKey(time, value);
            return;
        }
    }
    FloatTrack track{std::string(name), hash, {}};
    track.curve.AddKey(time, value);
    m_floatTracks.push_back(std::move(track));
}

void AnimationClip::AddEvent(float time, std::string_view functionName, float floatParameter) {
    AnimationEvent event{time, std::string(functionName), floatParameter,
                         AnimationEvents::Resolve(functionName)};
    // upper_bound lands after equal times: with events at 0.5 and 1.0, another at 0.5 goes to
    // index 1.
    const auto at =
        std::upper_bound(m_events.begin(), m_events.end(), time,
                         [](float t, const AnimationEvent& other) { return t < other.time; });
    m_events.insert(at, std::move(event));
}

} // namespace engine
