#pragma once

#include <memory>

namespace engine {

class CharacterJoint;
class JointConstraint;
class Rigidbody;

// The cone-twist constraint for a character joint between `own` (the joint's body) and
// `connected` (null: the world), with the bodies' present poses as the rest pose.
std::unique_ptr<JointConstraint> MakeConeTwist(const CharacterJoint& joint, Rigidbody& own,
                                               Rigidbody* connected);

} // namespace engine
