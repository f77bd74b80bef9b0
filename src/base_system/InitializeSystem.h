#pragma once

namespace BaseSystem {

// The framework's start-up hook: the app registers it with Engine::AddStartupHook, so it
// runs once, before the first scene loads.
class InitializeSystem {
public:
    static void RuntimeInitializeApplication();
};

} // namespace BaseSystem
