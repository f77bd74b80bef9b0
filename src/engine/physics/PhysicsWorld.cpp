#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/BulletReserve.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CylinderContactAlgorithm.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/JointFrames.h"
#include "engine/physics/JointSolver.h"
#include "engine/physics/ObjectTags.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SettlingWorld.h"
#include "engine/physics/SingleChildCompoundAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr int kManifoldPoolSize = 1024;
constexpr int kAlgorithmPoolSize = 1024;

// The collision group of a body's own Bullet object; 0 (none) for a collider's own object.
int GroupOf(const btCollisionObject& object) {
    if ((Tags(object) & kTagBodyObject) == 0) {
        return 0;
    }
    return static_cast<const Rigidbody*>(object.getUserPointer())->CollisionGroup();
}

// Decides in the broadphase which pairs Bullet looks at: nothing between two static colliders,
// nothing within one body or between two bodies of one collision group, nothing with a body
// that has no colliders, solid contacts only
// when a dynamic body takes part (triggers also with kinematic ones), and only when some
// collider of one side is on a layer that collides with some collider of the other (compounds
// then filter child by child, below).
class CollisionFilter : public btOverlapFilterCallback {
public:
    explicit CollisionFilter(const LayerMatrix& layers) : m_layers(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        const auto& a = *static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        const int tagsA = Tags(a);
        const int tagsB = Tags(b);
        if (((tagsA | tagsB) & kTagMoving) == 0) {
            return false;
        }
        if (MovingBodyId(a) != 0 && MovingBodyId(a) == MovingBodyId(b)) {
            return false;
        }
        // A body without colliders touches nothing. (Bullet would still pair its empty shape, and
        // a kinematic one, such as a knocked-down skater's root, would wake every body near it.)
        if (a.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE ||
            b.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE) {
            return false;
        }
        if (((tagsA | tagsB) & kTagTrigger) == 0 && ((tagsA | tagsB) & kTagDynamic) == 0) {
            return false;
        }
        if (const int group = GroupOf(a); group != 0 && group == GroupOf(b)) {
            return false;
        }
        return m_layers.CollidesAny(FilterLayers(a), FilterLayers(b));
    }

private:
    const LayerMatrix& m_layers;
};

// Whether two child shapes of compounds (or a child and another object's shape) may touch: Bullet
// asks this for each child pair, so the colliders of one body are filtered by their own layers.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const LayerMatrix* layers = ShapeLayers(*a);
    if (layers == nullptr || ShapeLayers(*b) == nullptr) {
        return true; // a shape this layer did not make
    }
    return layers->Collides(ShapeLayer(*a), ShapeLayer(*b));
}

const btCollisionShape& ChildShape(const btCollisionObject& object, int childIndex) {
    const btCollisionShape& shape = *object.getCollisionShape();
    if (childIndex >= 0 && shape.isCompound()) {
        return *static_cast<const btCompoundShape&>(shape).getChildShape(childIndex);
    }
    return shape;
}

// The closest hit on the layers of a mask, judged collider by collider; remembers the child
// shape of a compound.
class LayerRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    LayerRayCallback(const btVector3& from, const btVector3& to, uint32_t layerMask)
        : ClosestRayResultCallback(from, to), m_layerMask(layerMask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return (m_layerMask & FilterLayers(object)) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const int childIndex =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const int layer = ShapeLayer(ChildShape(*result.m_collisionObject, childIndex));
        if ((m_layerMask & LayerMatrix::Bit(layer)) == 0) {
            return m_closestHitFraction; // another collider of the body, on another layer
        }
        m_childIndex = childIndex;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    int m_childIndex = -1;

private:
    uint32_t m_layerMask;
};

int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* node = transform.Parent(); node != nullptr; node = node->Parent()) {
        ++depth;
    }
    return depth;
}

// The change stamps of the transform's ancestors, summed: stamps only grow, so the sum changes
// whenever one of them is written (as long as the chain stays the same).
uint32_t AncestorStamp(const Transform& transform) {
    uint32_t sum = 0;
    for (const Transform* node = transform.Parent(); node != nullptr; node = node->Parent()) {
        sum += node->ChangeStamp();
    }
    return sum;
}

// The same for the chain from `transform` up to, not including, `top`.
uint32_t ChainStamp(const Transform& transform, const Transform& top) {
    uint32_t sum = 0;
    for (const Transform* node = &transform; node != nullptr && node != &top;
         node = node->Parent()) {
        sum += node->ChangeStamp();
    }
    return sum;
}

