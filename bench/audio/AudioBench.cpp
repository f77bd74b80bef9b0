// The sound's costs: mixing one game frame (800 samples) with every voice busy and the music
// on, playing an effect (which must not allocate), and making the whole sound set at start-up.
#include "HeapCounter.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "game/sound/SoundSet.h"

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

using engine::audio::AudioDevice;
using engine::audio::Mixer;
using Skater::SoundCue;

const Skater::SoundSet& Sounds() {
    static const Skater::SoundSet set;
    return set;
}

void BM_MixFrameAllVoicesAndMusic(benchmark::State& state) {
    const Skater::SoundSet& set = Sounds();
    Mixer mixer;
    mixer.PlayMusic(set.Music(Skater::MusicCue::Match), 0.8f);
    std::array<int16_t, AudioDevice::kSamplesPerFrame> frame{};
    int cue = 0;
    const uint64_t mallocsBefore = bench::MallocCalls();
    for (auto _ : state) {
        // Keep every voice busy: a new effect each frame steals one.
        while (true) {
            mixer.Play(set.Clip(static_cast<SoundCue>(cue)), 1.0f, 1.0f + 0.01f * cue);
            cue = (cue + 1) % static_cast<int>(SoundCue::Count);
            if (cue != 0) {
                break;
            }
        }
        mixer.Render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["voices"] = mixer.ActiveVoices();
    state.counters["mallocs/frame"] =
        benchmark::Counter(static_cast<double>(bench::MallocCalls() - mallocsBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MixFrameAllVoicesAndMusic);

void BM_PlayEffect(benchmark::State& state) {
    const Skater::SoundSet& set = Sounds();
    Mixer mixer;
    std::array<int16_t, 16> block{};
    const uint64_t mallocsBefore = bench::MallocCalls();
    for (auto _ : state) {
        mixer.Play(set.Clip(SoundCue::Jump), 1.0f);
        mixer.Render(block); // takes the command
    }
    state.counters["mallocs/effect"] =
        benchmark::Counter(static_cast<double>(bench::MallocCalls() - mallocsBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayEffect);

void BM_MakeSoundSet(benchmark::State& state) {
    for (auto _ : state) {
        Skater::SoundSet set;
        benchmark::DoNotOptimize(&set);
    }
}
BENCHMARK(BM_MakeSoundSet)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
