/*
 * Runs the pause menu: one object, kept across scene loads, that pauses the engine, reads keys,
 * pads and pointer, and edits volumes and language. BeforeFrame does the work of a frame: closed,
 * it watches for a reason to open; open, it passes the input to ReadMenuInput, which leads to
 * Focus, Step, Activate or Resume. These change the members, and Refresh then writes the whole
 * state into the view. Opening and resuming both go through request flags, as neither may take
 * effect at just any moment. Changed settings go to the save store at once, while its Save runs on
 * resume or quit.
 */
#include "game/pause/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/sound/MatchSounds.h"
#include "persistence/LocalSaveData.h"
#include "persistence/SoundSettings.h"
#include "util/LocalizeTextManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Skater {

namespace {

using BaseSystem::LocalizeTextManager;
using BaseSystem::SystemLanguage;
using engine::ControlKey;
using engine::PadButton;

// The two languages that have a table; any other reads as English.
SystemLanguage TableLanguage(SystemLanguage language) {
    return language == SystemLanguage::Japanese ? SystemLanguage::Japanese
                                                : SystemLanguage::English;
}

// The text table's text, or the English one until a table is loaded.
std::string MenuText(std::string_view key, const char* english) {
    const LocalizeTextManager* manager = LocalizeTextManager::Instance();
    const std::string* text =
        manager != nullptr && manager->IsReady() ? manager->Get(key) : nullptr;
    return text != nullptr && !text->empty() ? *text : english;
}

bool AnyPadDown(const engine::InputState& input, PadButton button) {
    for (int pad = 0; pad < engine::InputState::kMaxPads; ++pad) {
        if (input.PadButtonDown(pad, button)) {
            return true;
        }
    }
    return false;
}

// Rounds to the nearest percent; a plain cast would show one less whenever the product falls just
// short of a whole number.
int Percent(float volume) {
    return static_cast<int>(std::lround(volume * 100.0f));
}

} // namespace

// Set by Create and cleared by OnDestroy, so it is null while no menu exists.
PauseMenu* PauseMenu::ms_instance = nullptr;

// Returns the existing menu on a repeated call. The saved language has to be set before the
// component is added, because Awake reads DeviceLanguage for m_language.
PauseMenu* PauseMenu::Create() {
    if (ms_instance != nullptr) {
        return ms_instance;
    }
    // The language picked in the menu, unless this run's command line names one.
    const Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Instance();
    if (!BaseSystem::DeviceLanguage::HasOverride() && store != nullptr) {
        if (const auto saved = BaseSystem::ParseLanguage(store->GetString(LANGUAGE_KEY, ""))) {
            BaseSystem::DeviceLanguage::SetOverride(TableLanguage(*saved));
        }
    }
    engine::GameObject* object = engine::GameObject::Create("PauseMenu");
    // Without this a scene change would take the menu and its state away.
    engine::DontDestroyOnLoad(object);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kCanvasSortOrder;
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720.0f, 1280.0f};
    scaler->matchWidthOrHeight = 0.5f;
    object->AddComponent<engine::RectTransform>()->StretchToParent();
    object->AddComponent<engine::GraphicRaycaster>();
    // Added last, so the canvas, its scaler and the stretched rect are already on the object that
    // Awake builds the view under.
    ms_instance = object->AddComponent<PauseMenu>();
    return ms_instance;
}

// Loads volumes and language before building the view, since the closing Refresh writes them into
// it. Without a save store the volumes keep their initial values.
void PauseMenu::Awake() {
    m_gate = std::make_unique<Gate>(*this);
    engine::Engine::Instance().AddSystem(*m_gate);
    if (const Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Instance()) {
        const auto sound = Brimwick::SoundSettings::Load(*store);
        m_effectsVolume = sound.effectsVolume;
        m_musicVolume = sound.musicVolume;
    }
    m_language = TableLanguage(BaseSystem::DeviceLanguage::Get());
    m_view = BuildPauseMenuView(GetGameObject(), *this);
    Refresh();
}

// The gate holds a reference to this menu, so the engine has to let go of it before the menu's
// memory does.
void PauseMenu::OnDestroy() {
    if (m_gate) {
        engine::Engine::Instance().RemoveSystem(*m_gate);
    }
    // Only the registered menu clears the pointer; destroying another one leaves it alone.
    if (ms_instance == this) {
        ms_instance = nullptr;
    }
}

