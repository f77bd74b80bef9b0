#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
} // namespace engine

namespace Skater {

// Which words the match's prompts use: a touch screen's ("Touch to play again", the drag
// hint) or a desktop's ("Click or press a key", arrows/WASD and space), chosen by the kind of
// the last input (a touch; or a key, a mouse button or a pad), starting from the platform's
// kind. It keeps the tutorial hint's label in the chosen words.
class PromptWording : public engine::Component {
public:
    bool IsDesktop() const { return m_desktop; }
    // The table's text under `touchKey` or `desktopKey`, by the last input; the fallback
    // while the table is not ready or lacks the key.
    std::string Text(std::string_view touchKey, std::string_view touchFallback,
                     std::string_view desktopKey, std::string_view desktopFallback) const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The hint's label, a part of the match's HUD built with it.
    engine::Text* m_hintText = nullptr;

private:
    void ShowHint();

    bool m_desktop = false;
    bool m_hintShownDesktop = false;
    bool m_hintShown = false;
    bool m_hintShownReady = false;
};

} // namespace Skater
