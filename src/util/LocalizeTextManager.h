#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "util/SystemLanguage.h"
#include "util/TextTable.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace BaseSystem {

// The user-visible texts of one language, loaded from "Text/TextKTV52_<Language>" when the
// manager first runs. Lives on a persistent object for the whole run.
class LocalizeTextManager : public engine::Component {
public:
    static constexpr std::string_view BASE_CSV_NAME = "TextKTV52_";

    static LocalizeTextManager* Instance() { return ms_instance; }
    // Makes the manager's object "LocalizeTextManager" once; returns that object.
    static engine::GameObject* Create();
    // The resource path of a language's table.
    static std::string TablePath(SystemLanguage language);

    // Loads the table of `lang` (English for a language without a table) unless that table is
    // already the one loaded or loading. `isAsync` loads it in a later frame.
    void Setup(SystemLanguage lang, bool isAsync);
    // The text under `textKey`, or null when the key is absent.
    const std::string* Get(std::string_view textKey) const;
    bool IsReady() const { return m_setuped; }
    SystemLanguage Language() const { return m_language; }

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Co_Setup(SystemLanguage lang, bool isAsync);
    SystemLanguage TableLanguage(SystemLanguage lang) const;
    void AddTable(const std::string& path, std::string_view text);

    static LocalizeTextManager* ms_instance;

    std::array<SystemLanguage, 2> SupportedLanguageTable{SystemLanguage::English,
                                                         SystemLanguage::Japanese};
    TextBox m_textBox;
    SystemLanguage m_language = SystemLanguage::Unknown;
    bool m_setuped = false;
    bool m_loadStarted = false;
};

} // namespace BaseSystem
