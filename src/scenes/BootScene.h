#pragma once

#include "engine/render/ImmediateGui.h"

#include <optional>
#include <string>
#include <vector>

namespace Boot {

// A developer's boot menu: one big button per listed scene, drawn with the immediate-mode
// GUI; the first press loads its scene and later presses are ignored.
class BootScene : public engine::ImmediateGui {
public:
    struct SceneMenu {
        SceneMenu(std::string title, std::string scene)
            : titleName(std::move(title)), sceneName(std::move(scene)) {}
        std::string titleName;
        std::string sceneName;
    };
    struct ButtonRect {
        float x, y, width, height; // screen pixels, origin top-left
    };
    // The buttons' look, sized for the screen when first drawn.
    struct ButtonStyle {
        int fontSize = 0;      // Resize(32): 40 pixels on a screen 1280 high
        float gap = 0.0f;      // between neighbouring buttons
        float border = 0.0f;   // the outline's width
        float rounding = 0.0f; // the corners' radius
    };

    explicit BootScene(std::vector<SceneMenu> menuTable = {}) : m_menuTable(std::move(menuTable)) {}

    // A size given for a screen 1024 pixels high, scaled to the screen's height.
    static int Resize(int baseSize);
    // The buttons fill the middle 14/16 of a W x H screen, equally tall, top to bottom.
    static std::vector<ButtonRect> ButtonRects(int width, int height, size_t count);
    static ButtonStyle MakeStyle();
    // The drawn part of a button's rectangle: inset by half the gap all round, so that
    // neighbours stand a gap apart (never less than a pixel high or wide).
    static ButtonRect Face(const ButtonRect& rect, float gap);

    // What a click on entry `index` does: loads its scene unless a scene was chosen already.
    void Press(size_t index);
    bool HasChangedScene() const { return m_changedScene; }
    const std::vector<SceneMenu>& MenuTable() const { return m_menuTable; }

    void OnGUI() override;

private:
    std::vector<SceneMenu> m_menuTable;
    bool m_changedScene = false;
    std::optional<ButtonStyle> m_guiStyle; // made on first use
};

} // namespace Boot
