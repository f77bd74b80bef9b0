// libFuzzer target: the animation clip parser. A refused clip says why in one line that names
// the file; an accepted one evaluates to finite values everywhere in its length.
#include "AnimationEventNames.h"
#include "engine/animation/AnimationJson.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Aborts on the first broken promise, which is how libFuzzer learns of a failure and keeps the
// input that caused it.
void CheckCurves(const engine::AnimationClip& clip) {
    const float length = clip.Length();
    // The finite test is needed beside the comparison, because NaN <= 0 is false and would pass.
    if (!std::isfinite(length) || length <= 0.0f) {
        std::abort();
    }
    // Samples both ends, the inside and a point just before the end: a clip of length 2 is read at
    // 0, 0.5, 1, 1.998 and 2.
    for (const float share : {0.0f, 0.25f, 0.5f, 0.999f, 1.0f}) {
        const float time = length * share;
        for (const engine::BoneTrack& track : clip.Tracks()) {
            if (!Finite(track.position.Evaluate(time)) || !Finite(track.rotation.Evaluate(time)) ||
                !Finite(track.scale.Evaluate(time))) {
                std::abort();
            }
        }
        for (const engine::FloatTrack& track : clip.FloatTracks()) {
            if (!std::isfinite(track.curve.Evaluate(time))) {
                std::abort();
            }
        }
    }
    for (const engine::AnimationEvent& event : clip.Events()) {
        // Written as a negated range so that a NaN time, for which both comparisons are false,
        // aborts too.
        if (!(event.time >= 0.0f && event.time <= length)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input has no terminating zero, so its length has to travel with it.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto clip = engine::ParseAnimationClip(text, "Fuzz/Clip.json", error);
    if (clip == nullptr) {
        // Refusing is a normal outcome; only a message without the file prefix, or one with a line
        // break, counts as a failure.
        if (!error.starts_with("Fuzz/Clip.json: ") || error.find('\n') != std::string::npos) {
            std::abort();
        }
        return 0;
    }
    CheckCurves(*clip);
    return 0;
}
