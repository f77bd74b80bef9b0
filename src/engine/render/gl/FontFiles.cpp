/*
 * Turns a FontRequest into the path of a font file that exists on disk, trying three sources in
 * order: fontconfig's match when it has the requested family, the request's fixed path, then that
 * same match again if it covers the language. One fontconfig query serves both the first and the
 * third step. Builds without SKATER_HAVE_FONTCONFIG compile only the fixed path check.
 */
#include "engine/render/gl/FontFiles.h"

#include <filesystem>
#include <memory>
#include <strings.h>

#ifdef SKATER_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace engine::gl {
namespace {

bool IsFile(const char* path) {
    std::error_code error;
    // The error_code overload makes a missing or inaccessible path come back as false instead of
    // throwing.
    return path != nullptr && std::filesystem::is_regular_file(path, error);
}

#ifdef SKATER_HAVE_FONTCONFIG
// fontconfig's configuration, read at the first look-up and released at exit: without FcFini
// the blocks its parse leaves behind show up as leaks in the sanitizer builds.
class FontconfigSession {
public:
    static bool Ready() {
        // A function-local static: FcInit runs once, and a failure is remembered, so later calls
        // return false without a retry.
        static const FontconfigSession session;
        return session.m_ready;
    }
    ~FontconfigSession() {
        if (m_ready) {
            FcFini();
        }
    }
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;

private:
    FontconfigSession() : m_ready(FcInit() == FcTrue) {}
    bool m_ready;
};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's best match for the request: the family when installed, else its stand-in.
Pattern MatchFont(const FontRequest& request) {
    Pattern pattern(FcPatternCreate());
    if (pattern == nullptr) {
        return nullptr;
    }
    const auto text = [](const char* value) { return reinterpret_cast<const FcChar8*>(value); };
    FcPatternAddString(pattern.get(), FC_FAMILY, text(request.family));
    FcPatternAddString(pattern.get(), FC_STYLE, text(request.style));
    FcPatternAddString(pattern.get(), FC_LANG, text(request.language));
    // FcFontMatch expects both substitutions to have run: first the configuration's rules, then
    // defaults for properties still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, pattern.get(), &result));
}

std::optional<std::string> File(const FcPattern& match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(&match, FC_FILE, 0, &file) != FcResultMatch ||
        !IsFile(reinterpret_cast<const char*>(file))) {
        return std::nullopt;
    }
    // The string belongs to the match pattern, so it is copied before the caller frees that
    // pattern.
    return std::string(reinterpret_cast<const char*>(file));
}

bool IsFamily(const FcPattern& match, const char* family) {
    FcChar8* name = nullptr;
    // A font can list several family names, so each index is tried until fontconfig reports no
    // more.
    for (int i = 0; FcPatternGetString(&match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(name), family) == 0) {
            return true;
        }
    }
    return false;
}

bool CoversLanguage(const FcPattern& match, const char* language) {
    FcLangSet* languages = nullptr;
    // Only FcLangEqual passes; a font that has the language just for another territory is refused.
    return FcPatternGetLangSet(&match, FC_LANG, 0, &languages) == FcResultMatch &&
           FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual;
}
#endif

} // namespace

std::optional<std::string> FindFontFile(const FontRequest& request) {
#ifdef SKATER_HAVE_FONTCONFIG
    const Pattern match = FontconfigSession::Ready() ? MatchFont(request) : nullptr;
    // FcFontMatch can return a different family when the requested one is absent, so the name is
    // checked before its file is preferred over the fixed path.
    if (match != nullptr && IsFamily(*match, request.family)) {
        if (auto file = File(*match)) {
            return file;
        }
    }
#endif
    if (IsFile(request.fixedPath)) {
        return std::string(request.fixedPath);
    }
#ifdef SKATER_HAVE_FONTCONFIG
    if (match != nullptr && CoversLanguage(*match, request.language)) {
        return File(*match);
    }
#endif
    return std::nullopt;
}

bool FindsFontsThroughFontconfig() {
#ifdef SKATER_HAVE_FONTCONFIG
    return true;
#else
    return false;
#endif
}

} // namespace engine::gl
