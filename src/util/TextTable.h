#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace BaseSystem {

using TextBox = std::map<std::string, std::string, std::less<>>;

// Where a text table stopped: 0 when every line was read, else the 1-based line of the
// repeated key that stopped it.
struct TextTableError {
    int line = 0;
    std::string key;
    explicit operator bool() const { return line != 0; }
};

// Adds the lines of a text table to `box`. One entry a line (separated by a line feed alone):
// the key up to the first comma, as written; the text after it, with "<br>" turned into a
// line feed and double quotes stripped from both ends. Lines without a comma are skipped.
// A key that is already in `box` stops the parse at its line; earlier lines stay added.
TextTableError ParseTextTable(std::string_view text, TextBox& box);

} // namespace BaseSystem
