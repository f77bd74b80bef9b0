#pragma once

#include "engine/core/Template.h"

namespace Skater {

// The rag-doll template: the skater's skeleton (same names, same rest pose) whose bones carry
// the rag doll's rigid bodies, colliders and character joints, for the RagdollMaker to copy.
engine::Template MakeRagdollTemplate();

} // namespace Skater
