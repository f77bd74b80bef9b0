/*
 * Converts between code points and UTF-8 bytes. AppendUtf8 picks one to four bytes by the size of
 * the code point; DecodeUtf8 reads the length from the lead byte, gathers six bits from each
 * following byte and checks the result before accepting it.
 */
#include "util/Utf8.h"

namespace Brimwick {

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        // U+FF11 becomes EF BC 91: the top four bits, then two groups of six.
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t kReplacement = 0xFFFD;
    std::u32string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Stays 0 for a byte that cannot start a sequence, such as a continuation byte, which
        // makes it invalid below.
        size_t length = 0;
        char32_t codePoint = 0;
        // Smallest value that needs this length; it rejects overlong forms such as C0 80, which
        // would decode to 0.
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
            minimum = 0x10000;
        }
        // The length is checked against the end of the text first, so the loop does not read past
        // it.
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Surrogates, D800 to DFFF, are not characters of their own and are refused.
        valid = valid && codePoint >= minimum && codePoint <= 0x10FFFF &&
                (codePoint < 0xD800 || codePoint > 0xDFFF);
        if (valid) {
            result.push_back(codePoint);
            i += length;
        } else {
            result.push_back(kReplacement);
            // Moves on by one byte, so the next byte is tried as a lead itself: a text ending in a
            // cut-off E3 81 gives two replacements.
            ++i;
        }
    }
    return result;
}

} // namespace Brimwick
