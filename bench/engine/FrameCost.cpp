// What a frame costs: per component call, per routine resume, and per object as the scene
// grows from 100 to 100,000 objects; and what a scene reload costs per object. "ns/..." counters
// are nanoseconds per item per frame; a flat ns/object column across sizes means the frame cost
// grows linearly.

#include "BenchScene.h"

#include <benchmark/benchmark.h>

namespace {

// Seconds per item per frame (printed with an SI prefix, "ns"): the inverted item rate.
benchmark::Counter NanosecondsPer(int64_t itemsPerFrame, const benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(itemsPerFrame) *
                                  static_cast<double>(state.iterations()),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs frames of an engine already filled with `items`, then reports ns per item per frame.
void MeasureFrames(benchmark::State& state, bench::BenchEngine& engine, const char* counter,
                   int items) {
    engine.Frame(); // first runs
    for (auto _ : state) {
        engine.Frame();
    }
    state.counters[counter] = NanosecondsPer(items, state);
}

// One frame over N objects, each with a per-frame component.
void BM_ComponentCall(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::BenchEngine engine;
    engine.AddTickers(count);
    MeasureFrames(state, engine, "ns/call", count);
}
BENCHMARK(BM_ComponentCall)->Arg(10000)->ArgName("components");

// One frame over N routines that each wait one frame.
void BM_RoutineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::BenchEngine engine;
    engine.AddRoutines(count);
    MeasureFrames(state, engine, "ns/resume", count);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->ArgName("routines");

// The whole frame as the scene grows: N objects, each with a per-frame component.
void BM_FrameCost(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    bench::BenchEngine engine;
    engine.AddTickers(count);
    MeasureFrames(state, engine, "ns/object", count);
}
BENCHMARK(BM_FrameCost)->RangeMultiplier(10)->Range(100, 100000)->ArgName("objects");

// Reloading a scene of N objects, each with a per-frame component and a waiting routine:
// unload and build again, per object.
void BM_SceneReload(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine;
    engine.RegisterScene("Bench", [count] {
        for (int i = 0; i < count; ++i) {
            auto* object = engine::GameObject::Create("Object");
            object->AddComponent<bench::Ticker>();
            auto* host = object->AddComponent<bench::RoutineHost>();
            host->StartRoutine(host->CoEveryFrame());
        }
    });
    engine.Start("Bench");
    for (auto _ : state) {
        engine.LoadSceneAsync("Bench");
        engine.RunFrame(bench::kFrameTime);
    }
    state.counters["ns/object"] = NanosecondsPer(count, state);
}
BENCHMARK(BM_SceneReload)->RangeMultiplier(10)->Range(100, 100000)->ArgName("objects");

} // namespace

BENCHMARK_MAIN();
