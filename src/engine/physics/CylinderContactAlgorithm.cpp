#include "engine/physics/CylinderContactAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int kUpAxis = 1;
// A capsule whose end points lie this close to one vertical line counts as upright.
constexpr btScalar kUprightTolerance = btScalar(1e-5);

// The closest feature of a solid upright cylinder (radius r, half height h, in its own frame) to
// a sphere: the signed distance between the two surfaces, the cylinder's outward normal there and
// the point on the cylinder's surface.
struct SurfaceContact {
    btScalar distance;
    btVector3 normal;
    btVector3 point;
};

SurfaceContact SphereContact(const btVector3& center, btScalar sphereRadius, btScalar radius,
                             btScalar halfHeight) {
    const btScalar radial = std::sqrt(center.x() * center.x() + center.z() * center.z());
    const btVector3 outward = radial > btScalar(0)
                                  ? btVector3(center.x() / radial, 0, center.z() / radial)
                                  : btVector3(1, 0, 0);
    if (radial <= radius && std::abs(center.y()) <= halfHeight) {
        // Inside: out through the nearest face.
        const btScalar toTop = halfHeight - center.y();
        const btScalar toBottom = halfHeight + center.y();
        const btScalar toSide = radius - radial;
        if (toTop <= toBottom && toTop <= toSide) {
            return {-toTop - sphereRadius, btVector3(0, 1, 0),
                    btVector3(center.x(), halfHeight, center.z())};
        }
        if (toBottom <= toSide) {
            return {-toBottom - sphereRadius, btVector3(0, -1, 0),
                    btVector3(center.x(), -halfHeight, center.z())};
        }
        return {-toSide - sphereRadius, outward,
                btVector3(outward.x() * radius, center.y(), outward.z() * radius)};
    }
    btVector3 closest(center.x(), std::clamp(center.y(), -halfHeight, halfHeight), center.z());
    if (radial > radius) {
        closest.setX(outward.x() * radius);
        closest.setZ(outward.z() * radius);
    }
    const btVector3 offset = center - closest;
    const btScalar gap = offset.length();
    return {gap - sphereRadius, offset / gap, closest};
}

template <class Add>
bool AddBoxContacts(const btBoxShape& box, const btTransform& toCylinder, btScalar radius,
                    btScalar halfHeight, const Add& add) {
    // Bullet's box is its inner box grown by the margin, so its corners are rounded. A box wholly
    // over the top face, every corner within the rim, above the middle and nearer the top than
    // the side, touches it with its lowest rounded corners only: the four lowest are the
    // contacts (a box lying flat rests on its four bottom corners at once).
    const btVector3 half = box.getHalfExtentsWithoutMargin();
    const btScalar margin = box.getMargin();
    std::array<btVector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        const btVector3 local((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(),
                              (i & 4) ? half.z() : -half.z());
        corners[i] = toCylinder * local;
        const btVector3& corner = corners[i];
        const btScalar inset =
            radius - std::sqrt(corner.x() * corner.x() + corner.z() * corner.z());
        if (inset < margin || corner.y() <= 0 || halfHeight - corner.y() >= inset) {
            return false;
        }
    }
    std::sort(corners.begin(), corners.end(),
              [](const btVector3& a, const btVector3& b) { return a.y() < b.y(); });
    for (int i = 0; i < 4; ++i) {
        const btVector3& corner = corners[i];
        add(SurfaceContact{corner.y() - margin - halfHeight, btVector3(0, 1, 0),
                           btVector3(corner.x(), halfHeight, corner.z())});
    }
    return true;
}

} // namespace

CylinderContactAlgorithm::CylinderContactAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1,
                                                   bool cylinderFirst,
                                                   btCollisionAlgorithmCreateFunc& general)
    : btActivatingCollisionAlgorithm(info, body0, body1), m_manifold(info.m_manifold),
      m_cylinderFirst(cylinderFirst), m_general(general) {
    if (m_manifold == nullptr) {
        m_manifold =
            m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        m_ownManifold = true;
    }
}

CylinderContactAlgorithm::~CylinderContactAlgorithm() {
    if (m_fallback != nullptr) {
        m_fallback->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_fallback);
    }
    if (m_ownManifold) {
        m_dispatcher->releaseManifold(m_manifold);
    }
}

void CylinderContactAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1,
                                                const btDispatcherInfo& info,
                                                btManifoldResult* result) {
    result->setPersistentManifold(m_manifold);
    const btCollisionObjectWrapper& cylinder = m_cylinderFirst ? *body0 : *body1;
    const btCollisionObjectWrapper& convex = m_cylinderFirst ? *body1 : *body0;
    if (!AddExactContacts(convex, cylinder, *result)) {
        Fallback(body0, body1).processCollision(body0, body1, info, result);
    }
    if (m_ownManifold) {
        result->refreshContactPoints();
    }
}

