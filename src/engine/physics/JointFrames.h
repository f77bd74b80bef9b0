#pragma once

#include <memory>

class btConeTwistConstraint;

namespace engine {

class CharacterJoint;
class Rigidbody;

// Bullet's cone-twist constraint for a character joint between `own` (the joint's body) and
// `connected` (null: the world), with the bodies' present poses as the rest pose.
std::unique_ptr<btConeTwistConstraint> MakeConeTwist(const CharacterJoint& joint, Rigidbody& own,
                                                     Rigidbody* connected);

} // namespace engine
