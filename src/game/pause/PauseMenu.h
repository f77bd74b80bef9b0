#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/pause/PauseMenuView.h"
#include "util/SystemLanguage.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace engine {
class InputState;
}

namespace Skater {

// The pause menu of the match: Esc, P, a pad's Start, the pause button or the window losing
// the focus open it, and while it is open the game stands still (Engine::SetPaused). It offers
// Resume, the sound and music volumes (saved as SNDSFX and SNDBGM and heard at once), the language
// (English or Japanese, saved as LANG and applied to every text), a page listing the controls,
// and Quit. Keys (arrows or WASD, enter or space, Esc), pads (D-pad or stick, A, B, Start),
// the mouse and touches all work it; a key or button chooses as it is let go.
//
// It decides at the very start of each frame, from that frame's input, before anything of the
// game runs: the frame that opens it and the frame that closes it are both paused, so the key
// or button that did it never reaches the game. A menu opened on focus loss stays open when the
// focus returns.
class PauseMenu : public engine::Component {
public:
    enum class Item { Resume, Sound, Music, Language, Controls, Quit };
    static constexpr int kItemCount = 6;
    static constexpr std::string_view LANGUAGE_KEY = "LANG"; // "English" or "Japanese"
    static constexpr float kVolumeStep = 0.1f;
    static constexpr int kCanvasSortOrder = 200; // over the system canvas and its fade
    static constexpr float kPopSeconds = 0.12f;
    static constexpr double kPreviewSeconds = 0.15;

    // Makes the menu's object "PauseMenu", kept across scene loads, once; and, unless the
    // command line chose a language, makes the saved language the device's. Returns the menu.
    static PauseMenu* Create();
    static PauseMenu* Instance() { return ms_instance; }

    bool IsOpen() const { return m_open; }
    bool ShowsControls() const { return m_showsControls; }
    Item Focused() const { return m_focused; }
    float EffectsVolume() const { return m_effectsVolume; }
    float MusicVolume() const { return m_musicVolume; }
    BaseSystem::SystemLanguage Language() const { return m_language; }
    const PauseMenuView& View() const { return m_view; }

    // What the menu's keys and buttons do.
    void Resume();
    void Focus(Item item);
    void Activate(Item item);
    // Left (-1) or right (+1) on an item: a volume step, the other language.
    void Step(Item item, int direction);
    void SetVolume(Item item, float volume);
    void ShowControls(bool show);
    // Scenes that can be paused (the match) make the menu available as they are built: its
    // pause button shows and its keys and focus loss open it. Every scene load takes it away,
    // so the logo plays on and the boot menu (drawn over everything) is never paused unseen.
    // `covers` hide the button while any of them is active: the match's start view, whose
    // title sits where the button does, and the result banner (the match is over).
    void SetAvailable(bool available, std::initializer_list<engine::GameObject*> covers = {});

    void Awake() override;
    void OnDestroy() override;

private:
    // Runs the menu first thing in every frame, paused or not.
    class Gate final : public engine::EngineSystem {
    public:
        explicit Gate(PauseMenu& menu) : m_menu(menu) {}
        void BeforeFrame() override { m_menu.BeforeFrame(); }
        void SceneUnloaded(engine::Scene& /*scene*/) override { m_menu.SetAvailable(false); }

    private:
        PauseMenu& m_menu;
    };

    void BeforeFrame();
    void Open();
    void ReadMenuInput(const engine::InputState& input);
    bool PressesPauseButton(const engine::InputState& input) const;
    // Enter, space or a pad's A let go after being pressed in the menu.
    bool Chosen(const engine::InputState& input);
    void SetLanguage(BaseSystem::SystemLanguage language);
    void SaveSound() const;
    void Refresh();
    void ShowButton();
    // -1, 0 or +1 from the D-pads and left sticks: a stick counts once each time it passes
    // half way.
    int PadSteps(const engine::InputState& input, bool vertical);

    static PauseMenu* ms_instance;

    std::unique_ptr<Gate> m_gate;
    PauseMenuView m_view;
    bool m_open = false;
    bool m_openRequested = false;
    bool m_resumeRequested = false;
    bool m_showsControls = false;
    bool m_available = false; // in this scene
    std::array<engine::Ref<engine::GameObject>, 2> m_buttonCovers;
    Item m_focused = Item::Resume;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 0.6f;
    BaseSystem::SystemLanguage m_language = BaseSystem::SystemLanguage::English;
    float m_openSeconds = 0.0f;       // real time since it opened
    double m_lastPreview = -1.0e9;    // when the sound slider last played its sample
    std::array<bool, 3> m_choosing{}; // enter, space, A pressed in the menu and still down
    int m_stickX = 0;                 // the sticks' last half-way side, -1, 0 or +1
    int m_stickY = 0;
    int m_shownRevision = -1; // of the text table the labels show
};

} // namespace Skater
