/*
 * Start launches a coroutine that waits a frame at a time for the text manager, then looks the
 * label up and writes its text once.
 */
#include "util/SetLocalize.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "util/LocalizeTextManager.h"

namespace BaseSystem {

void SetLocalize::Start() {
    StartRoutine(Co_SetLocalize());
}

engine::Routine SetLocalize::Co_SetLocalize() {
    // Instance is tested first, so IsReady is not called on null while no manager exists.
    while (LocalizeTextManager::Instance() == nullptr ||
           !LocalizeTextManager::Instance()->IsReady()) {
        co_await engine::NextFrame();
    }
    auto* label = GetComponent<engine::Text>();
    if (label == nullptr) {
        engine::Log::Error("SetLocalize on " + GetGameObject().Name() + ": no text label");
        co_return;
    }
    const std::string* text = LocalizeTextManager::Instance()->Get(m_textId);
    label->SetText(text != nullptr && !text->empty() ? *text : ERROR_TEXT);
}

} // namespace BaseSystem
