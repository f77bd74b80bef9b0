/*
 * Loads a user-named text file whole, up to a size cap, and cuts single lines into words; a failed
 * load comes back as an empty optional plus an error text.
 */
#include "engine/platform/ScriptFile.h"

#include <filesystem>
#include <fstream>

namespace engine {

std::optional<std::string> ReadScriptFile(const std::string& path, std::string_view kind,
                                          std::string_view aKind, std::string& error) {
    // A folder opens like a file on some systems and then reads as empty: a script of nothing.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        error = path + ": is a folder, not " + std::string(aKind);
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open the " + std::string(kind);
        return std::nullopt;
    }
    std::string text;
    char block[1 << 16];
    // The last read usually comes up short and fails while still delivering bytes, so gcount keeps
    // the loop going for them; the read after that delivers none and ends it.
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        text.append(block, static_cast<size_t>(file.gcount()));
        // Checked after each block, so the text never runs more than 64 KiB past the cap.
        if (text.size() > kMaxScriptFileBytes) {
            error = path + ": the " + std::string(kind) + " is larger than " +
                    std::to_string(kMaxScriptFileBytes >> 20) + " MB";
            return std::nullopt;
        }
    }
    if (file.bad()) {
        error = path + ": cannot read the " + std::string(kind);
        return std::nullopt;
    }
    return text;
}

// The words are views into the caller's text and last only as long as it does.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

} // namespace engine