void PauseMenu::BeforeFrame() {
    engine::Engine& engine = engine::Engine::Instance();
    const engine::InputState& input = engine::Platform::Instance().GetInput();
    // A new revision means that the table's texts changed, for instance when loading ended after
    // the menu was built, so the labels are written again.
    if (const LocalizeTextManager* manager = LocalizeTextManager::Instance();
        manager != nullptr && manager->Revision() != m_shownRevision) {
        Refresh();
    }
    if (m_open) {
        // The card pops in over a tenth of a second of real time; the fit follows a resized
        // window.
        m_openSeconds += engine::Time::UnscaledDeltaTime();
        const float t = std::min(m_openSeconds / kPopSeconds, 1.0f);
        // Eases out from 0.92 to 1: halfway through, at t = 0.5, the scale is 0.92 + 0.08 * 0.75 =
        // 0.98. Unscaled time is used because the game is paused here.
        FitPauseMenuCard(m_view, 0.92f + 0.08f * (1.0f - (1.0f - t) * (1.0f - t)));
        ReadMenuInput(input);
        // Leaves even when ReadMenuInput has just closed the menu, so the request to resume is met
        // in the next call and the closing key press cannot open the menu again below.
        return;
    }
    // Comes before the check of m_available: a menu closed just before it became unavailable must
    // still release the pause.
    if (std::exchange(m_resumeRequested, false)) {
        engine.SetPaused(false);
    }
    if (!m_available) {
        return;
    }
    // Checked in each closed frame, because a cover can appear or vanish without a call to
    // SetAvailable.
    ShowButton();
    if (input.KeyDown(ControlKey::Escape) || input.KeyDown(ControlKey::P) ||
        AnyPadDown(input, PadButton::Start) || input.FocusLost() || PressesPauseButton(input)) {
        // The request stays set until the frame can be drawn, so a press during a scene's setup is
        // kept and opens the menu later.
        m_openRequested = true;
    }
    // A scene loaded at the end of the last frame first sets itself up (its first runs cover
    // it with its fade), so that the menu opens over a picture of it.
    if (m_openRequested && engine.FrameIsDrawable() && !engine.QuitRequested()) {
        Open();
    }
}

// A touch device counts only touches that begin on the button, not a finger sliding onto it; other
// platforms use the left mouse button. A hidden button takes no press.
bool PauseMenu::PressesPauseButton(const engine::InputState& input) const {
    // Seen before the frame's game code, which would otherwise take the press as a touch of
    // the match (the first touch that starts it).
    const auto* rect = m_view.pauseButton != nullptr
                           ? m_view.pauseButton->GetComponent<engine::RectTransform>()
                           : nullptr;
    if (rect == nullptr || !m_view.pauseButton->ActiveInHierarchy()) {
        return false;
    }
    const engine::Rect area = rect->ScreenRect();
    if (engine::Platform::Instance().Kind() == engine::PlatformKind::TouchDevice) {
        for (const engine::Touch& touch : input.Touches()) {
            if (touch.phase == engine::TouchPhase::Began && area.Contains(touch.position)) {
                return true;
            }
        }
        return false;
    }
    return input.MouseDown(0) && area.Contains(input.MousePosition());
}

void PauseMenu::Open() {
    m_openRequested = false;
    m_open = true;
    m_showsControls = false;
    m_focused = Item::Resume;
    m_openSeconds = 0.0f;
    // Forgets presses left from the last time the menu was open, so that a release seen now cannot
    // complete one of them and choose an item.
    m_choosing.fill(false);
    engine::Engine::Instance().SetPaused(true);
    Refresh();
}

// Does nothing when the menu is already closed, so a second call in the same frame saves nothing
// twice. The pause itself ends in the next BeforeFrame, through m_resumeRequested.
void PauseMenu::Resume() {
    if (!m_open) {
        return;
    }
    // This frame stays paused; the game goes on from the next one.
    m_open = false;
    m_resumeRequested = true;
    if (Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Instance()) {
        store->Save();
    }
    Refresh();
}

