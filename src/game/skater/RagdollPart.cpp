/*
 * Forwards a bone's trigger entries to its skater, and drops them once that skater is gone.
 */
#include "game/skater/RagdollPart.h"

#include "game/skater/CharaSkater.h"

namespace Skater {

RagdollPart::RagdollPart(CharaSkater& skater) : m_skater(&skater) {}

void RagdollPart::OnTriggerEnter(engine::Collider& other) {
    if (CharaSkater* skater = m_skater.Get()) {
        skater->OnRagdollPartTrigger(other);
    }
}

} // namespace Skater
