// Step time of the physics layer against the same scene built directly on Bullet, and the heap
// allocations per step. Both sides step the same simulated window after the same warm-up, so
// they measure the same motion. Run: build/default/bench/physics/physics_bench
#include "LayerScene.h"
#include "RatioReporter.h"
#include "RawScene.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
} // namespace

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace bench;

namespace {

constexpr int kWarmUpSteps = 120;

// What Bullet had to do at the end: awake bodies and manifolds with contacts.
void CountWork(benchmark::State& state, btDiscreteDynamicsWorld& world, long allocations,
               long steps) {
    int awake = 0;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* object = world.getCollisionObjectArray()[i];
        awake += !object->isStaticObject() && object->isActive() ? 1 : 0;
    }
    int touching = 0;
    btDispatcher& dispatcher = *world.getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
    }
    state.counters["allocs/step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["awake"] = awake;
    state.counters["manifolds"] = touching;
}

// Drives and steps `scene` through the warm-up, then through the measured steps.
template <class Scene, class StepFn>
void Measure(benchmark::State& state, Scene& scene, StepFn step, btDiscreteDynamicsWorld& world) {
    long count = 0;
    for (; count < kWarmUpSteps; ++count) {
        scene.Drive(count);
        step();
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        scene.Drive(count++);
        step();
    }
    CountWork(state, world, g_allocations.load() - before, count - kWarmUpSteps);
}

void StepLayer(benchmark::State& state, const SceneShape& shape) {
    engine::Engine engine;
    std::unique_ptr<LayerScene> scene;
    engine.RegisterScene("Bench", [&] { scene = std::make_unique<LayerScene>(shape); });
    engine.Start("Bench");
    engine::PhysicsWorld& world = engine::Physics::World();
    Measure(
        state, *scene, [&] { world.FixedStep(kStep); }, world.BulletWorld());
}

void StepRaw(benchmark::State& state, const SceneShape& shape) {
    RawScene scene(shape);
    Measure(
        state, scene, [&] { scene.Step(); }, scene.World());
}

// The match: eight skaters on the rink's ground. And a busier mix on a box floor.
const SceneShape kGame{8, 0, 0, true};
const SceneShape kMixed{8, 8, 32};
constexpr int kGameSteps = 600; // ten seconds of play

SceneShape Bodies(const benchmark::State& state) {
    return {0, 0, static_cast<int>(state.range(0))};
}

void BM_Game_Ours(benchmark::State& state) {
    StepLayer(state, kGame);
}
void BM_Game_Bullet(benchmark::State& state) {
    StepRaw(state, kGame);
}
void BM_Mixed_Ours(benchmark::State& state) {
    StepLayer(state, kMixed);
}
void BM_Mixed_Bullet(benchmark::State& state) {
    StepRaw(state, kMixed);
}
void BM_Bodies_Ours(benchmark::State& state) {
    StepLayer(state, Bodies(state));
}
void BM_Bodies_Bullet(benchmark::State& state) {
    StepRaw(state, Bodies(state));
}

// The same fixed window on both sides: a scene's motion (who sleeps, who touches) depends on how
// long it has run.
void Window(benchmark::internal::Benchmark* b, int steps, int repetitions) {
    b->Iterations(steps)
        ->Repetitions(repetitions)
        ->ComputeStatistics("min", Fastest)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
}
void GameWindow(benchmark::internal::Benchmark* b) {
    Window(b, kGameSteps, 5);
}
void SmallWindow(benchmark::internal::Benchmark* b) {
    Window(b->Arg(100)->Arg(1000), 300, 5);
}
void LargeWindow(benchmark::internal::Benchmark* b) {
    Window(b->Arg(5000), 30, 3);
}

} // namespace

BENCHMARK(BM_Game_Ours)->Apply(GameWindow);
BENCHMARK(BM_Game_Bullet)->Apply(GameWindow);
BENCHMARK(BM_Mixed_Ours)->Apply(GameWindow);
BENCHMARK(BM_Mixed_Bullet)->Apply(GameWindow);
BENCHMARK(BM_Bodies_Ours)->Apply(SmallWindow);
BENCHMARK(BM_Bodies_Bullet)->Apply(SmallWindow);
BENCHMARK(BM_Bodies_Ours)->Apply(LargeWindow);
BENCHMARK(BM_Bodies_Bullet)->Apply(LargeWindow);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter({{"Game", 0.10}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
