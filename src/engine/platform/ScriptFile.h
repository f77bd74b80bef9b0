#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The whole text of a script-like file the user names on the command line (an input script,
// a recording). On failure `error` is one line naming the path and what went wrong; `kind`
// names the kind of file ("input script") and `aKind` the same with its article
// ("an input script"). A file longer than kMaxScriptFileBytes is refused unread past that
// size (a device such as /dev/zero never ends).
inline constexpr size_t kMaxScriptFileBytes = size_t{64} << 20;
std::optional<std::string> ReadScriptFile(const std::string& path, std::string_view kind,
                                          std::string_view aKind, std::string& error);

// The words of a script line: runs of characters between spaces, tabs and carriage returns.
std::vector<std::string_view> SplitWords(std::string_view line);

} // namespace engine
