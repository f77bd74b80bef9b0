#pragma once

#include <optional>
#include <string_view>

namespace BaseSystem {

// The device languages the game can tell apart; Unknown stands for an undetermined one.
enum class SystemLanguage {
    Arabic,
    Chinese,
    Dutch,
    English,
    French,
    German,
    Italian,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Unknown,
};

// The enumeration name ("English", "Japanese", ...).
std::string_view LanguageName(SystemLanguage language);
// A language from its name or its ISO 639-1 code ("Japanese", "ja", case-insensitive), or
// from a locale such as "ja_JP" or "en-US"; nothing when it names no language above.
std::optional<SystemLanguage> ParseLanguage(std::string_view nameOrLocale);

// The device's system language: the first of SDL's preferred locales, unless overridden.
class DeviceLanguage {
public:
    static SystemLanguage Get();
    // The command line's --lang; nothing restores the device's own setting.
    static void SetOverride(std::optional<SystemLanguage> language);
    static bool HasOverride() { return ms_override.has_value(); }

private:
    static std::optional<SystemLanguage> ms_override;
};

} // namespace BaseSystem
