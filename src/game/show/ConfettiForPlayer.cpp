/*
 * Fires confetti from the objects below this one at a fixed interval. Start gathers and aims the
 * launchers, and the routine begun by StartConfetti then loops over that stored list.
 */
#include "game/show/ConfettiForPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/show/VfxBank.h"

namespace Skater {

void ConfettiForPlayer::Start() {
    m_launcherTrList.clear();
    CollectLaunchers(GetTransform());
    const engine::Vector3 aim = GetTransform().TransformPoint(m_lookat);
    // A parent stands before its children in the list, so the turn that swings them is done before
    // they are aimed.
    for (engine::Transform* launcher : m_launcherTrList) {
        launcher->LookAt(aim);
    }
}

void ConfettiForPlayer::CollectLaunchers(engine::Transform& parent) {
    for (engine::Transform* child : parent.Children()) {
        // Skipping an inactive child also skips everything below it.
        if (!child->GetGameObject().ActiveInHierarchy()) {
            continue;
        }
        m_launcherTrList.push_back(child);
        CollectLaunchers(*child);
    }
}

void ConfettiForPlayer::StartConfetti() {
    StartRoutine(CoConfetti());
}

engine::Routine ConfettiForPlayer::CoConfetti() {
    while (true) {
        if (!m_launcherTrList.empty()) {
            const VfxBank* bank = VfxBank::Instance();
            if (bank == nullptr) {
                engine::Log::Error("ConfettiForPlayer: no VfxBank in the scene, no confetti");
                co_return;
            }
            for (engine::Transform* launcher : m_launcherTrList) {
                // A zero offset and no rotation make the effect take the launcher's own place and
                // aim.
                bank->Create(VfxBank::Type::Confetti, engine::Vector3(0.0f),
                             engine::IdentityRotation(), launcher, CONFETTI_LIFE_TIME);
            }
        }
        co_await engine::WaitForSeconds{m_timeSpan};
    }
}

} // namespace Skater
