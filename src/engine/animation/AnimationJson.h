#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Builds clips and controllers from their JSON text (assets/Animation/FORMAT.md). On a fault
// they return null and set `error` to "file: field: reason", `file` being the name given.
std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, const std::string& file,
                                                  std::string& error);

// Loads the clip a state names by asset path; null with `error` set when it cannot.
using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& path,
                                                                      std::string& error)>;

std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            const std::string& file,
                                                            const ClipLoader& loadClip,
                                                            std::string& error);

} // namespace engine