btTransform PoseOf(const Transform& transform) {
    return ToBullet(transform.Position(), transform.Rotation());
}

// The collider's shape frame in the world: its object's pose moved by the scaled centre.
btTransform ColliderPose(const Collider& collider) {
    const Transform& transform = collider.GetTransform();
    const Quaternion rotation = transform.Rotation();
    const Vector3 position = transform.TransformPoint(collider.ShapeCenter());
    return ToBullet(position, rotation);
}

// Bit for bit, so a pose that compares equal converts to the very same values.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a.x(), &b.x(), 3 * sizeof(btScalar)) == 0;
}

bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    return SameBits(a[0], b[0]) && SameBits(a[1], b[1]) && SameBits(a[2], b[2]);
}

// Most bodies have one collider or two (a skater's root: its capsule and a trigger).
constexpr size_t kCollidersReserved = 4;

template <class T> void EraseValue(std::vector<T*>& items, const T* item) {
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

} // namespace

PhysicsWorld::PhysicsWorld() : m_filter(std::make_unique<CollisionFilter>(m_layers)) {
    BulletMemory::Install(); // done before main already; this links it in
    BuildBulletWorld();
    // Bullet's hooks for child pairs are plain functions; shapes not made here pass them.
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
    m_bodies.reserve(256);
    m_bodiesByDepth.reserve(256);
    m_colliders.reserve(256);
    m_ownObjectColliders.reserve(64);
}

void PhysicsWorld::BuildBulletWorld() {
    m_world.reset(); // before the parts it uses
    m_solver.reset();
    m_broadphase.reset();
    m_cylinderContacts.reset();
    m_singleChildCompounds.reset();
    m_dispatcher.reset();
    // Bullet's pools hold 4096 manifolds and 4096 algorithms, about 4 MB cleared at each new
    // world; a match of eight skaters needs under 100 and 200, and a crowded one of 64 about
    // 520 and 890. Past the pools Bullet uses the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    m_dispatcher = std::make_unique<ReservedDispatcher>(m_configuration.get());
    m_cylinderContacts = std::make_unique<CylinderContacts>(*m_dispatcher, *m_configuration);
    m_singleChildCompounds =
        std::make_unique<SingleChildCompounds>(*m_dispatcher, *m_configuration);
    // New pairs are found as a box moves out of its fattened place in the tree (Bullet's
    // default): with sleeping bodies left alone that costs less than finding them tree against
    // tree once a step (m_deferedcollide).
    m_broadphase = std::make_unique<ReservedBroadphase>();
    m_solver = std::make_unique<JointSolver>();
    m_world = std::make_unique<SettlingWorld>(m_dispatcher.get(), m_broadphase.get(),
                                              m_solver.get(), m_configuration.get());
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // Each island is solved on its own, with the passes it needs (see JointSolver::solveGroup).
    m_world->getSolverInfo().m_minimumSolverBatchSize = 1;
    m_world->setGravity(ToBullet(m_gravity));
    ReserveIslands(*m_world);
}

PhysicsWorld::~PhysicsWorld() {
    // Components outliving the world (they should not) let go of it.
    for (CharacterJoint* joint : m_joints) {
        RemoveConstraint(*joint);
        joint->m_world = nullptr;
    }
    for (Collider* collider : m_colliders) {
        RemoveFromBullet(*collider);
        collider->m_world = nullptr;
        collider->m_body = nullptr;
    }
    for (Rigidbody* body : m_bodies) {
        RemoveFromBullet(*body);
        body->m_world = nullptr;
    }
    if (gCompoundChildShapePairCallback == &ChildShapesCollide) {
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

// ----- the step -----------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    if (fixedDeltaTime <= 0.0f) {
        return;
    }
    if (fixedDeltaTime != m_stepLength) {
        m_stepLength = fixedDeltaTime;
        for (Rigidbody* body : m_bodies) {
            body->ApplyDamping(m_stepLength);
        }
    }
    Synchronize();
    if (m_contacts.HasQueuedCalls()) {
        // Colliders removed or moved to other bodies since the last calls end their contacts
        // before this step's calls; whatever those calls change is synchronised again.
        m_contacts.Dispatch();
        Synchronize();
    }
    // One step of our own fixed length: forces added for "the coming step" act in exactly it.
    m_solver->BeginStep();
    m_world->stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    BreakJoints();
    ProjectJoints();
    WriteBackPoses();
    m_contacts.Collect(*m_dispatcher);
    m_contacts.Dispatch();
}

