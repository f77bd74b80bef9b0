/*
 * Splits a text table into lines and stores the entries in the caller's map. Each line is cut at
 * its first comma, so later commas belong to the text; the break tags are replaced first and the
 * outer quotes stripped afterwards.
 */
#include "util/TextTable.h"

namespace BaseSystem {
namespace {

std::string ReplaceLineBreakTags(std::string_view text) {
    constexpr std::string_view kTag = "<br>";
    std::string result;
    result.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(kTag); at != std::string_view::npos; at = text.find(kTag, from)) {
        result.append(text.substr(from, at - from));
        result.push_back('\n');
        from = at + kTag.size();
    }
    result.append(text.substr(from));
    return result;
}

std::string_view StripQuotes(std::string_view text) {
    // Text made of nothing but quotes gives an empty view; quotes inside the text stay.
    const size_t first = text.find_first_not_of('"');
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of('"') - first + 1);
}

} // namespace

TextTableError ParseTextTable(std::string_view text, TextBox& box) {
    int lineNumber = 0;
    size_t from = 0;
    // With <= an empty last line is visited too; it has no comma and is skipped. The step past the
    // end then stops the loop.
    while (from <= text.size()) {
        const size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        ++lineNumber;

        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) {
            continue;
        }
        const std::string key(line.substr(0, comma));
        const std::string entry = ReplaceLineBreakTags(line.substr(comma + 1));
        // emplace does not overwrite, so the text stored first under a key is kept.
        if (!box.emplace(key, std::string(StripQuotes(entry))).second) {
            return TextTableError{lineNumber, key};
        }
    }
    return {};
}

} // namespace BaseSystem
