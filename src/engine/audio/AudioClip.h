#pragma once

#include <vector>

namespace engine::audio {

// Every clip and the mixer run at this rate, so one 60 Hz frame is exactly 800 samples.
constexpr int kSampleRate = 48000;

// A sound as mono samples in [-1, 1] at kSampleRate. Clips are made before they are played
// and never change afterwards: the mixing thread reads them without a lock.
struct AudioClip {
    std::vector<float> samples;

    int Length() const { return static_cast<int>(samples.size()); }
    bool Empty() const { return samples.empty(); }
};

} // namespace engine::audio
