#pragma once

#include <string>
#include <string_view>

namespace Brimwick {

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);
// Code points of a UTF-8 text; each byte of a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

} // namespace Brimwick
