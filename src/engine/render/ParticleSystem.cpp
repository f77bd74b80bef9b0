/*
 * Emits short-lived particles into a fixed-size pool and moves them as time passes. Living
 * particles fill the first m_aliveCount slots: Emit appends there, and Simulate fills a dead one's
 * slot with the last living one, so their order is not kept. Start seeds the random state that
 * Emit draws on and then fires the burst. Positions are held in world space or the object's own,
 * as the settings say, and SimulationToWorld gives the matching matrix for either.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

uint32_t Mix(uint32_t h, uint32_t value) {
    h ^= value + 0x9e3779b9u + (h << 6) + (h >> 2);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

} // namespace

void ParticleSystem::Start() {
    const Vector3 p = GetTransform().Position();
    // The position goes in by its bits, so a tiny move already changes the seed; the frame count
    // tells apart bursts started at the same spot in different frames.
    uint32_t seed = Mix(m_settings.seed, std::bit_cast<uint32_t>(p.x));
    seed = Mix(seed, std::bit_cast<uint32_t>(p.y));
    seed = Mix(seed, std::bit_cast<uint32_t>(p.z));
    seed = Mix(seed, static_cast<uint32_t>(Time::FrameCount()));
    // Xorshift cannot leave a state of 0, which would make every draw 0.
    m_randomState = seed != 0 ? seed : 1;
    Emit(m_settings.burstCount);
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

float ParticleSystem::Random01() {
    // xorshift32: enough for looks, and cheap.
    m_randomState ^= m_randomState << 13;
    m_randomState ^= m_randomState >> 17;
    m_randomState ^= m_randomState << 5;
    // The top 24 bits fit a float exactly and give 0 to 1 with both ends included.
    return static_cast<float>(m_randomState >> 8) * (1.0f / 16777215.0f);
}

void ParticleSystem::SetSettings(Settings settings) {
    m_settings = std::move(settings);
    SizePool();
}

void ParticleSystem::SizePool() {
    const size_t capacity = static_cast<size_t>(std::max(m_settings.capacity, 0));
    if (m_particles.size() != capacity) {
        m_particles.resize(capacity);
        m_particles.shrink_to_fit();
        // Shrinking drops the living particles beyond the new end.
        m_aliveCount = std::min(m_aliveCount, capacity);
    }
}

void ParticleSystem::Emit(int count) {
    SizePool();
    const size_t capacity = m_particles.size();
    const Transform& transform = GetTransform();
    const bool local = m_settings.space == SimulationSpace::Local;
    const Vector3 origin = local ? Vector3(0.0f) : transform.Position();
    const Quaternion rotation = local ? IdentityRotation() : transform.Rotation();
    // coneAngle is measured from the +z axis, so 90 gives a half sphere and 180 a whole one.
    const float cosCone =
        std::cos(std::clamp(m_settings.coneAngle, 0.0f, 180.0f) * kDegreesToRadians);
    const std::vector<Color>& palette = m_settings.palette;
    // A full pool ends the emission; the rest of `count` is dropped.
    for (int i = 0; i < count && m_aliveCount < capacity; ++i) {
        // A direction spread evenly over the cone's cap.
        const float cosTheta = RandomRange(cosCone, 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = RandomRange(0.0f, 360.0f) * kDegreesToRadians;
        const Vector3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Vector3 axis(RandomRange(-1.0f, 1.0f), RandomRange(-1.0f, 1.0f), RandomRange(-1.0f, 1.0f));
        const float axisLength = glm::length(axis);
        axis = axisLength > 1e-3f ? axis / axisLength : kVectorUp;

        // Slots are reused, so a field left unset here would keep an earlier particle's value.
        Particle& particle = m_particles[m_aliveCount++];
        particle.position = origin;
        particle.velocity =
            rotation * local * RandomRange(m_settings.speedMin, m_settings.speedMax);
        particle.spinAxis = axis;
        particle.angle = RandomRange(0.0f, 360.0f);
        particle.spinSpeed = RandomRange(m_settings.spinMin, m_settings.spinMax);
        particle.size = RandomRange(m_settings.sizeMin, m_settings.sizeMax);
        particle.age = 0.0f;
        particle.lifetime =
            std::max(RandomRange(m_settings.lifetimeMin, m_settings.lifetimeMax), 1e-3f);
        if (palette.empty()) {
            particle.color = Color::White();
        } else {
            // Random01 can return exactly 1: with three colours that gives index 3, which the min
            // brings back to 2.
            const size_t index =
                std::min(static_cast<size_t>(Random01() * static_cast<float>(palette.size())),
                         palette.size() - 1);
            particle.color = palette[index];
        }
    }
}

float ParticleSystem::Opacity(const Particle& particle) const {
    const float left = particle.lifetime - particle.age;
    if (m_settings.fadeOutTime <= 0.0f || left >= m_settings.fadeOutTime) {
        return 1.0f;
    }
    // With a fade of 0.5 and 0.2 left, the opacity is 0.4.
    return std::clamp(left / m_settings.fadeOutTime, 0.0f, 1.0f);
}

Matrix4 ParticleSystem::SimulationToWorld() const {
    return m_settings.space == SimulationSpace::Local ? GetTransform().LocalToWorldMatrix()
                                                      : Matrix4(1.0f);
}

void ParticleSystem::Simulate(float deltaTime) {
    if (deltaTime <= 0.0f) {
        return;
    }
    // Gravity pulls down the world's way whatever the object's turn.
    const Vector3 gravity = m_settings.space == SimulationSpace::Local
                                ? GetTransform().InverseTransformDirection(m_settings.gravity)
                                : m_settings.gravity;
    // Drag as a damping factor that stays stable for any step.
    const float damping = 1.0f / (1.0f + std::max(m_settings.drag, 0.0f) * deltaTime);
    const Vector3 gravityStep = gravity * deltaTime;
    size_t i = 0;
    while (i < m_aliveCount) {
        Particle& particle = m_particles[i];
        particle.age += deltaTime;
        if (particle.age >= particle.lifetime) {
            particle = m_particles[--m_aliveCount]; // the last living one takes the slot
            // `i` stays put, since the particle moved in has not been stepped yet.
            continue;
        }
        // With drag 2 and a step of 0.1 the factor is 1 / 1.2, about 0.83. Velocity changes first,
        // and the position then uses the new one.
        particle.velocity = (particle.velocity + gravityStep) * damping;
        particle.position += particle.velocity * deltaTime;
        particle.angle = std::fmod(particle.angle + particle.spinSpeed * deltaTime, 360.0f);
        ++i;
    }
}

} // namespace engine
