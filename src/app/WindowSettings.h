#pragma once

#include <optional>
#include <string>

namespace app {

// The window as the player left it, for the next start: its size in window units (the
// windowed size also when it was left fullscreen) and whether it was fullscreen. Kept in a
// small text file in the data folder ("width=720", "height=1280", "fullscreen=0", a line each),
// written as the game's other files there are: private, never through a link.
struct WindowSettings {
    static constexpr const char* kFileName = "window.txt";
    static constexpr int kMinimumSize = 100;
    static constexpr int kMaximumSize = 16384;

    int width = 0;
    int height = 0;
    bool fullscreen = false;

    // Nothing when the file is missing; a file that does not hold a size in range gives a
    // one-line `warning` and nothing.
    static std::optional<WindowSettings> Parse(const std::string& text, std::string& warning);
    static std::optional<WindowSettings> Load(const std::string& path, std::string& warning);
    std::string Format() const;
    // False with `error` when the file cannot be written.
    bool Save(const std::string& path, std::string& error) const;
};

} // namespace app
