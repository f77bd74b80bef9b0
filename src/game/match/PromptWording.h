#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
} // namespace engine

namespace Skater {

// Which words the match's prompts use: a touch screen's ("Touch to play again", the drag
// hint) or a desktop's ("Click or press a key", arrows/WASD and space), chosen by the kind of
// the last input (a touch; or a key, a mouse button or a pad), starting from the platform's
// kind. It keeps the labels it is given (the hint, the start view's prompt) in those words.
class PromptWording : public engine::Component {
public:
    // A label and its two texts: table keys and the English written in when the table lacks
    // them.
    struct Label {
        engine::Text* text = nullptr; // a part of the match's HUD, built with it
        std::string_view touchKey;
        std::string_view touchFallback;
        std::string_view desktopKey;
        std::string_view desktopFallback;
    };

    bool IsDesktop() const { return m_desktop; }
    // The table's text under `touchKey` or `desktopKey`, by the last input; the fallback
    // while the table is not ready or lacks the key.
    std::string Text(std::string_view touchKey, std::string_view touchFallback,
                     std::string_view desktopKey, std::string_view desktopFallback) const;
    void AddLabel(const Label& label) { m_labels.push_back(label); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ShowLabels();

    std::vector<Label> m_labels;
    bool m_desktop = false;
    bool m_shownDesktop = false;
    bool m_shown = false;
    bool m_shownReady = false;
};

} // namespace Skater