void PhysicsWorld::EndOfFrame() {
    // Colliders removed during the frame end their contacts now, whether or not a step follows
    // (with the time scale at 0 none does).
    m_contacts.Dispatch();
}

void PhysicsWorld::Synchronize() {
    if (HierarchyChanged()) {
        m_attachmentsChanged = true;
        m_orderChanged = true;
    }
    if (m_changed || m_attachmentsChanged) {
        Rebuild();
    }
    if (m_orderChanged) {
        SortBodiesByDepth();
    }
    RefreshFilters();
    SyncPoses();
}

void PhysicsWorld::Rebuild() {
    if (m_attachmentsChanged) {
        ResolveAttachments();
    }
    // Bodies first let go of shapes that are about to be rebuilt, then colliders, then bodies.
    for (Rigidbody* body : m_bodies) {
        if (body->m_dirty) {
            DetachShape(*body);
        }
    }
    for (Collider* collider : m_colliders) {
        if (collider->m_dirty) {
            RebuildCollider(*collider);
        }
    }
    for (Rigidbody* body : m_bodies) {
        if (body->m_dirty) {
            RebuildBody(*body);
        }
    }
    for (CharacterJoint* joint : m_joints) {
        if (joint->m_dirty) {
            RebuildJoint(*joint);
        }
    }
    m_changed = false;
}

Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const Transform* node = &collider.GetTransform(); node != nullptr; node = node->Parent()) {
        for (const auto& component : node->GetGameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body != nullptr && body->m_world == this) {
                return body;
            }
        }
    }
    return nullptr;
}

bool PhysicsWorld::HierarchyChanged() const {
    // Colliders on a body's own object move with it; the others are checked on their own.
    auto moved = [](const auto& item) {
        return item.GetTransform().HierarchyStamp() != item.m_hierarchyStamp;
    };
    for (const Rigidbody* body : m_bodies) {
        if (moved(*body)) {
            return true;
        }
        for (const Collider* collider : body->m_offsetColliders) {
            if (moved(*collider)) {
                return true;
            }
        }
    }
    for (const Collider* collider : m_ownObjectColliders) {
        if (moved(*collider)) {
            return true;
        }
    }
    return false;
}

void PhysicsWorld::ResolveAttachments() {
    for (Rigidbody* body : m_bodies) {
        const uint32_t stamp = body->GetTransform().HierarchyStamp();
        if (stamp != body->m_hierarchyStamp) {
            body->m_hierarchyStamp = stamp;
            body->m_dirty = true; // whether it needs a compound depends on its place too
        }
    }
    for (Collider* collider : m_colliders) {
        const uint32_t stamp = collider->GetTransform().HierarchyStamp();
        const bool moved = stamp != collider->m_hierarchyStamp;
        collider->m_hierarchyStamp = stamp;
        Rigidbody* body = FindBody(*collider);
        if (body == collider->m_body) {
            if (moved && body != nullptr) {
                MarkChanged(*collider); // at another place in the same body
            }
            continue;
        }
        if (ContactTracker::BodyObjectOf(*collider, body) !=
            ContactTracker::BodyObjectOf(*collider, collider->m_body)) {
            m_contacts.EndPairsOf(*collider); // heard by others now: they begin afresh
        }
        if (collider->m_body != nullptr) {
            collider->m_body->m_dirty = true;
        }
        if (body != nullptr) {
            body->m_dirty = true;
        }
        collider->m_body = body;
        collider->m_dirty = true;
    }
    m_attachmentsChanged = false;
}

void PhysicsWorld::DetachShape(Rigidbody& body) {
    RemoveFromBullet(body);
    body.m_body->setCollisionShape(&body.m_emptyShape);
    body.m_compound.reset();
    for (Collider* collider : body.m_shapeColliders) {
        collider->m_childIndex = -1;
    }
    body.m_shapeColliders.clear();
    body.m_offsetColliders.clear();
    body.m_dirty = true;
    m_changed = true;
}

