/*
 * Copies physics settings from a template part to a part that the caller has already added to a
 * skater's bone. RagdollMaker runs the collider overloads first, then the bodies, then the joints,
 * since a joint needs the new bodies to connect to. The functions only read from one part and
 * write to the other; they keep no state and add no components.
 */
#include "game/skater/RagdollCopy.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Skater {
namespace {

// Shared by the three collider overloads, so friction and bounciness do follow the template
// whatever the shape.
void CopySurface(const engine::Collider& from, engine::Collider& to) {
    to.SetFriction(from.Friction());
    to.SetBounciness(from.Bounciness());
}

} // namespace

// Size and centre are taken over as plain numbers, with no conversion between the two bones.
void CopyColliderSettings(const engine::BoxCollider& from, engine::BoxCollider& to) {
    to.SetSize(from.Size());
    to.SetCenter(from.Center());
    to.SetTrigger(from.IsTrigger());
    CopySurface(from, to);
}

void CopyColliderSettings(const engine::SphereCollider& from, engine::SphereCollider& to) {
    to.SetRadius(from.Radius());
    to.SetCenter(from.Center());
    to.SetTrigger(from.IsTrigger());
    CopySurface(from, to);
}

void CopyColliderSettings(const engine::CapsuleCollider& from, engine::CapsuleCollider& to) {
    to.SetRadius(from.Radius());
    to.SetCenter(from.Center());
    to.SetHeight(from.Height());
    to.SetTrigger(from.IsTrigger());
    CopySurface(from, to);
}

// The kinematic flag comes from the template too, and BlowRagdoll leaves out the parts that have
// it set. The collision group is not copied: RagdollMaker gives it per doll after this call.
void CopyBodySettings(const engine::Rigidbody& from, engine::Rigidbody& to) {
    to.SetMass(from.Mass());
    to.SetDrag(from.Drag());
    to.SetAngularDrag(from.AngularDrag());
    to.SetUseGravity(from.UseGravity());
    to.SetKinematic(from.IsKinematic());
    to.SetConstraints(from.Constraints());
    to.SetSleepThresholds(from.LinearSleepThreshold(), from.AngularSleepThreshold());
    to.SetSleepDelay(from.SleepDelay());
}

// Leaves the connected body alone, as the template's joint points at a template part; RagdollMaker
// sets the skater's own body just before calling this.
void CopyJointSettings(const engine::CharacterJoint& from, engine::CharacterJoint& to) {
    to.SetAnchor(from.Anchor());
    to.SetAxis(from.Axis());
    to.SetConnectedAnchor(from.ConnectedAnchor());
    to.SetSwingAxis(from.SwingAxis());
    to.SetTwistLimitSpring(from.TwistLimitSpring());
    to.SetLowTwistLimit(from.LowTwistLimit());
    to.SetHighTwistLimit(from.HighTwistLimit());
    to.SetSwingLimitSpring(from.SwingLimitSpring());
    to.SetSwing1Limit(from.Swing1Limit());
    to.SetSwing2Limit(from.Swing2Limit());
    to.SetEnableProjection(from.EnableProjection());
    to.SetProjectionDistance(from.ProjectionDistance());
    to.SetProjectionAngle(from.ProjectionAngle());
    to.SetBreakForce(from.BreakForce());
    to.SetBreakTorque(from.BreakTorque());
    to.SetEnableCollision(from.EnableCollision());
    // Preprocessing would come here: the engine's joints have no such setting (they always
    // solve as with it switched off).
    to.SetMassScale(from.MassScale());
    to.SetConnectedMassScale(from.ConnectedMassScale());
}

} // namespace Skater
