#include "game/match/PromptWording.h"

#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "game/match/TableText.h"
#include "util/LocalizeTextManager.h"

namespace Skater {
namespace {

bool TableReady() {
    const BaseSystem::LocalizeTextManager* table = BaseSystem::LocalizeTextManager::Instance();
    return table != nullptr && table->IsReady();
}

} // namespace

std::string PromptWording::Text(std::string_view touchKey, std::string_view touchFallback,
                                std::string_view desktopKey,
                                std::string_view desktopFallback) const {
    return m_desktop ? TableText(desktopKey, desktopFallback) : TableText(touchKey, touchFallback);
}

void PromptWording::Start() {
    m_desktop = engine::Platform::Instance().Kind() == engine::PlatformKind::Desktop;
}

void PromptWording::Update() {
    const engine::InputState& input = engine::Platform::Instance().GetInput();
    bool touched = false;
    for (const engine::Touch& touch : input.Touches()) {
        touched = touched || touch.phase == engine::TouchPhase::Began;
    }
    bool desktop = input.ControlKeyDown();
    for (int button = 0; button < engine::InputState::kMouseButtons; ++button) {
        desktop = desktop || input.MouseDown(button);
    }
    for (int pad = 0; pad < engine::InputState::kMaxPads; ++pad) {
        desktop = desktop || input.PadMoved(pad);
    }
    if (touched) {
        m_desktop = false;
    } else if (desktop) {
        m_desktop = true;
    }
}

// Late, after the routines: a label's own SetLocalize writes the table's touch words when the
// table is ready, and these words go over them in the same frame.
void PromptWording::LateUpdate() {
    ShowLabels();
}

void PromptWording::ShowLabels() {
    // Written at once in the built-in English, again when the table is ready and whenever
    // the wording changes.
    const bool ready = TableReady();
    if (m_shown && m_shownDesktop == m_desktop && m_shownReady == ready) {
        return;
    }
    m_shown = true;
    m_shownReady = ready;
    m_shownDesktop = m_desktop;
    for (const Label& label : m_labels) {
        if (label.text != nullptr) {
            label.text->SetText(
                Text(label.touchKey, label.touchFallback, label.desktopKey, label.desktopFallback));
        }
    }
}

} // namespace Skater
