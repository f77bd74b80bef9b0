/*
 * Loads one language's key-to-text table from resources and answers lookups from it. Create
 * attaches the manager to its object, and Start then asks Setup for the device's language. Setup
 * starts Co_Setup when the table has to change; that reads the resource and passes the text to
 * AddTable, which parses it into the box that Get searches.
 */
#include "util/LocalizeTextManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <optional>

namespace BaseSystem {

LocalizeTextManager* LocalizeTextManager::ms_instance = nullptr;

engine::GameObject* LocalizeTextManager::Create() {
    if (ms_instance == nullptr) {
        engine::GameObject* object = engine::GameObject::Create("LocalizeTextManager");
        ms_instance = object->AddComponent<LocalizeTextManager>();
    }
    return &ms_instance->GetGameObject();
}

std::string LocalizeTextManager::TablePath(SystemLanguage language) {
    return "Text/" + std::string(BASE_CSV_NAME) + std::string(LanguageName(language));
}

// Maps a language outside the supported list to English, so the result is English or Japanese and
// never Unknown.
SystemLanguage LocalizeTextManager::TableLanguage(SystemLanguage lang) const {
    for (const SystemLanguage supported : SupportedLanguageTable) {
        if (supported == lang) {
            return supported;
        }
    }
    return SystemLanguage::English;
}

void LocalizeTextManager::Setup(SystemLanguage lang, bool isAsync) {
    // Compared by table, so that an undetermined language still loads English once and a
    // second language without a table does not load English again.
    if (!m_loadStarted || TableLanguage(lang) != m_language) {
        m_loadStarted = true;
        StartRoutine(Co_Setup(lang, isAsync));
    }
}

// The pointer refers to the string inside m_textBox, not to a copy, so it must not be kept beyond
// that entry's life.
const std::string* LocalizeTextManager::Get(std::string_view textKey) const {
    const auto found = m_textBox.find(textKey);
    return found == m_textBox.end() ? nullptr : &found->second;
}

void LocalizeTextManager::Start() {
    Setup(DeviceLanguage::Get(), false);
}

void LocalizeTextManager::OnDestroy() {
    // Only the registered instance clears the pointer; destroying another one leaves it alone.
    if (ms_instance == this) {
        ms_instance = nullptr;
    }
}

engine::Routine LocalizeTextManager::Co_Setup(SystemLanguage lang, bool isAsync) {
    // Set ahead of the wait below, so that Setup can recognise a repeated request for this table
    // while it is still loading.
    m_language = TableLanguage(lang);
    const std::string path = TablePath(m_language);
    if (isAsync) {
        // Resources load at once; a background load hands its result over a frame later.
        co_await engine::NextFrame();
    }
    const std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        engine::Log::Error("LocalizeTextManager: no text table at " + path);
        co_return;
    }
    AddTable(path, *text);
}

void LocalizeTextManager::AddTable(const std::string& path, std::string_view text) {
    if (const TextTableError error = ParseTextTable(text, m_textBox)) {
        engine::Log::Error(path + ":" + std::to_string(error.line) + ": the key \"" + error.key +
                           "\" is already in the table");
        return;
    }
    // Reached only after a parse without error: if the first load finds no text or a repeated key,
    // IsReady stays false.
    m_setuped = true;
}

} // namespace BaseSystem
