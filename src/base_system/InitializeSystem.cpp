/*
 * Hands start-up over to SystemManager::Create, the one call made here.
 */
#include "base_system/InitializeSystem.h"

#include "base_system/SystemManager.h"

namespace BaseSystem {

void InitializeSystem::RuntimeInitializeApplication() {
    SystemManager::Create();
}

} // namespace BaseSystem
