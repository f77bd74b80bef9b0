#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `Size` centred at `Center`, in the object's local space.
class BoxCollider : public Collider {
public:
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    const Vector3& Size() const { return m_size; }
    void SetSize(const Vector3& size);

    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    float SmallestHalfExtent(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return m_center; }

private:
    Vector3 m_center{0.0f};
    Vector3 m_size{1.0f};
};

} // namespace engine
