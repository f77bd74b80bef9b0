#pragma once

#include "engine/core/Engine.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerMatrix.h"

#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btTransform;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;

namespace engine {

class CharacterJoint;
class Collider;
class CylinderContacts;
class JointSolver;
class Rigidbody;
class SettlingWorld;
class SingleChildCompounds;

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// The engine's physics system: one Bullet dynamics world that holds the enabled bodies,
// colliders and joints. Each fixed step it brings Bullet up to date with the scene (shapes,
// attachments to bodies as the hierarchy has them, moved objects and ancestors, moved compound
// children, kinematic objects), steps once, writes the bodies' poses back to their objects,
// parents first, and then makes the contact calls. Contacts of colliders removed in between end
// at the end of the frame, or before the next step's calls if that comes first.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr uint32_t kAllLayers = ~0u;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float fixedDeltaTime) override;
    void EndOfFrame() override;
    void SceneUnloaded(Scene& scene) override;

    Vector3 Gravity() const { return m_gravity; }
    void SetGravity(const Vector3& gravity);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    const LayerMatrix& Layers() const { return m_layers; }

    // The closest collider along the ray on a layer of `layerMask`; triggers count too.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 uint32_t layerMask, RaycastHit* hit);

    // Brings Bullet up to date with the scene without stepping (done before each step).
    void Synchronize();

    btDiscreteDynamicsWorld& BulletWorld();
    size_t BodyCount() const { return m_bodies.size(); }
    size_t ColliderCount() const { return m_colliders.size(); }
    size_t OpenContactCount() const { return m_contacts.OpenPairCount(); }
    // What the last step worked on: the narrow phase's pairs of shapes that touch (Bullet's
    // manifolds holding a contact point) and the solver's joint rows.
    int TouchingPairCount() const;
    int JointRowCount() const;

    // Called by the components as they come and go or change.
    bool Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void MarkChanged(Rigidbody& body);
    void SetSleepDelay(const Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkChanged(Collider& collider);
    void Add(CharacterJoint& joint);
    void Remove(CharacterJoint& joint);
    void MarkChanged(CharacterJoint& joint);
    float StepLength() const { return m_stepLength; }

private:
    void Rebuild();
    bool HierarchyChanged() const;
    void ResolveAttachments();
    void DetachShape(Rigidbody& body);
    void SetFilterLayer(Collider& collider);
    void RebuildCollider(Collider& collider);
    void RebuildBody(Rigidbody& body);
    // Where a collider sits in its body's compound: its frame relative to the centre of mass.
    static btTransform ChildOffset(const Rigidbody& body, const Collider& collider);
    // Makes Bullet's world and its parts anew (gravity and the pair filter set).
    void BuildBulletWorld();
    void RebuildJoint(CharacterJoint& joint);
    void RemoveConstraint(CharacterJoint& joint);
    void RemoveJointsOf(const Rigidbody& body);
    void RefreshFilters();
    void SyncPoses();
    void SyncOffsets(Rigidbody& body);
    void WriteBackPoses();
    void BreakJoints();
    void ProjectJoints();
    void SortBodiesByDepth();
    void AddToBullet(Rigidbody& body);
    void AddToBullet(Collider& collider);
    void RemoveFromBullet(Rigidbody& body);
    void RemoveFromBullet(Collider& collider);
    Rigidbody* FindBody(const Collider& collider) const;

    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<CylinderContacts> m_cylinderContacts; // the ground's exact contacts
    std::unique_ptr<SingleChildCompounds> m_singleChildCompounds;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<JointSolver> m_solver;
    std::unique_ptr<SettlingWorld> m_world;
    std::unique_ptr<btOverlapFilterCallback> m_filter;
    ContactTracker m_contacts;
    LayerMatrix m_layers;
    Vector3 m_gravity{0.0f, -9.81f, 0.0f};

    // Registration order (which is also Bullet's order, so runs repeat exactly).
    std::vector<Rigidbody*> m_bodies;
    std::vector<Rigidbody*> m_bodiesByDepth; // parents before children, for writing poses back
    std::vector<Collider*> m_colliders;
    std::vector<Collider*> m_ownObjectColliders; // static colliders and triggers
    std::vector<CharacterJoint*> m_joints;
    uint32_t m_nextId = 1;
    float m_stepLength = 1.0f / 60.0f;
    bool m_changed = false;
    bool m_attachmentsChanged = false;
    bool m_orderChanged = false;
    bool m_refilterAll = false;
};

} // namespace engine
