// Sampling cost of 8 skeletons of 20 bones, each always cross-fading between two states, and
// the heap allocations per frame (expected: none). Run:
// build/default/bench/animation/bench_animation
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

// Counting replacements of the global allocator. GCC takes the malloc/free pair inside them
// for a mismatch with new/delete; it is the documented way to replace them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#pragma GCC diagnostic pop

namespace {

using namespace engine;

constexpr int kSkeletons = 8;
constexpr int kBones = 20;

class StepCounter : public Component {
public:
    void AnimEvent_Step() { ++steps; }
    long steps = 0;
};

// Bone i hangs under bone (i - 1) / 2: a small tree 5 levels deep, like a humanoid's.
std::vector<std::string> BonePaths() {
    std::vector<std::string> paths(kBones);
    for (int i = 0; i < kBones; ++i) {
        const std::string name = "Bone" + std::to_string(i);
        paths[i] = i == 0 ? name : paths[(i - 1) / 2] + "/" + name;
    }
    return paths;
}

std::shared_ptr<AnimationClip> MakeClip(const char* name, float swing,
                                        const std::vector<std::string>& paths) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
    for (const std::string& path : paths) {
        for (int k = 0; k <= 4; ++k) {
            const float t = k * 0.25f;
            clip->AddRotationKey(path, t, Vector3(swing * (k % 2), swing * 0.5f * k, 0.0f));
        }
    }
    clip->AddPositionKey(paths[0], 0.0f, Vector3(0.0f, 1.0f, 0.0f));
    clip->AddPositionKey(paths[0], 0.5f, Vector3(0.0f, 1.1f, 0.0f));
    clip->AddPositionKey(paths[0], 1.0f, Vector3(0.0f, 1.0f, 0.0f));
    clip->AddEvent(0.5f, "AnimEvent_Step");
    return clip;
}

// Two looping states that hand over to each other through fades as long as a loop, so a
// cross-fade runs in nearly every frame.
std::shared_ptr<const AnimatorController> MakeController() {
    const auto paths = BonePaths();
    auto controller = std::make_shared<AnimatorController>();
    const int a = controller->AddState("A", MakeClip("A", 30.0f, paths));
    const int b = controller->AddState("B", MakeClip("B", -45.0f, paths));
    controller->AddTransition(
        a, {.destination = b, .hasExitTime = true, .exitTime = 0.0f, .duration = 1.0f});
    controller->AddTransition(
        b, {.destination = a, .hasExitTime = true, .exitTime = 0.0f, .duration = 1.0f});
    return controller;
}

void BM_CrossFadingSkeletons(benchmark::State& state) {
    Log::SetMinimumLevel(Log::Level::Error);
    AnimationEvents::Register<StepCounter>("AnimEvent_Step", &StepCounter::AnimEvent_Step);
    Engine engine;
    engine.RegisterScene("Bench", [] {
        const auto controller = MakeController();
        for (int s = 0; s < kSkeletons; ++s) {
            GameObject* root = GameObject::Create("Skeleton" + std::to_string(s));
            std::vector<Transform*> bones(kBones);
            for (int i = 0; i < kBones; ++i) {
                Transform* parent = i == 0 ? &root->GetTransform() : bones[(i - 1) / 2];
                bones[i] = &GameObject::Create("Bone" + std::to_string(i), parent)->GetTransform();
            }
            root->AddComponent<StepCounter>();
            root->AddComponent<Animator>()->SetController(controller);
        }
    });
    engine.Start("Bench");
    for (int i = 0; i < 120; ++i) { // bind, and let the first fades begin
        engine.RunFrame(1.0f / 60.0f);
    }

    long frames = 0;
    const long allocationsBefore = g_allocations.load();
    for (auto _ : state) {
        engine.RunFrame(1.0f / 60.0f);
        ++frames;
    }
    const long allocations = g_allocations.load() - allocationsBefore;
    state.counters["skeletons"] = kSkeletons;
    state.counters["bones"] = kBones;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["per_skeleton"] =
        benchmark::Counter(static_cast<double>(frames) * kSkeletons,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrossFadingSkeletons)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