void PauseMenu::ReadMenuInput(const engine::InputState& input) {
    if (input.KeyDown(ControlKey::Escape) || input.KeyDown(ControlKey::P) ||
        AnyPadDown(input, PadButton::Start)) {
        Resume();
        return;
    }
    // Read before the branch on the page, since Chosen also tracks which keys are held; skipping
    // it on one page would lose a press begun there.
    const bool activate = Chosen(input);
    // The controls page has a single action, going back, so choosing and pad B do the same and the
    // arrows are ignored.
    if (m_showsControls) {
        if (activate || AnyPadDown(input, PadButton::B)) {
            ShowControls(false);
        }
        return;
    }
    if (AnyPadDown(input, PadButton::B)) {
        Resume();
        return;
    }
    const auto pressed = [&input](ControlKey key) { return input.KeyDown(key) ? 1 : 0; };
    // Opposite directions cancel out, and only the sign is used below, so a key and a pad together
    // still move one item.
    const int down = pressed(ControlKey::Down) - pressed(ControlKey::Up) + PadSteps(input, true);
    const int right =
        pressed(ControlKey::Right) - pressed(ControlKey::Left) + PadSteps(input, false);
    if (down != 0) {
        // Adding kItemCount keeps the remainder from going negative: up from the first of six
        // items gives (0 - 1 + 6) % 6 = 5, the last one.
        const int next =
            (static_cast<int>(m_focused) + (down > 0 ? 1 : -1) + kItemCount) % kItemCount;
        Focus(static_cast<Item>(next));
    }
    // Comes after the move of the focus, so a diagonal press adjusts the newly focused item.
    if (right != 0) {
        Step(m_focused, right > 0 ? 1 : -1);
    }
    if (activate) {
        Activate(m_focused);
    }
}

bool PauseMenu::Chosen(const engine::InputState& input) {
    // On the release of a key pressed in the menu: space and A also jump, and a press that
    // resumed the game would otherwise be held into it and jump on its release.
    bool chosen = false;
    // A press is remembered until its release: down in one frame and up three frames later chooses
    // once, and so do down and up within one frame. A release whose press was not seen here, such
    // as a key held since the match, chooses nothing.
    const auto release = [&chosen](bool& pressed, bool down, bool up) {
        chosen = chosen || ((pressed || down) && up);
        pressed = (pressed || down) && !up;
    };
    release(m_choosing[0], input.KeyDown(ControlKey::Enter), input.KeyUp(ControlKey::Enter));
    release(m_choosing[1], input.KeyDown(ControlKey::Space), input.KeyUp(ControlKey::Space));
    bool padDown = false;
    bool padUp = false;
    // The pads share one slot, so the A buttons of several pads act as one.
    for (int pad = 0; pad < engine::InputState::kMaxPads; ++pad) {
        padDown = padDown || input.PadButtonDown(pad, PadButton::A);
        padUp = padUp || input.PadButtonUp(pad, PadButton::A);
    }
    release(m_choosing[2], padDown, padUp);
    return chosen;
}

// Adds up D-pad presses and stick flicks as signed steps. The stick's last side is kept for each
// axis between calls.
int PauseMenu::PadSteps(const engine::InputState& input, bool vertical) {
    int steps = 0;
    const PadButton minus = vertical ? PadButton::DpadUp : PadButton::DpadLeft;
    const PadButton plus = vertical ? PadButton::DpadDown : PadButton::DpadRight;
    steps += AnyPadDown(input, plus) ? 1 : 0;
    steps -= AnyPadDown(input, minus) ? 1 : 0;
    // The sticks' y grows downwards, as the menu's items do.
    int side = 0;
    // The first pad whose stick is past half way decides; the search ends there.
    for (int pad = 0; pad < engine::InputState::kMaxPads && side == 0; ++pad) {
        const float value =
            input.PadAxisValue(pad, vertical ? engine::PadAxis::LeftY : engine::PadAxis::LeftX);
        side = value > 0.5f ? 1 : value < -0.5f ? -1 : 0;
    }
    int& last = vertical ? m_stickY : m_stickX;
    // Only a change of side counts, so a held stick does not repeat: 0.7 then 0.9 is one step, 0.3
    // rearms it, and -0.6 steps the other way.
    if (side != last && side != 0) {
        steps += side;
    }
    last = side;
    return steps;
}

// Sounds and redraws only on a real change, so focusing the same item again stays silent.
void PauseMenu::Focus(Item item) {
    if (m_focused != item) {
        m_focused = item;
        MatchSounds::Play(SoundCue::ClockTick);
        Refresh();
    }
}

