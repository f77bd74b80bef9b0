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
    while (LocalizeTextManager::Instance() == nullptr ||
           !LocalizeTextManager::Instance()->IsReady()) {
        co_await engine::NextFrame();
    }
    auto* label = GetComponent<engine::Text>();
    if (label == nullptr) {
        engine::Log::Error("SetLocalize on " + GetGameObject().Name() + ": no text label");
        co_return;
    }
    Show(*label);
}

void SetLocalize::Update() {
    const LocalizeTextManager* manager = LocalizeTextManager::Instance();
    if (m_shownRevision < 0 || manager == nullptr || manager->Revision() == m_shownRevision) {
        return;
    }
    auto* label = GetComponent<engine::Text>();
    if (label == nullptr || label->GetText() != m_shown) {
        m_shownRevision = -1; // another writer owns the label now
        return;
    }
    Show(*label);
}

void SetLocalize::Show(engine::Text& label) {
    m_shown = LocalizedText(m_textId);
    label.SetText(m_shown);
    m_shownRevision = LocalizeTextManager::Instance()->Revision();
}

std::string LocalizedText(std::string_view textId) {
    const LocalizeTextManager* manager = LocalizeTextManager::Instance();
    const std::string* text = manager != nullptr ? manager->Get(textId) : nullptr;
    return text != nullptr && !text->empty() ? *text : SetLocalize::ERROR_TEXT;
}

} // namespace BaseSystem
