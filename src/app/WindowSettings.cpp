/*
 * Turns the window's size and fullscreen flag into key=value lines and back. Save writes what
 * Format builds, and Load hands the file's text to Parse, which accepts it whole or not at all:
 * one bad line discards the values already read. Format and Parse must agree on the keys, because
 * Parse rejects a key it does not know.
 */
#include "app/WindowSettings.h"

#include "engine/core/OutputFile.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

namespace app {

namespace {

// Succeeds only when the number fills the whole text: "720" passes, while "", "+720", "720px" and
// a value too large for int fail.
bool ReadInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

std::optional<WindowSettings> WindowSettings::Parse(const std::string& text, std::string& warning) {
    WindowSettings settings;
    bool sawWidth = false;
    bool sawHeight = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        // This view points into `line`, so it is valid only until the next getline.
        const std::string_view value = equals == std::string::npos
                                           ? std::string_view()
                                           : std::string_view(line).substr(equals + 1);
        int number = 0;
        if (equals == std::string::npos || !ReadInt(value, number)) {
            warning = "bad line \"" + line + "\"";
            return std::nullopt;
        }
        // A repeated key overwrites the earlier value. Size limits wait until after the loop, so
        // the last value is the one judged.
        if (key == "width") {
            settings.width = number;
            sawWidth = true;
        } else if (key == "height") {
            settings.height = number;
            sawHeight = true;
        } else if (key == "fullscreen" && (number == 0 || number == 1)) {
            settings.fullscreen = number == 1;
        } else {
            warning = "bad line \"" + line + "\"";
            return std::nullopt;
        }
    }
    // Both sizes are required, and both limits are allowed: 100 and 16384 pass, 99 fails. A
    // missing fullscreen line just leaves the flag false.
    const auto inRange = [](int size) { return size >= kMinimumSize && size <= kMaximumSize; };
    if (!sawWidth || !sawHeight || !inRange(settings.width) || !inRange(settings.height)) {
        warning = "no window size from " + std::to_string(kMinimumSize) + " to " +
                  std::to_string(kMaximumSize);
        return std::nullopt;
    }
    return settings;
}

std::optional<WindowSettings> WindowSettings::Load(const std::string& path, std::string& warning) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // `warning` stays untouched here, so a caller can tell a file that did not open from a
        // rejected one.
        return std::nullopt;
    }
    std::string text;
    // A settings file is a few lines; anything longer is not one.
    text.resize(4096);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to the bytes read; leftover zero bytes would otherwise reach Parse as a bad
    // line.
    text.resize(static_cast<size_t>(file.gcount()));
    auto settings = Parse(text, warning);
    if (!settings) {
        warning = path + ": " + warning + "; the window opens at its usual size";
    }
    return settings;
}

std::string WindowSettings::Format() const {
    return "width=" + std::to_string(width) + "\nheight=" + std::to_string(height) +
           "\nfullscreen=" + (fullscreen ? "1" : "0") + "\n";
}

bool WindowSettings::Save(const std::string& path, std::string& error) const {
    engine::OutputFile file;
    // The chain stops at the first failure, and a failed Close also fails the save.
    if (!file.Open(path, "w", engine::OutputFile::Place::DataFolder) || !file.Write(Format()) ||
        !file.Close()) {
        error = "cannot write " + path +
                (file.LastError().empty() ? "" : " (" + file.LastError() + ")");
        return false;
    }
    return true;
}

} // namespace app