// Moves the focus first, so an item activated by other means than the keys is also highlighted.
void PauseMenu::Activate(Item item) {
    Focus(item);
    switch (item) {
    case Item::Resume:
        Resume();
        break;
    case Item::Language:
        Step(item, 1);
        break;
    case Item::Controls:
        ShowControls(true);
        break;
    case Item::Quit:
        if (Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Instance()) {
            store->Save();
        }
        engine::Application::Quit();
        break;
    case Item::Sound:
    case Item::Music:
        break; // sliders move with left and right
    }
}

// Sliders move by one step and leave the limits to SetVolume. With two languages either direction
// switches to the other one; the remaining items have nothing to step.
void PauseMenu::Step(Item item, int direction) {
    if (item == Item::Sound || item == Item::Music) {
        const float volume = item == Item::Sound ? m_effectsVolume : m_musicVolume;
        // In whole steps, so that a volume set by pointer snaps onto the keys' grid.
        const float steps = std::round(volume / kVolumeStep) + static_cast<float>(direction);
        SetVolume(item, steps * kVolumeStep);
    } else if (item == Item::Language && direction != 0) {
        SetLanguage(m_language == SystemLanguage::English ? SystemLanguage::Japanese
                                                          : SystemLanguage::English);
    }
}

void PauseMenu::SetVolume(Item item, float volume) {
    if (item != Item::Sound && item != Item::Music) {
        return;
    }
    // Kept in whole hundredths within 0 to 1: 0.437 becomes 0.44 and 1.05 becomes 1. This also
    // makes the exact comparison below work, so a drag within the same percent neither plays nor
    // saves.
    volume = std::clamp(std::round(volume * 100.0f) / 100.0f, 0.0f, 1.0f);
    float& target = item == Item::Sound ? m_effectsVolume : m_musicVolume;
    if (target == volume) {
        return;
    }
    target = volume;
    // Has to come before the sample below, which would otherwise be heard at the old level.
    MatchSounds::SetVolumes(m_effectsVolume, m_musicVolume);
    // A sample of the new level, a few a second however fast a pointer drags the slider.
    const double now = engine::Time::RealtimeSinceStartup();
    if (item == Item::Sound && now - m_lastPreview >= kPreviewSeconds) {
        m_lastPreview = now;
        MatchSounds::Play(SoundCue::TokenIn);
    }
    SaveSound();
    Refresh();
}

// Loads the stored settings first and replaces just the two volumes, so other values in them are
// written back as they were.
void PauseMenu::SaveSound() const {
    if (Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Instance()) {
        Brimwick::SoundSettings settings = Brimwick::SoundSettings::Load(*store);
        settings.effectsVolume = m_effectsVolume;
        settings.musicVolume = m_musicVolume;
        settings.Store(*store);
    }
}

// Stores the choice, then has the table set up for it. If the texts arrive later, the changed
// revision makes BeforeFrame refresh again.
void PauseMenu::SetLanguage(SystemLanguage language) {
    m_language = TableLanguage(language);
    if (Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Instance()) {
        store->SetString(std::string(LANGUAGE_KEY),
                         std::string(BaseSystem::LanguageName(m_language)));
    }
    if (LocalizeTextManager* manager = LocalizeTextManager::Instance()) {
        manager->Setup(m_language, false);
    }
    Refresh();
}

void PauseMenu::ShowControls(bool show) {
    m_showsControls = show;
    if (!show) {
        // Back on the main page, the focus returns to the row that opened the controls.
        m_focused = Item::Controls;
    }
    Refresh();
}

// Each call replaces the list of covers; null ones are skipped and those beyond the array's size
// are dropped. A waiting request to open is dropped only when availability changes, so repeating
// the same value keeps it. A menu already open stays open.
void PauseMenu::SetAvailable(bool available, std::initializer_list<engine::GameObject*> covers) {
    m_buttonCovers = {};
    size_t slot = 0;
    for (engine::GameObject* cover : covers) {
        if (cover != nullptr && slot < m_buttonCovers.size()) {
            m_buttonCovers[slot++] = cover;
        }
    }
    if (m_available != available) {
        m_available = available;
        m_openRequested = false;
    }
    Refresh();
}

void PauseMenu::ShowButton() {
    const bool covered =
        std::any_of(m_buttonCovers.begin(), m_buttonCovers.end(), [](const auto& cover) {
            // A destroyed cover reads as null and no longer hides the button.
            return cover.Get() != nullptr && cover.Get()->ActiveInHierarchy();
        });
    const bool shown = m_available && !m_open && !covered;
    if (m_view.pauseButton->ActiveSelf() != shown) {
        m_view.pauseButton->SetActive(shown);
    }
}

