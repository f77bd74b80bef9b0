#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

#include <memory>
#include <string>

namespace engine {

// Clips and controllers from JSON files under the asset folder (Resources::LoadText; the
// ".json" suffix may be left out), validated on load and cached by path, so every animator
// that names the same file shares one copy. A failed load is not cached: it is tried again.
class AnimationLibrary {
public:
    // Null on failure, with `error` = "file: field: reason".
    static std::shared_ptr<const AnimationClip> LoadClip(const std::string& assetPath,
                                                         std::string& error);
    // The clips the states name are loaded (and cached) as well.
    static std::shared_ptr<const AnimatorController> LoadController(const std::string& assetPath,
                                                                    std::string& error);
    // Forgets every cached asset (tests, or reloading edited files).
    static void ClearCache();
};

} // namespace engine
