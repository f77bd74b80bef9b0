#pragma once

#include "engine/core/Template.h"

namespace Skater {

// The skater template: root with the skater, its body and collider, a skeleton of named bones
// with a low-poly body following them, two blades, and the animator.
engine::Template MakeSkaterTemplate();

} // namespace Skater
