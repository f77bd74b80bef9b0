/*
 * Runs contacts for a pair of bodies whose compounds have one child each by handing the two child
 * shapes to the algorithm the dispatcher picks for them. The create functions registered at
 * start-up test each new pair and make either this algorithm or Bullet's own for the pair. On each
 * pass every body is wrapped in a Side that gives the child shape at its world pose, the child
 * pair filters are asked, and the child algorithm fills the caller's result. That child algorithm
 * is made on the first pass that gets by the filters, then kept until the destructor.
 */
#include "engine/physics/SingleChildCompoundAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <new>

namespace engine {
namespace {

// A plain shape passes as its own single child. An empty compound fails, which is what lets Side
// ask for child 0 without a check.
bool HoldsOneChild(const btCollisionShape& shape) {
    return !shape.isCompound() ||
           static_cast<const btCompoundShape&>(shape).getNumChildShapes() == 1;
}

// One side of the pair as the child pair sees it: a compound's only child at its place in the
// world, any other shape as it is.
class Side {
public:
    // The initialisers run in the order the members are declared, so m_pose is ready before
    // m_child takes a reference to it.
    explicit Side(const btCollisionObjectWrapper& body)
        : m_body(body), m_compound(body.getCollisionShape()->isCompound()), m_pose(ChildPose(body)),
          m_child(&body, ChildShape(body), body.getCollisionObject(), m_pose, -1, 0) {}

    bool IsCompound() const { return m_compound; }
    // For a compound this points into the Side itself, so the pointer is good only as long as the
    // Side lives.
    const btCollisionObjectWrapper* Wrapper() const { return m_compound ? &m_child : &m_body; }

private:
    static const btCompoundShape* Compound(const btCollisionObjectWrapper& body) {
        const btCollisionShape* shape = body.getCollisionShape();
        return shape->isCompound() ? static_cast<const btCompoundShape*>(shape) : nullptr;
    }
    static const btCollisionShape* ChildShape(const btCollisionObjectWrapper& body) {
        const btCompoundShape* compound = Compound(body);
        return compound != nullptr ? compound->getChildShape(0) : body.getCollisionShape();
    }
    // The child's transform is local to the body, so it goes on the right of the product. With a
    // body at (10, 0, 0) turned 90 degrees about z and a child at (0, 2, 0), the offset turns to
    // (-2, 0, 0) and the child lands at (8, 0, 0).
    static btTransform ChildPose(const btCollisionObjectWrapper& body) {
        const btCompoundShape* compound = Compound(body);
        return compound != nullptr ? body.getWorldTransform() * compound->getChildTransform(0)
                                   : body.getWorldTransform();
    }

    const btCollisionObjectWrapper& m_body;
    bool m_compound;
    btTransform m_pose; // the wrapper below refers to it
    btCollisionObjectWrapper m_child;
};

} // namespace

SingleChildCompoundAlgorithm::SingleChildCompoundAlgorithm(
    const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1) {}

// The child algorithm sits in memory from the dispatcher, so it is destroyed by hand and then
// given back there; a plain delete would go to the wrong allocator.
SingleChildCompoundAlgorithm::~SingleChildCompoundAlgorithm() {
    if (m_child != nullptr) {
        m_child->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_child);
    }
}

// A one-child compound against a box passes, a two-child compound against a box does not, and
// neither do two plain shapes.
bool SingleChildCompoundAlgorithm::Applies(const btCollisionShape& a, const btCollisionShape& b) {
    return (a.isCompound() || b.isCompound()) && HoldsOneChild(a) && HoldsOneChild(b);
}

void SingleChildCompoundAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                    const btCollisionObjectWrapper* body1,
                                                    const btDispatcherInfo& info,
                                                    btManifoldResult* result) {
    const Side side0(*body0);
    const Side side1(*body1);
    const btCollisionObjectWrapper* child0 = side0.Wrapper();
    const btCollisionObjectWrapper* child1 = side1.Wrapper();
    // The child pair filters of Bullet's compound algorithms, as they would call them.
    if (side0.IsCompound() && side1.IsCompound()) {
        // A refusal returns before the result is touched, so there is nothing to restore.
        if (gCompoundCompoundChildShapePairCallback != nullptr &&
            !gCompoundCompoundChildShapePairCallback(child0->getCollisionShape(),
                                                     child1->getCollisionShape())) {
            return;
        }
    } else if (gCompoundChildShapePairCallback != nullptr) {
        // With a single compound the callback takes the plain shape first and the compound's child
        // second, whichever side the compound is on.
        const btCollisionObjectWrapper* other = side0.IsCompound() ? child1 : child0;
        const btCollisionObjectWrapper* child = side0.IsCompound() ? child0 : child1;
        if (!gCompoundChildShapePairCallback(other->getCollisionShape(),
                                             child->getCollisionShape())) {
            return;
        }
    }
    // The lookup goes by the child shapes' types, so it can't run before the Sides exist. No
    // shared manifold is passed in, hence the null.
    if (m_child == nullptr) {
        m_child = m_dispatcher->findAlgorithm(child0, child1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    }
    // Contacts name the child (index 0) on each compound side, and the result sees the child
    // shapes while they are made, as Bullet's compound algorithms have it.
    const btCollisionObjectWrapper* saved0 = result->getBody0Wrap();
    const btCollisionObjectWrapper* saved1 = result->getBody1Wrap();
    // The result may hold the two bodies the other way round. If its body 0 is body1's object,
    // side0's child goes into slot 1 with the B identifiers, and side1's into slot 0 with the A
    // ones.
    const bool inOrder = result->getBody0Internal() == body0->getCollisionObject();
    if (side0.IsCompound()) {
        if (inOrder) {
            result->setBody0Wrap(child0);
            result->setShapeIdentifiersA(-1, 0);
        } else {
            result->setBody1Wrap(child0);
            result->setShapeIdentifiersB(-1, 0);
        }
    }
    if (side1.IsCompound()) {
        if (inOrder) {
            result->setBody1Wrap(child1);
            result->setShapeIdentifiersB(-1, 0);
        } else {
            result->setBody0Wrap(child1);
            result->setShapeIdentifiersA(-1, 0);
        }
    }
    m_child->processCollision(child0, child1, info, result);
    result->setBody0Wrap(saved0);
    result->setBody1Wrap(saved1);
}

// A fraction of 1 means the whole step can be taken with no earlier hit.
btScalar SingleChildCompoundAlgorithm::calculateTimeOfImpact(btCollisionObject* /*body0*/,
                                                             btCollisionObject* /*body1*/,
                                                             const btDispatcherInfo& /*info*/,
                                                             btManifoldResult* /*result*/) {
    return btScalar(1); // the world's own swept tests handle fast bodies
}

// Adds nothing until a pass has made the child algorithm, for instance while the filters refuse
// the pair.
void SingleChildCompoundAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (m_child != nullptr) {
        m_child->getAllContactManifolds(manifolds);
    }
}

// The choice is made once per algorithm, from the shapes as they are now. The memory comes from
// the dispatcher and the object is built in place there.
btCollisionAlgorithm* SingleChildCompoundAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (Applies(*body0->getCollisionShape(), *body1->getCollisionShape())) {
        void* memory =
            info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SingleChildCompoundAlgorithm));
        return new (memory) SingleChildCompoundAlgorithm(info, body0, body1);
    }
    return m_general != nullptr ? m_general->CreateCollisionAlgorithm(info, body0, body1) : nullptr;
}

SingleChildCompounds::SingleChildCompounds(btCollisionDispatcher& dispatcher,
                                           btCollisionConfiguration& configuration) {
    // Bullet's own functions are read from the configuration, not from the dispatcher whose
    // entries are being replaced, and kept as the fallback. The dispatcher holds pointers into the
    // two arrays, so their elements must stay where they are. For compound against compound both
    // registrations hit the same entry and the second one stays.
    for (int type = 0; type < MAX_BROADPHASE_COLLISION_TYPES; ++type) {
        m_compoundFirst[type] = SingleChildCompoundAlgorithm::CreateFunc(
            configuration.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, type));
        m_compoundSecond[type] = SingleChildCompoundAlgorithm::CreateFunc(
            configuration.getCollisionAlgorithmCreateFunc(type, COMPOUND_SHAPE_PROXYTYPE));
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, type,
                                               &m_compoundFirst[type]);
        dispatcher.registerCollisionCreateFunc(type, COMPOUND_SHAPE_PROXYTYPE,
                                               &m_compoundSecond[type]);
    }
}

} // namespace engine