void PhysicsWorld::SetFilterLayer(Collider& collider) {
    collider.m_filterLayer = collider.GetGameObject().Layer();
    SetShapeFilter(*collider.m_shape, m_layers, collider.m_filterLayer);
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    RemoveFromBullet(collider);
    const Vector3 scale = collider.GetTransform().LossyScale();
    collider.m_shape = collider.MakeShape(scale);
    collider.m_shapeScale = scale;
    collider.m_dirty = false;
    SetFilterLayer(collider);
    EraseValue(m_ownObjectColliders, &collider);
    if (!collider.m_isTrigger && collider.m_body != nullptr) {
        collider.m_object.reset(); // part of its body's shape
        collider.m_body->m_dirty = true;
        return;
    }
    if (!collider.m_object) {
        collider.m_object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& object = *collider.m_object;
    object.setCollisionShape(collider.m_shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.m_isTrigger) {
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (collider.m_body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                            : btCollisionObject::CF_STATIC_OBJECT);
        object.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Asleep, as Bullet keeps its static bodies: a pair of it and a sleeping body is skipped.
        object.forceActivationState(ISLAND_SLEEPING);
    }
    object.setCollisionFlags(flags);
    object.setFriction(collider.m_friction);
    object.setRestitution(collider.m_bounciness);
    object.setWorldTransform(ColliderPose(collider));
    m_ownObjectColliders.push_back(&collider);
    AddToBullet(collider);
}

btTransform PhysicsWorld::ChildOffset(const Rigidbody& body, const Collider& collider) {
    return body.BodyPose(PoseOf(body.GetTransform())).inverse() * ColliderPose(collider);
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    body.m_shapeColliders.clear();
    body.m_offsetColliders.clear();
    for (Collider* collider : m_colliders) {
        if (collider->m_body == &body && !collider->m_isTrigger && collider->m_shape) {
            body.m_shapeColliders.push_back(collider);
        }
    }
    btCollisionShape* shape = &body.m_emptyShape;
    float smallest = 0.5f;
    body.m_centerOfMass.setIdentity();
    if (!body.m_shapeColliders.empty()) {
        const Collider& first = *body.m_shapeColliders.front();
        // A lone collider on the body's own object turns with it and holds the centre of mass
        // at its own centre: Bullet can use its shape as it is, without a compound around it.
        // Offset colliders of bodies inside a hierarchy keep the compound, whose contact
        // handling the settling of jointed chains (rag dolls under a skater) was tuned with.
        const bool direct =
            body.m_shapeColliders.size() == 1 && &first.GetGameObject() == &body.GetGameObject() &&
            (first.ShapeCenter() == Vector3(0.0f) || body.GetTransform().Parent() == nullptr);
        if (direct) {
            const btTransform objectInverse = PoseOf(body.GetTransform()).inverse();
            body.m_centerOfMass.setOrigin((objectInverse * ColliderPose(first)).getOrigin());
            shape = first.m_shape.get();
        } else {
            const btTransform objectPose = PoseOf(body.GetTransform());
            // The colliders' centres weighted by their volumes.
            const btTransform objectInverse = objectPose.inverse();
            btVector3 sum(0, 0, 0);
            btScalar weight = 0;
            for (const Collider* collider : body.m_shapeColliders) {
                btVector3 min;
                btVector3 max;
                collider->m_shape->getAabb(btTransform::getIdentity(), min, max);
                const btVector3 size = max - min;
                const btScalar volume = std::max(size.x() * size.y() * size.z(), btScalar(1e-9));
                sum += (objectInverse * ColliderPose(*collider)).getOrigin() * volume;
                weight += volume;
            }
            body.m_centerOfMass.setOrigin(sum / weight);
            body.m_compound = std::make_unique<btCompoundShape>(
                true, static_cast<int>(body.m_shapeColliders.size()));
            const Transform& bodyTransform = body.GetTransform();
            for (Collider* collider : body.m_shapeColliders) {
                collider->m_childIndex = body.m_compound->getNumChildShapes();
                body.m_compound->addChildShape(ChildOffset(body, *collider),
                                               collider->m_shape.get());
                if (&collider->GetTransform() != &bodyTransform) {
                    collider->m_offsetStamp = ChainStamp(collider->GetTransform(), bodyTransform);
                    body.m_offsetColliders.push_back(collider);
                }
            }
            shape = body.m_compound.get();
        }
        smallest = first.SmallestHalfExtent(first.m_shapeScale);
        for (const Collider* collider : body.m_shapeColliders) {
            smallest = std::min(smallest, collider->SmallestHalfExtent(collider->m_shapeScale));
        }
        body.m_body->setFriction(first.m_friction);
        body.m_body->setRestitution(first.m_bounciness);
    }
    body.m_body->setCollisionShape(shape);
    const btTransform pose = body.BodyPose(PoseOf(body.GetTransform()));
    body.m_body->setWorldTransform(pose);
    body.m_body->setInterpolationWorldTransform(pose);
    body.m_ancestorStamp = AncestorStamp(body.GetTransform());
    body.m_smallestHalfExtent = smallest;
    body.ApplyMassProperties();
    body.ApplyContinuousCollision();
    body.m_dirty = false;
    AddToBullet(body);
    body.ApplyGravity();
}

void PhysicsWorld::AddToBullet(Rigidbody& body) {
    if (body.m_inWorld) {
        return;
    }
    // The broadphase pairs the body by all its colliders' layers; the compound's children are
    // then filtered one by one.
    body.m_filterLayer = body.GetGameObject().Layer();
    body.m_layers = body.m_shapeColliders.empty() ? LayerMatrix::Bit(body.m_filterLayer) : 0u;
    for (Collider* collider : body.m_shapeColliders) {
        SetFilterLayer(*collider);
        body.m_layers |= LayerMatrix::Bit(collider->m_filterLayer);
    }
    const int tags = kTagBodyObject | kTagMoving | (body.m_isKinematic ? 0 : kTagDynamic);
    SetTags(*body.m_body, &body, tags, body.m_layers, static_cast<int>(body.m_id));
    m_world->addRigidBody(body.m_body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
    SetSleepDelay(body);
    body.m_inWorld = true;
    body.m_refilter = false; // its pairs are found afresh
}

void PhysicsWorld::AddToBullet(Collider& collider) {
    if (collider.m_objectInWorld || !collider.m_object) {
        return;
    }
    const Rigidbody* body = collider.m_body;
    int tags = collider.m_isTrigger ? kTagTrigger : 0;
    if (body != nullptr) {
        tags |= kTagMoving | (body->m_isKinematic ? 0 : kTagDynamic);
    }
    SetFilterLayer(collider);
    SetTags(*collider.m_object, &collider, tags, LayerMatrix::Bit(collider.m_filterLayer),
            body != nullptr ? static_cast<int>(body->m_id) : 0);
    m_world->addCollisionObject(collider.m_object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    collider.m_objectInWorld = true;
}

void PhysicsWorld::RemoveFromBullet(Rigidbody& body) {
    if (body.m_inWorld) {
        m_world->removeRigidBody(body.m_body.get());
        body.m_inWorld = false;
    }
}

void PhysicsWorld::RemoveFromBullet(Collider& collider) {
    if (collider.m_objectInWorld) {
        m_world->removeCollisionObject(collider.m_object.get());
        collider.m_objectInWorld = false;
    }
}

void PhysicsWorld::RefreshFilters() {
    // A changed layer or collision matrix only acts on new broadphase pairs: re-add the object.
    auto layerChanged = [](const Collider& collider) {
        return collider.GetGameObject().Layer() != collider.m_filterLayer;
    };
    for (Rigidbody* body : m_bodies) {
        if (!body->m_inWorld) {
            continue;
        }
        // Colliders on the body's own object share its layer; the others are checked apart.
        bool changed = m_refilterAll || body->m_refilter ||
                       body->GetGameObject().Layer() != body->m_filterLayer;
        body->m_refilter = false;
        for (size_t i = 0; i < body->m_offsetColliders.size() && !changed; ++i) {
            changed = layerChanged(*body->m_offsetColliders[i]);
        }
        if (changed) {
            RemoveFromBullet(*body);
            AddToBullet(*body);
        }
    }
    for (Collider* collider : m_ownObjectColliders) {
        if (collider->m_objectInWorld && (m_refilterAll || layerChanged(*collider))) {
            RemoveFromBullet(*collider);
            AddToBullet(*collider);
        }
    }
    m_refilterAll = false;
}

void PhysicsWorld::SyncPoses() {
    for (Rigidbody* body : m_bodies) {
        btRigidBody& bullet = *body->m_body;
        const Transform& transform = body->GetTransform();
        if (body->m_isKinematic) {
            // Bullet derives the kinematic velocity from the previous pose to this one.
            bullet.setWorldTransform(body->BodyPose(PoseOf(transform)));
        } else {
            // Game code moved the object, or an ancestor (which carries the body along).
            const uint32_t ancestors = AncestorStamp(transform);
            if (transform.ChangeStamp() != body->m_syncedStamp ||
                ancestors != body->m_ancestorStamp) {
                const btTransform pose = body->BodyPose(PoseOf(transform));
                bullet.setWorldTransform(pose);
                bullet.setInterpolationWorldTransform(pose);
                bullet.activate();
                body->m_syncedStamp = transform.ChangeStamp();
                body->m_ancestorStamp = ancestors;
            }
        }
        if (!body->m_offsetColliders.empty()) {
            SyncOffsets(*body);
        }
        body->m_preStepVelocity = FromBullet(bullet.getLinearVelocity());
    }
    for (Collider* collider : m_ownObjectColliders) {
        if (collider->GetTransform().LossyScale() != collider->m_shapeScale) {
            MarkChanged(*collider); // rebuilt before the next step
        }
        const btTransform pose = ColliderPose(*collider);
        btCollisionObject& object = *collider->m_object;
        if (!(object.getWorldTransform() == pose)) {
            object.setWorldTransform(pose);
            if (!object.isActive()) {
                m_world->updateSingleAabb(&object); // a static collider's, which the step skips
            }
        }
    }
}

void PhysicsWorld::SyncOffsets(Rigidbody& body) {
    // Code or animation may move the children that carry the body's colliders.
    const Transform& bodyTransform = body.GetTransform();
    bool moved = false;
    for (Collider* collider : body.m_offsetColliders) {
        const uint32_t stamp = ChainStamp(collider->GetTransform(), bodyTransform);
        if (stamp == collider->m_offsetStamp) {
            continue;
        }
        collider->m_offsetStamp = stamp;
        if (collider->GetTransform().LossyScale() != collider->m_shapeScale) {
            MarkChanged(*collider); // its shape is rebuilt before the step after this one
        }
        // The body keeps its centre of mass and inertia; only the child's place changes.
        body.m_compound->updateChildTransform(collider->m_childIndex, ChildOffset(body, *collider),
                                              false);
        moved = true;
    }
    if (moved) {
        body.m_compound->recalculateLocalAabb();
        body.m_body->activate();
    }
}

void PhysicsWorld::WriteBackPoses() {
    for (Rigidbody* body : m_bodiesByDepth) {
        const btRigidBody& bullet = *body->m_body;
        if (body->m_isKinematic || !body->m_inWorld) {
            continue;
        }
        Transform& transform = body->GetTransform();
        const bool isRoot = transform.Parent() == nullptr;
        // A sleeping body stays where it is, even when an ancestor's body has just moved (which
        // would carry its object along): then its object is written to where the body is.
        if (!bullet.isActive() && (isRoot || AncestorStamp(transform) == body->m_ancestorStamp)) {
            continue;
        }
        const btTransform pose = body->ObjectPose();
        const bool sameBasis =
            body->m_writtenValid && SameBits(pose.getBasis(), body->m_writtenPose.getBasis());
        // A root object nobody touched since its last write already holds this very pose.
        if (sameBasis && isRoot && body->m_writtenAsRoot &&
            transform.ChangeStamp() == body->m_writtenStamp &&
            SameBits(pose.getOrigin(), body->m_writtenPose.getOrigin())) {
            body->m_syncedStamp = transform.ChangeStamp();
            continue;
        }
        if (!sameBasis) {
            body->m_writtenRotation = pose.getRotation();
        }
        transform.SetPositionAndRotation(FromBullet(pose.getOrigin()),
                                         FromBullet(body->m_writtenRotation));
        body->m_writtenPose = pose;
        body->m_writtenValid = true;
        body->m_writtenAsRoot = isRoot;
        body->m_writtenStamp = transform.ChangeStamp();
        body->m_syncedStamp = transform.ChangeStamp();
        // Parents are written first: their bodies' motion is in the sum now and does not count
        // as a move of the ancestors.
        body->m_ancestorStamp = isRoot ? 0u : AncestorStamp(transform);
    }
}

void PhysicsWorld::SortBodiesByDepth() {
    for (Rigidbody* body : m_bodies) {
        body->m_depth = DepthOf(body->GetTransform());
    }
    m_bodiesByDepth = m_bodies;
    // A stable insertion sort: std::stable_sort takes a buffer from the heap each time, and the
    // list is short and mostly in order already.
    for (size_t i = 1; i < m_bodiesByDepth.size(); ++i) {
        Rigidbody* const body = m_bodiesByDepth[i];
        size_t j = i;
        for (; j > 0 && m_bodiesByDepth[j - 1]->m_depth > body->m_depth; --j) {
            m_bodiesByDepth[j] = m_bodiesByDepth[j - 1];
        }
        m_bodiesByDepth[j] = body;
    }
    m_orderChanged = false;
}

// ----- joints -------------------------------------------------------------------------------

void PhysicsWorld::RemoveConstraint(CharacterJoint& joint) {
    if (joint.m_constraint) {
        m_world->removeConstraint(joint.m_constraint.get());
        joint.m_constraint.reset();
    }
}

void PhysicsWorld::RemoveJointsOf(const Rigidbody& body) {
    for (CharacterJoint* joint : m_joints) {
        if (!joint->m_constraint) {
            continue;
        }
        const auto* own = &joint->m_constraint->getRigidBodyA();
        const auto* other = &joint->m_constraint->getRigidBodyB();
        if (own == body.m_body.get() || other == body.m_body.get()) {
            RemoveConstraint(*joint);
            joint->m_dirty = true;
            m_changed = true;
        }
    }
}

void PhysicsWorld::RebuildJoint(CharacterJoint& joint) {
    RemoveConstraint(joint);
    joint.m_dirty = false;
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    Rigidbody* connected = joint.m_connectedBody.Get();
    if (own == nullptr || own->m_world != this || !own->m_inWorld) {
        return; // built when the body arrives
    }
    if (connected != nullptr && (connected->m_world != this || !connected->m_inWorld)) {
        return;
    }
    joint.m_constraint = MakeConeTwist(joint, *own, connected);
    m_world->addConstraint(joint.m_constraint.get(), !joint.m_enableCollision);
}

void PhysicsWorld::BreakJoints() {
    // By index: a break listener may add joints.
    for (size_t i = 0; i < m_joints.size(); ++i) {
        CharacterJoint* joint = m_joints[i];
        if (joint->BreakIfOverloaded()) {
            RemoveConstraint(*joint);
            Destroy(joint);
        }
    }
}

void PhysicsWorld::ProjectJoints() {
    for (CharacterJoint* joint : m_joints) {
        joint->Project();
    }
}

// ----- registration -------------------------------------------------------------------------

bool PhysicsWorld::Add(Rigidbody& body) {
    for (const Rigidbody* other : m_bodies) {
        if (&other->GetGameObject() == &body.GetGameObject()) {
            Log::Warning("\"" + body.GetGameObject().Name() +
                         "\" already has a rigid body; the second one is ignored");
            return false;
        }
    }
    body.m_world = this;
    // Room for the body's colliders before its first rebuild, in the frame it joins.
    body.m_shapeColliders.reserve(kCollidersReserved);
    body.m_offsetColliders.reserve(kCollidersReserved);
    body.m_id = m_nextId++;
    body.m_dirty = true;
    body.m_syncedStamp = body.GetTransform().ChangeStamp();
    body.m_ancestorStamp = AncestorStamp(body.GetTransform());
    body.m_centerOfMass.setIdentity();
    const btTransform pose = PoseOf(body.GetTransform());
    body.m_body->setWorldTransform(pose);
    body.m_body->setInterpolationWorldTransform(pose);
    body.ApplyFactors();
    body.ApplyDamping(m_stepLength);
    m_bodies.push_back(&body);
    for (CharacterJoint* joint : m_joints) {
        joint->m_dirty = joint->m_dirty || !joint->m_constraint; // waiting joints may build now
    }
    m_changed = m_attachmentsChanged = m_orderChanged = true;
    return true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.m_world != this) {
        return;
    }
    RemoveJointsOf(body);
    DetachShape(body);
    EraseValue(m_bodies, &body);
    EraseValue(m_bodiesByDepth, &body);
    for (Collider* collider : m_colliders) {
        if (collider->m_body == &body) {
            if (ContactTracker::BodyObjectOf(*collider, &body) != nullptr) {
                m_contacts.EndPairsOf(*collider); // the body's object no longer hears it
            }
            collider->m_body = nullptr;
            collider->m_dirty = true;
        }
    }
    body.m_world = nullptr;
    m_changed = m_attachmentsChanged = true;
}

void PhysicsWorld::MarkChanged(Rigidbody& body) {
    body.m_dirty = true;
    m_changed = true;
}

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() {
    return *m_world;
}

void PhysicsWorld::SetSleepDelay(const Rigidbody& body) {
    m_world->SetSleepDelay(*body.m_body, body.m_sleepDelay);
}

void PhysicsWorld::Add(Collider& collider) {
    collider.m_world = this;
    collider.m_id = m_nextId++;
    collider.m_body = nullptr;
    collider.m_dirty = true;
    m_colliders.push_back(&collider);
    m_changed = m_attachmentsChanged = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.m_world != this) {
        return;
    }
    m_contacts.EndPairsOf(collider);
    if (collider.m_body != nullptr) {
        DetachShape(*collider.m_body); // its compound refers to the shape about to go
    }
    RemoveFromBullet(collider);
    collider.m_object.reset();
    collider.m_shape.reset();
    collider.m_body = nullptr;
    collider.m_world = nullptr;
    EraseValue(m_colliders, &collider);
    EraseValue(m_ownObjectColliders, &collider);
    m_changed = true;
}

void PhysicsWorld::MarkChanged(Collider& collider) {
    collider.m_dirty = true;
    if (collider.m_body != nullptr) {
        collider.m_body->m_dirty = true;
    }
    m_changed = true;
}

void PhysicsWorld::Add(CharacterJoint& joint) {
    joint.m_world = this;
    joint.m_dirty = true;
    m_joints.push_back(&joint);
    m_changed = true;
}

void PhysicsWorld::Remove(CharacterJoint& joint) {
    if (joint.m_world != this) {
        return;
    }
    RemoveConstraint(joint);
    EraseValue(m_joints, &joint);
    joint.m_world = nullptr;
}

void PhysicsWorld::MarkChanged(CharacterJoint& joint) {
    joint.m_dirty = true;
    m_changed = true;
}

// ----- settings and queries -----------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    m_gravity = gravity;
    m_world->setGravity(ToBullet(gravity));
    for (Rigidbody* body : m_bodies) {
        body->ApplyGravity(); // Bullet itself skips sleeping bodies
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!LayerMatrix::IsValid(a) || !LayerMatrix::IsValid(b)) {
        Log::Error("IgnoreLayerCollision: layers are 0 to 31, not " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    if (m_layers.Collides(a, b) == ignore) {
        m_layers.SetCollides(a, b, !ignore);
        m_refilterAll = true;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return LayerMatrix::IsValid(a) && LayerMatrix::IsValid(b) && !m_layers.Collides(a, b);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, RaycastHit* hit) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return false;
    }
    constexpr float kFarthest = 1e6f; // Bullet's ray test needs an end point
    const float reach = std::min(maxDistance, kFarthest);
    Synchronize();
    m_world->updateAabbs();
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction / length * reach);
    LayerRayCallback callback(from, to, layerMask);
    m_world->rayTest(from, to, callback);
    if (!callback.hasHit()) {
        return false;
    }
    if (hit != nullptr) {
        hit->point = FromBullet(callback.m_hitPointWorld);
        hit->normal = FromBullet(callback.m_hitNormalWorld.normalized());
        hit->distance = callback.m_closestHitFraction * reach;
        hit->collider =
            ContactTracker::ResolveCollider(*callback.m_collisionObject, callback.m_childIndex);
    }
    return true;
}

int PhysicsWorld::TouchingPairCount() const {
    int touching = 0;
    for (int i = 0; i < m_dispatcher->getNumManifolds(); ++i) {
        touching += m_dispatcher->getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
    }
    return touching;
}

int PhysicsWorld::JointRowCount() const {
    return m_solver->JointRows();
}

void PhysicsWorld::SceneUnloaded(Scene& /*scene*/) {
    // The scene's components have left the world as they were destroyed; end calls still queued
    // for them have nobody left to hear them.
    m_contacts.DropDeadEnds();
    // Bullet keeps history (its broadphase's proxy ids and trees, its pair cache): a world left
    // empty starts again as new, so the next scene plays as it would in a fresh engine.
    if (m_bodies.empty() && m_colliders.empty() && m_joints.empty()) {
        BuildBulletWorld();
        m_nextId = 1;
    }
}

} // namespace engine
