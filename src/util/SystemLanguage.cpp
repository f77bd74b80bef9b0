/*
 * Maps languages to names and codes through one constant table, and tells which language the
 * device uses. DeviceLanguage::Get returns the override if one is set, else it runs SDL's first
 * preferred locale through ParseLanguage. A locale that matches no row ends as Unknown.
 */
#include "util/SystemLanguage.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>
#include <algorithm>
#include <array>
#include <cctype>

namespace BaseSystem {
namespace {

struct LanguageEntry {
    SystemLanguage language;
    std::string_view name;
    std::string_view code;
};

// Unknown has no row, so LanguageName falls through to its default for it. The names also end the
// resource paths of the text tables, so changing one changes which file is loaded.
constexpr std::array kLanguages{
    LanguageEntry{SystemLanguage::Arabic, "Arabic", "ar"},
    LanguageEntry{SystemLanguage::Chinese, "Chinese", "zh"},
    LanguageEntry{SystemLanguage::Dutch, "Dutch", "nl"},
    LanguageEntry{SystemLanguage::English, "English", "en"},
    LanguageEntry{SystemLanguage::French, "French", "fr"},
    LanguageEntry{SystemLanguage::German, "German", "de"},
    LanguageEntry{SystemLanguage::Italian, "Italian", "it"},
    LanguageEntry{SystemLanguage::Japanese, "Japanese", "ja"},
    LanguageEntry{SystemLanguage::Korean, "Korean", "ko"},
    LanguageEntry{SystemLanguage::Portuguese, "Portuguese", "pt"},
    LanguageEntry{SystemLanguage::Russian, "Russian", "ru"},
    LanguageEntry{SystemLanguage::Spanish, "Spanish", "es"},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so "e" does not match "en". The casts matter
    // because tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

std::optional<SystemLanguage> DeviceLanguage::ms_override;

std::string_view LanguageName(SystemLanguage language) {
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.language == language) {
            return entry.name;
        }
    }
    return "Unknown";
}

std::optional<SystemLanguage> ParseLanguage(std::string_view nameOrLocale) {
    // "ja_JP.UTF-8" and "en-US" name their language before the first separator.
    const std::string_view code = nameOrLocale.substr(0, nameOrLocale.find_first_of("_-."));
    for (const LanguageEntry& entry : kLanguages) {
        // The name is compared with the whole text but the code with the part before the
        // separator: "ja_JP" matches through "ja", while "English_US" matches neither way.
        if (EqualsIgnoringCase(nameOrLocale, entry.name) || EqualsIgnoringCase(code, entry.code)) {
            return entry.language;
        }
    }
    return std::nullopt;
}

SystemLanguage DeviceLanguage::Get() {
    if (ms_override) {
        return *ms_override;
    }
    SDL_Locale* locales = SDL_GetPreferredLocales();
    SystemLanguage language = SystemLanguage::Unknown;
    // SDL ends its list with an entry whose language is null, so the first entry is tested before
    // it is read.
    if (locales != nullptr && locales[0].language != nullptr) {
        language = ParseLanguage(locales[0].language).value_or(SystemLanguage::Unknown);
    }
    // The caller owns the list and its strings, so it is released after parsing; SDL_free accepts
    // null.
    SDL_free(locales);
    return language;
}

void DeviceLanguage::SetOverride(std::optional<SystemLanguage> language) {
    ms_override = language;
}

} // namespace BaseSystem