// Writes the whole view from the members, so it can be called after any change and in any state.
// The revision is noted before the early return, or BeforeFrame would call this again in each
// frame.
void PauseMenu::Refresh() {
    if (const LocalizeTextManager* manager = LocalizeTextManager::Instance()) {
        m_shownRevision = manager->Revision();
    }
    if (m_view.menu == nullptr) {
        return;
    }
    ShowButton();
    m_view.menu->SetActive(m_open);
    if (m_open) {
        // 0.92 is the scale the pop starts from; BeforeFrame takes it on to 1.
        FitPauseMenuCard(m_view, m_openSeconds >= kPopSeconds ? 1.0f : 0.92f);
    }
    m_view.mainPage->SetActive(!m_showsControls);
    m_view.controlsPage->SetActive(m_showsControls);
    m_view.title->SetText(m_showsControls ? MenuText("PAUSE_CONTROLS", "Controls")
                                          : MenuText("PAUSE_TITLE", "PAUSED"));
    // Indexed by the value of Item, so the order here has to match the enumeration.
    static constexpr std::array<std::pair<const char*, const char*>, kItemCount> kLabels = {{
        {"PAUSE_RESUME", "Resume"},
        {"PAUSE_SOUND", "Sound volume"},
        {"PAUSE_MUSIC", "Music volume"},
        {"PAUSE_LANGUAGE", "Language"},
        {"PAUSE_CONTROLS", "Controls"},
        {"PAUSE_QUIT", "Quit"},
    }};
    for (int i = 0; i < kItemCount; ++i) {
        PauseMenuView::Row& row = m_view.rows[static_cast<size_t>(i)];
        const bool focused = !m_showsControls && static_cast<int>(m_focused) == i;
        row.label->SetText(MenuText(kLabels[static_cast<size_t>(i)].first,
                                    kLabels[static_cast<size_t>(i)].second));
        row.outline->SetColor(focused ? PauseMenuView::kFocusedOutline : PauseMenuView::kOutline);
        row.face->SetColor(focused ? PauseMenuView::kFocusedFace : PauseMenuView::kFace);
        const float scale = focused ? 1.05f : 1.0f;
        row.object->GetTransform().SetLocalScale({scale, scale, 1.0f});
        // Only slider rows have a track; the others skip this part.
        if (row.track != nullptr) {
            const float volume =
                i == static_cast<int>(Item::Sound) ? m_effectsVolume : m_musicVolume;
            row.trackFill->SetFillAmount(volume);
            const float width = row.track->sizeDelta.x;
            // The knob is placed from the track's middle: a volume of 0.25 on a track 200 wide
            // puts it at -50.
            row.knob->anchoredPosition.x = (volume - 0.5f) * width;
            row.value->SetText(std::to_string(Percent(volume)) + "%");
        }
    }
    m_view.rows[static_cast<size_t>(Item::Language)].value->SetText(
        MenuText("LANGUAGE_NAME", m_language == SystemLanguage::Japanese ? "Japanese" : "English"));
    // The two texts are columns read side by side; the blank lines keep each action level with its
    // first key, such as "Jump" and "Lift the finger", both on the fifth line. A change to one
    // needs the same in the other.
    m_view.controlsActions->SetText(
        MenuText("PAUSE_CONTROLS_ACTIONS",
                 "Skate\n\n\n\nJump\n\n\n\nPause\n\n\nFullscreen\n\nMute\n\nQuit"));
    m_view.controlsKeys->SetText(MenuText(
        "PAUSE_CONTROLS_KEYS",
        "Slide a finger\nArrow keys or WASD\nPad stick or D-pad\n\nLift the finger\nLet go "
        "of Space\nLet go of pad A\n\nEsc or P\nPad Start\n\nF11 or Alt+Enter\n\nM\n\n"
        "Ctrl+Q"));
    m_view.back.label->SetText(MenuText("PAUSE_BACK", "Back"));
    // Back is the only choice on its page, so it keeps the focused colours and needs no focus of
    // its own.
    m_view.back.outline->SetColor(PauseMenuView::kFocusedOutline);
    m_view.back.face->SetColor(PauseMenuView::kFocusedFace);
}

} // namespace Skater