bool CylinderContactAlgorithm::AddExactContacts(const btCollisionObjectWrapper& convex,
                                                const btCollisionObjectWrapper& cylinder,
                                                btManifoldResult& result) {
    const auto& cylinderShape = *static_cast<const btCylinderShape*>(cylinder.getCollisionShape());
    if (cylinderShape.getUpAxis() != kUpAxis) {
        return false;
    }
    const btVector3 halfExtents = cylinderShape.getHalfExtentsWithMargin();
    const btScalar radius = halfExtents.x();
    const btScalar halfHeight = halfExtents.y();
    const btTransform& cylinderPose = cylinder.getWorldTransform();
    const btTransform toCylinder = cylinderPose.inverse() * convex.getWorldTransform();

    auto add = [&](const SurfaceContact& contact) {
        const btVector3 normal = cylinderPose.getBasis() * contact.normal;
        const btVector3 point = cylinderPose * contact.point;
        if (m_cylinderFirst) {
            result.addContactPoint(-normal, point + normal * contact.distance, contact.distance);
        } else {
            result.addContactPoint(normal, point, contact.distance);
        }
    };

    const btCollisionShape& shape = *convex.getCollisionShape();
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        return AddBoxContacts(static_cast<const btBoxShape&>(shape), toCylinder, radius, halfHeight,
                              add);
    }
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const auto& sphere = static_cast<const btSphereShape&>(shape);
        add(SphereContact(toCylinder.getOrigin(), sphere.getRadius(), radius, halfHeight));
        return true;
    }
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const btScalar capRadius = capsule.getRadius();
    btVector3 halfAxis(0, 0, 0);
    halfAxis[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3 a = toCylinder * halfAxis;
    const btVector3 b = toCylinder * -halfAxis;
    const btVector3 along = b - a;

    if (std::abs(along.x()) <= kUprightTolerance && std::abs(along.z()) <= kUprightTolerance) {
        // Upright: the distance along the segment is piecewise linear or monotonic in height, so
        // its least value lies at an end or where the nearest face changes.
        const btScalar low = std::min(a.y(), b.y());
        const btScalar high = std::max(a.y(), b.y());
        const btScalar radial = std::sqrt(a.x() * a.x() + a.z() * a.z());
        if (low > halfHeight && radial <= radius) {
            // Wholly above the top face, within the rim (a skater standing on the ice): the
            // distance grows with height, so the lower end is the contact.
            add(SphereContact(btVector3(a.x(), low, a.z()), capRadius, radius, halfHeight));
            return true;
        }
        const btScalar inset = radius - radial; // > 0 within the rim
        const std::array<btScalar, 7> heights{
            low, high, halfHeight, -halfHeight, 0, halfHeight - inset, inset - halfHeight};
        SurfaceContact best{BT_LARGE_FLOAT, btVector3(0, 1, 0), btVector3(0, 0, 0)};
        for (const btScalar height : heights) {
            const btVector3 center(a.x(), std::clamp(height, low, high), a.z());
            const SurfaceContact contact = SphereContact(center, capRadius, radius, halfHeight);
            if (contact.distance < best.distance) {
                best = contact;
            }
        }
        add(best);
        return true;
    }

    // Lying over the top face: if both ends are within the rim, above the middle and nearer the
    // top than the side, so is every point between, and the distance falls linearly towards the
    // lower end: the two end caps are the contacts.
    auto overTop = [&](const btVector3& end) {
        const btScalar inset = radius - std::sqrt(end.x() * end.x() + end.z() * end.z());
        return inset >= capRadius && end.y() > 0 && halfHeight - end.y() < inset;
    };
    if (overTop(a) && overTop(b)) {
        add(SphereContact(a, capRadius, radius, halfHeight));
        add(SphereContact(b, capRadius, radius, halfHeight));
        return true;
    }
    return false;
}

btCollisionAlgorithm& CylinderContactAlgorithm::Fallback(const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1) {
    if (m_fallback == nullptr) {
        // On the same manifold, so contacts carry over when a pose changes paths.
        btCollisionAlgorithmConstructionInfo info(m_dispatcher, -1);
        info.m_manifold = m_manifold;
        m_fallback = m_general.CreateCollisionAlgorithm(info, body0, body1);
    }
    return *m_fallback;
}

btScalar CylinderContactAlgorithm::calculateTimeOfImpact(btCollisionObject* /*body0*/,
                                                         btCollisionObject* /*body1*/,
                                                         const btDispatcherInfo& /*info*/,
                                                         btManifoldResult* /*result*/) {
    return btScalar(1); // the world's own swept tests handle fast bodies
}

void CylinderContactAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (m_ownManifold) {
        manifolds.push_back(m_manifold);
    }
}

btCollisionAlgorithm* CylinderContactAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CylinderContactAlgorithm));
    return new (memory) CylinderContactAlgorithm(info, body0, body1, m_cylinderFirst, m_general);
}

// Bullet's general algorithm for these pairs stays the fallback of the exact one.
CylinderContacts::CylinderContacts(btCollisionDispatcher& dispatcher,
                                   btCollisionConfiguration& configuration)
    : m_cylinderFirst(true, *configuration.getCollisionAlgorithmCreateFunc(
                                SPHERE_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE)),
      m_cylinderSecond(false, *configuration.getCollisionAlgorithmCreateFunc(
                                  SPHERE_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE)) {
    for (const int convex :
         {SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, convex, &m_cylinderFirst);
        dispatcher.registerCollisionCreateFunc(convex, CYLINDER_SHAPE_PROXYTYPE, &m_cylinderSecond);
    }
}

} // namespace engine
