#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Skater {

class CharaSkater;

// On each bone that became a body of a knocked-down skater's rag doll: the part is a body of
// its own, so the triggers it enters are heard here, not on the skater's root, and handed on.
class RagdollPart : public engine::Component {
public:
    explicit RagdollPart(CharaSkater& skater);

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<CharaSkater> m_skater;
};

} // namespace Skater
