/*
 * Stateless helpers for number parsing, splines, transform trees, digit widening, edit distance
 * and month lengths. Both parsers trim the text, then let from_chars read it and return the
 * caller's default unless it consumes everything. The text helpers lean on the UTF-8 functions:
 * HanToZenNum to write wide digits, LevenshteinDistance to count code points rather than bytes.
 */
#include "util/Utils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "util/Utf8.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <vector>

namespace Brimwick {
namespace {

// White space alone gives an empty view, which both parsers answer with the default.
std::string_view TrimWhiteSpace(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// from_chars takes neither a leading '+' nor group separators; strip them the way a
// culture-aware parser accepts them: one sign, commas only between integer digits.
bool NormaliseFloatText(std::string_view text, std::string& out) {
    out.clear();
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        if (text.front() == '-') {
            out.push_back('-');
        }
        text.remove_prefix(1);
    }
    // Turns false at the decimal point or exponent, after which a comma makes the text invalid.
    // "+1,234.5" becomes "1234.5", while "1,,2" and "1.2,3" are refused. Group sizes are not
    // checked, so "1,2" reads as 12.
    bool inIntegerPart = true;
    char previous = '\0';
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ',') {
            const bool betweenDigits = inIntegerPart && previous >= '0' && previous <= '9' &&
                                       i + 1 < text.size() && text[i + 1] >= '0' &&
                                       text[i + 1] <= '9';
            if (!betweenDigits) {
                return false;
            }
            continue;
        }
        if (c == '.' || c == 'e' || c == 'E') {
            inIntegerPart = false;
        }
        out.push_back(c);
        previous = c;
    }
    // A sign without anything after it is not a number.
    return !out.empty() && out != "-";
}

} // namespace

float Utils::ParseFloat(std::string_view word, float defaultValue) {
    std::string text;
    if (!NormaliseFloatText(TrimWhiteSpace(word), text)) {
        return defaultValue;
    }
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // Stopping short of the end means trailing characters, as in "1.5x"; a value out of float
    // range sets the error.
    if (error != std::errc{} || ptr != end) {
        return defaultValue;
    }
    return value;
}

int Utils::ParseInt(std::string_view word, int defaultValue) {
    std::string_view text = TrimWhiteSpace(word);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would itself accept a minus, so a digit is required here to refuse a second sign,
    // as in "+-5".
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return defaultValue;
    }
    // Parse the magnitude wide, so "-2147483648" fits before the sign is applied.
    long long magnitude = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, magnitude);
    if (error != std::errc{} || ptr != end) {
        return defaultValue;
    }
    const long long value = negative ? -magnitude : magnitude;
    // The range is tested after the sign is applied: "2147483648" gives the default, the same
    // digits with a minus are accepted.
    if (value < INT32_MIN || value > INT32_MAX) {
        return defaultValue;
    }
    return static_cast<int>(value);
}

// Runs from p1 at t = 0 to p2 at t = 1. The outer points shape the curve without lying on that
// stretch: the slope at p1 is (p2 - p0) / 2, so pieces sharing their points join smoothly.
engine::Vector3 Utils::CatmullRom(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                  const engine::Vector3& p2, const engine::Vector3& p3) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Asks the node's own Find before descending, so a match reported there wins over one found deeper
// in a child's subtree. The descent is depth-first in child order, and null means no match.
engine::Transform* Utils::SearchNodeByName(const engine::Transform& root,
                                           std::string_view targetName) {
    if (engine::Transform* direct = root.Find(targetName); direct != nullptr) {
        return direct;
    }
    for (const engine::Transform* child : root.Children()) {
        if (engine::Transform* found = SearchNodeByName(*child, targetName); found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

void Utils::SetLayerChildren(engine::Transform& root, int layerNo) {
    // The root gets the layer too, not just its descendants.
    root.GetGameObject().SetLayer(layerNo);
    for (engine::Transform* child : root.Children()) {
        SetLayerChildren(*child, layerNo);
    }
}

std::string Utils::HanToZenNum(std::string_view s) {
    std::string result;
    result.reserve(s.size());
    for (const char c : s) {
        // Bytes of multi-byte UTF-8 characters are 0x80 or above and cannot be mistaken for
        // digits, so copying them one by one keeps them whole. '3' becomes U+FF13, three bytes
        // long.
        if (c >= '0' && c <= '9') {
            AppendUtf8(result, static_cast<char32_t>(0xFF10 + (c - '0')));
        } else {
            result.push_back(c);
        }
    }
    return result;
}

// The span must not be empty, since the result of min_element is dereferenced.
int Utils::Min(std::span<const int> param) {
    return *std::min_element(param.begin(), param.end());
}

int Utils::LevenshteinDistance(std::string_view str1, std::string_view str2) {
    const std::u32string a = DecodeUtf8(str1);
    const std::u32string b = DecodeUtf8(str2);
    const size_t columns = b.size() + 1;
    // One flat table: cell i * columns + j holds the distance between the first i characters of a
    // and the first j of b.
    std::vector<int> d((a.size() + 1) * columns);
    for (size_t i = 0; i <= a.size(); ++i) {
        // Reaching an empty text from i characters takes i removals; the first row likewise counts
        // insertions.
        d[i * columns] = static_cast<int>(i);
    }
    for (size_t j = 0; j <= b.size(); ++j) {
        d[j] = static_cast<int>(j);
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            // Removal, insertion, and replacement or match. The cells above, to the left and
            // diagonally are filled already in this loop order. "kitten" to "sitting" ends at 3.
            const int candidates[] = {d[(i - 1) * columns + j] + 1, d[i * columns + j - 1] + 1,
                                      d[(i - 1) * columns + j - 1] + cost};
            d[i * columns + j] = Min(candidates);
        }
    }
    return d[a.size() * columns + b.size()];
}

int Utils::GetDaysInMonth(int year, int month) {
    // Out-of-range input gives 0 here, before chrono is asked for the last day of a month that
    // does not exist.
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        return 0;
    }
    // The calendar type handles leap years: February has 29 days in 2024 and 28 in 1900.
    const std::chrono::year_month_day_last last{std::chrono::year{year} /
                                                std::chrono::month{static_cast<unsigned>(month)} /
                                                std::chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

} // namespace Brimwick
