#pragma once

#include <optional>
#include <string>

namespace engine::gl {

// A font the game draws with: the family and style asked of fontconfig, the language its
// glyphs must cover when fontconfig offers a stand-in, and the file Debian installs it as,
// used when fontconfig is absent or knows no such family.
struct FontRequest {
    const char* family;
    const char* style;
    const char* language;
    const char* fixedPath;
};

// The bold face of Latin text, also the immediate-mode GUI's game font.
inline constexpr FontRequest kLatinFont{"DejaVu Sans", "Bold", "en",
                                        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
// Japanese text: megabytes of glyphs, read only when some text needs one.
inline constexpr FontRequest kJapaneseFont{
    "VL Gothic", "Regular", "ja", "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"};

// The file of the requested font: fontconfig's file of that family, else the fixed path when it
// exists, else fontconfig's closest font that covers the language; nothing when none does.
// Without fontconfig (a build made without it) only the fixed path is tried.
std::optional<std::string> FindFontFile(const FontRequest& request);
// Whether this build asks fontconfig.
bool FindsFontsThroughFontconfig();

} // namespace engine::gl
