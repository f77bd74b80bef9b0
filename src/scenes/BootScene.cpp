/*
 * Draws a full-screen column of buttons with Dear ImGui and starts loading the scene behind the
 * one pressed. On every OnGUI call ButtonRects splits the current screen into rows, Face trims
 * each row to its visible part, and a click goes to Press. The style is worked out once and kept,
 * so a later change of screen size moves the buttons but leaves font, gap and outline as they
 * were.
 */
#include "scenes/BootScene.h"

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <imgui.h>

namespace Boot {

int BootScene::Resize(int baseSize) {
    // The factor is 1/1024 and the cast drops the fraction: on a screen 720 high, Resize(32) is
    // 22.5, cut to 22.
    return static_cast<int>(static_cast<float>(engine::Screen::Height()) * 0.0009765625f *
                            static_cast<float>(baseSize));
}

std::vector<BootScene::ButtonRect> BootScene::ButtonRects(int width, int height, size_t count) {
    std::vector<ButtonRect> rects;
    if (count == 0) {
        return rects;
    }
    // The margins use whole-number division, but the row height is a float so that rows share the
    // space without a remainder. A 720 x 1280 screen with 4 entries gives x 45, y 80, width 630
    // and rows 280 high, starting at 80, 360, 640 and 920.
    ButtonRect rect{static_cast<float>(width / 16), static_cast<float>(height / 16),
                    static_cast<float>(width * 14 / 16),
                    static_cast<float>(height * 14 / 16) / static_cast<float>(count)};
    for (size_t i = 0; i < count; ++i) {
        rects.push_back(rect);
        rect.y += rect.height;
    }
    return rects;
}

BootScene::ButtonStyle BootScene::MakeStyle() {
    ButtonStyle style;
    style.fontSize = Resize(32);
    style.gap = static_cast<float>(Resize(24));
    // Below a height of 512 Resize(4) falls under 2, so the floor keeps the outline visible.
    style.border = static_cast<float>(std::max(2, Resize(4)));
    style.rounding = static_cast<float>(Resize(20));
    return style;
}

BootScene::ButtonRect BootScene::Face(const ButtonRect& rect, float gap) {
    // The inset stops where one pixel would be left: a row 20 high with a gap of 30 is inset by
    // 9.5, not 15, and stays 1 high. For a row under a pixel the inset turns negative, and the
    // clamp to 0 below keeps the origin in place.
    const float insetX = std::min(gap * 0.5f, (rect.width - 1.0f) * 0.5f);
    const float insetY = std::min(gap * 0.5f, (rect.height - 1.0f) * 0.5f);
    return {rect.x + std::max(insetX, 0.0f), rect.y + std::max(insetY, 0.0f),
            std::max(rect.width - 2.0f * insetX, 1.0f),
            std::max(rect.height - 2.0f * insetY, 1.0f)};
}

void BootScene::Press(size_t index) {
    // An index outside the table returns before the flag is set, so a valid press can still
    // follow.
    if (m_changedScene || index >= m_menuTable.size()) {
        return;
    }
    m_changedScene = true;
    engine::Engine::Instance().LoadSceneAsync(m_menuTable[index].sceneName);
}

void BootScene::OnGUI() {
    if (!m_guiStyle) {
        m_guiStyle = MakeStyle();
    }
    const ButtonStyle& style = *m_guiStyle;
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    // The rink's colours: deep blue behind, bright blue buttons with an icy outline.
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.05f, 0.11f, 0.27f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.09f, 0.46f, 1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.25f, 0.58f, 1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.05f, 0.33f, 0.80f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.66f, 0.87f, 1.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, style.border);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, style.rounding);
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize({static_cast<float>(width), static_cast<float>(height)});
    ImGui::Begin("Boot", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImFont* font = engine::ImmediateGui::GameFont();
    if (font != nullptr) {
        ImGui::PushFont(font);
    }
    // The scale is wanted pixels over the font's own size, so it has to be taken after PushFont,
    // when GetFont returns the font the buttons will use.
    ImGui::SetWindowFontScale(static_cast<float>(style.fontSize) / ImGui::GetFont()->FontSize);
    const std::vector<ButtonRect> rects = ButtonRects(width, height, m_menuTable.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        const ButtonRect face = Face(rects[i], style.gap);
        ImGui::SetCursorPos({face.x, face.y});
        // ImGui derives a button's identity from its label, so the index is pushed to keep two
        // entries with the same title apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(m_menuTable[i].titleName.c_str(), {face.width, face.height})) {
            Press(i);
        }
        ImGui::PopID();
    }
    if (font != nullptr) {
        ImGui::PopFont();
    }
    ImGui::End();
    // These counts must match the pushes above, five style variables and six colours; adding a
    // push means raising its count here.
    ImGui::PopStyleVar(5);
    ImGui::PopStyleColor(6);
}

} // namespace Boot
