// Step time of the physics layer against the same scene built directly on Bullet, and the heap
// allocations per step. Run: build/default/bench/physics/physics_bench
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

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

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUpSteps = 120;

// What a scene holds: skaters (capsules), rag dolls of 11 jointed capsules, small thrown boxes.
struct SceneShape {
    int skaters;
    int ragdolls;
    int smallBodies;
};

Vector3 GridPosition(int i, float spacing, float height) {
    const int side = 40;
    return {(i % side - side / 2) * spacing, height + (i / (side * side)) * spacing,
            ((i / side) % side - side / 2) * spacing};
}

// ----- our layer -----------------------------------------------------------------------------

void BuildOurs(const SceneShape& shape) {
    GameObject* ice = GameObject::Create("ice");
    ice->SetLayer(8);
    ice->GetTransform().SetPosition({0, -0.5f, 0});
    ice->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    for (int i = 0; i < shape.skaters; ++i) {
        GameObject* skater = GameObject::Create("skater");
        skater->SetLayer(9);
        skater->GetTransform().SetPosition({i * 3.0f - 12.0f, 0.0f, 5.0f});
        auto* capsule = skater->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        auto* body = skater->AddComponent<Rigidbody>();
        body->SetMass(50);
        body->SetConstraints(FreezeRotationX | FreezeRotationZ);
        body->SetVelocity({0, 0, 10});
    }
    for (int r = 0; r < shape.ragdolls; ++r) {
        Rigidbody* parent = nullptr;
        for (int b = 0; b < 11; ++b) {
            GameObject* bone = GameObject::Create("bone");
            bone->GetTransform().SetPosition({r * 3.0f - 12.0f, 0.3f, -5.0f + b * 0.5f});
            auto* capsule = bone->AddComponent<CapsuleCollider>();
            capsule->SetDirection(2);
            capsule->SetRadius(0.1f);
            capsule->SetHeight(0.45f);
            capsule->SetCenter({0, 0, 0.25f});
            auto* body = bone->AddComponent<Rigidbody>();
            body->SetMass(3);
            if (parent != nullptr) {
                auto* joint = bone->AddComponent<CharacterJoint>();
                joint->SetConnectedBody(parent);
            }
            parent = body;
        }
    }
    for (int i = 0; i < shape.smallBodies; ++i) {
        GameObject* thing = GameObject::Create("thing");
        thing->GetTransform().SetPosition(GridPosition(i, 1.0f, 1.0f));
        thing->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        thing->AddComponent<Rigidbody>()->SetVelocity({0, 3, 1});
    }
}

void StepOurs(benchmark::State& state, const SceneShape& shape) {
    Engine engine;
    engine.RegisterScene("Bench", [&] { BuildOurs(shape); });
    engine.Start("Bench");
    PhysicsWorld& world = Physics::World();
    for (int i = 0; i < kWarmUpSteps; ++i) {
        world.FixedStep(kStep);
    }
    const long before = g_allocations.load();
    long steps = 0;
    for (auto _ : state) {
        world.FixedStep(kStep);
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(g_allocations.load() - before) / steps;
    state.counters["bodies"] = static_cast<double>(world.BodyCount());
}

// ----- Bullet alone --------------------------------------------------------------------------

struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;

    RawWorld() { world.setGravity({0, -9.81f, 0}); }
    ~RawWorld() {
        for (auto& c : constraints) {
            world.removeConstraint(c.get());
        }
        for (auto& o : objects) {
            world.removeCollisionObject(o.get());
        }
    }

    btRigidBody* Body(btCollisionShape* shape, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(0.1f, 0.1f); // as the layer's bodies
        btRigidBody* raw = body.get();
        world.addRigidBody(raw);
        objects.push_back(std::move(body));
        return raw;
    }

    template <class T, class... Args> T* Shape(Args&&... args) {
        auto shape = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = shape.get();
        shapes.push_back(std::move(shape));
        return raw;
    }
};

void BuildRaw(RawWorld& raw, const SceneShape& shape) {
    auto ice = std::make_unique<btCollisionObject>();
    ice->setCollisionShape(raw.Shape<btBoxShape>(btVector3(100, 0.5f, 100)));
    ice->getWorldTransform().setOrigin({0, -0.5f, 0});
    raw.world.addCollisionObject(ice.get());
    raw.objects.push_back(std::move(ice));
    for (int i = 0; i < shape.skaters; ++i) {
        auto* capsule = raw.Shape<btCapsuleShape>(0.3f, 1.2f);
        btRigidBody* body = raw.Body(capsule, 50, {i * 3.0f - 12.0f, 0.9f, 5.0f});
        body->setAngularFactor({0, 1, 0});
        body->setLinearVelocity({0, 0, 10});
        body->setCcdMotionThreshold(0.3f);
        body->setCcdSweptSphereRadius(0.12f);
    }
    for (int r = 0; r < shape.ragdolls; ++r) {
        btRigidBody* parent = nullptr;
        for (int b = 0; b < 11; ++b) {
            auto* capsule = raw.Shape<btCapsuleShapeZ>(0.1f, 0.25f);
            btRigidBody* body =
                raw.Body(capsule, 3, {r * 3.0f - 12.0f, 0.3f, -5.0f + b * 0.5f + 0.25f});
            body->setCcdMotionThreshold(0.1f);
            body->setCcdSweptSphereRadius(0.04f);
            if (parent != nullptr) {
                btTransform frameA;
                frameA.setIdentity();
                frameA.setOrigin({0, 0, -0.25f});
                btTransform frameB;
                frameB.setIdentity();
                frameB.setOrigin({0, 0, 0.25f});
                auto joint =
                    std::make_unique<btConeTwistConstraint>(*body, *parent, frameA, frameB);
                joint->setLimit(0.7f, 0.7f, 0.79f); // the joint's default limits
                raw.world.addConstraint(joint.get(), true);
                raw.constraints.push_back(std::move(joint));
            }
            parent = body;
        }
    }
    for (int i = 0; i < shape.smallBodies; ++i) {
        const Vector3 p = GridPosition(i, 1.0f, 1.0f);
        btRigidBody* body =
            raw.Body(raw.Shape<btBoxShape>(btVector3(0.2f, 0.2f, 0.2f)), 1, {p.x, p.y, p.z});
        body->setLinearVelocity({0, 3, 1});
        body->setCcdMotionThreshold(0.2f);
        body->setCcdSweptSphereRadius(0.08f);
    }
}

void StepRaw(benchmark::State& state, const SceneShape& shape) {
    RawWorld raw;
    BuildRaw(raw, shape);
    for (int i = 0; i < kWarmUpSteps; ++i) {
        raw.world.stepSimulation(kStep, 0, kStep);
    }
    const long before = g_allocations.load();
    long steps = 0;
    for (auto _ : state) {
        raw.world.stepSimulation(kStep, 0, kStep);
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(g_allocations.load() - before) / steps;
}

const SceneShape kGame{8, 8, 32};

void BM_Game_Ours(benchmark::State& state) {
    StepOurs(state, kGame);
}
void BM_Game_Bullet(benchmark::State& state) {
    StepRaw(state, kGame);
}
void BM_Bodies_Ours(benchmark::State& state) {
    StepOurs(state, {0, 0, static_cast<int>(state.range(0))});
}
void BM_Bodies_Bullet(benchmark::State& state) {
    StepRaw(state, {0, 0, static_cast<int>(state.range(0))});
}

} // namespace

BENCHMARK(BM_Game_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Game_Bullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bodies_Ours)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bodies_Bullet)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
