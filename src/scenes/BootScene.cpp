#include "scenes/BootScene.h"

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"

#include <imgui.h>

namespace Boot {

int BootScene::Resize(int baseSize) {
    return static_cast<int>(static_cast<float>(engine::Screen::Height()) * 0.0009765625f *
                            static_cast<float>(baseSize));
}

std::vector<BootScene::ButtonRect> BootScene::ButtonRects(int width, int height, size_t count) {
    std::vector<ButtonRect> rects;
    if (count == 0) {
        return rects;
    }
    ButtonRect rect{static_cast<float>(width / 16), static_cast<float>(height / 16),
                    static_cast<float>(width * 14 / 16),
                    static_cast<float>(height * 14 / 16) / static_cast<float>(count)};
    for (size_t i = 0; i < count; ++i) {
        rects.push_back(rect);
        rect.y += rect.height;
    }
    return rects;
}

void BootScene::Press(size_t index) {
    if (m_changedScene || index >= m_menuTable.size()) {
        return;
    }
    m_changedScene = true;
    engine::Engine::Instance().LoadSceneAsync(m_menuTable[index].sceneName);
}

void BootScene::OnGUI() {
    if (!m_guiStyle) {
        m_guiStyle = Resize(32);
    }
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    ImGui::SetNextWindowPos({0.0f, 0.0f});
    ImGui::SetNextWindowSize({static_cast<float>(width), static_cast<float>(height)});
    ImGui::Begin("Boot", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::SetWindowFontScale(static_cast<float>(*m_guiStyle) / ImGui::GetFont()->FontSize);
    const std::vector<ButtonRect> rects = ButtonRects(width, height, m_menuTable.size());
    for (size_t i = 0; i < rects.size(); ++i) {
        ImGui::SetCursorPos({rects[i].x, rects[i].y});
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(m_menuTable[i].titleName.c_str(), {rects[i].width, rects[i].height})) {
            Press(i);
        }
        ImGui::PopID();
    }
    ImGui::End();
}

} // namespace Boot
