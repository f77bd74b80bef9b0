#pragma once

namespace engine {
class BoxCollider;
class CapsuleCollider;
class CharacterJoint;
class Rigidbody;
class SphereCollider;
} // namespace engine

namespace Skater {

// What a rag-doll part hands on to its copy on a skater's bone. Everything else (friction,
// continuous collision, the capsule's axis, the connected body) keeps the new part's own value
// or is set by the caller.
void CopyColliderSettings(const engine::BoxCollider& from, engine::BoxCollider& to);
void CopyColliderSettings(const engine::SphereCollider& from, engine::SphereCollider& to);
void CopyColliderSettings(const engine::CapsuleCollider& from, engine::CapsuleCollider& to);
void CopyBodySettings(const engine::Rigidbody& from, engine::Rigidbody& to);
// Anchor, axes, limits and springs, projection, breaking, collision and mass scales, in that
// order.
void CopyJointSettings(const engine::CharacterJoint& from, engine::CharacterJoint& to);

} // namespace Skater
