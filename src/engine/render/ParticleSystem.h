#pragma once

#include "engine/core/Color.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// A light CPU particle effect: small flat quads (paper confetti, sparks) born in a burst at the
// object's position into a cone about its forward axis, then falling under gravity against air
// drag while they spin. Particles live in world space (moving the object leaves the ones in
// flight behind) or in the object's space (they ride along with it, as an effect that follows
// the view should). The pool is sized with the settings; emitting and simulating never
// allocate, and a burst larger than the free room is clipped. The renderer draws each particle
// as a two-sided quad in its own colour, fading out at the end of its life.
class ParticleSystem : public Renderer {
public:
    ParticleSystem() : m_registration(this, &RenderWorld::ParticleSystems) {}

    enum class SimulationSpace { World, Local };

    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        Vector3 spinAxis{0.0f, 0.0f, 1.0f};
        Color color;
        float angle = 0.0f;     // degrees about spinAxis
        float spinSpeed = 0.0f; // degrees per second
        float size = 0.1f;      // the quad's long side
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    // The designers' values; a template sets them before the system first runs.
    struct Settings {
        int capacity = 256;
        int burstCount = 64;     // born when the system first runs
        float coneAngle = 20.0f; // degrees from the forward axis to the edge of the spray
        float speedMin = 8.0f;
        float speedMax = 14.0f;
        float lifetimeMin = 2.0f;
        float lifetimeMax = 3.0f;
        float sizeMin = 0.08f;
        float sizeMax = 0.14f;
        float aspect = 0.6f; // the quad's short side over its long side
        float spinMin = 180.0f;
        float spinMax = 720.0f;
        float drag = 2.0f; // per second: the share of its speed a particle loses
        Vector3 gravity{0.0f, -9.81f, 0.0f};
        float fadeOutTime = 0.5f;   // the last seconds of a life, in which it fades
        std::vector<Color> palette; // each particle takes one at random; white when empty
        uint32_t seed = 1;
        SimulationSpace space = SimulationSpace::World;
    };

    const Settings& GetSettings() const { return m_settings; }
    // Sizes the pool to the settings' capacity now, so that emitting never allocates.
    void SetSettings(Settings settings);

    // Bears up to `count` particles now (fewer when the pool is full).
    void Emit(int count);
    void Clear() { m_aliveCount = 0; }
    // The living particles, in no particular order, in the simulation space.
    std::span<const Particle> Particles() const { return {m_particles.data(), m_aliveCount}; }
    int AliveCount() const { return static_cast<int>(m_aliveCount); }
    // 1 until the particle's last fadeOutTime seconds, then down to 0 at its death.
    float Opacity(const Particle& particle) const;
    // From the simulation space to the world: the identity, or the object's own matrix.
    Matrix4 SimulationToWorld() const;
    // Ages, moves and turns every particle by `deltaTime` seconds; the dead leave the pool.
    void Simulate(float deltaTime);

    void Start() override;
    void Update() override;

private:
    void SizePool();
    float Random01();
    float RandomRange(float min, float max) { return min + (max - min) * Random01(); }

    RenderRegistration<ParticleSystem> m_registration;
    Settings m_settings;
    std::vector<Particle> m_particles; // the pool: [0, m_aliveCount) are alive
    size_t m_aliveCount = 0;
    // A generator of its own, seeded from the settings, the place and the frame: how an effect
    // looks never shifts the game's random sequence, and two effects do not look alike.
    uint32_t m_randomState = 1;
};

} // namespace engine
