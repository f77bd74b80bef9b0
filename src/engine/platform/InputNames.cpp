/*
 * Turns keys, pad axes and pad buttons into the words input scripts use, and back. Each table is
 * indexed by enum value, so naming is a direct index and parsing a linear search whose position is
 * cast back to the enum. The joined lists for error messages are separate literals, so a change to
 * a table has to be repeated there.
 */
#include "engine/platform/InputNames.h"

#include <array>

namespace engine {
namespace {

// An entry's position is its enum value, so the order has to follow ControlKey. Too few entries
// would still compile: the rest become empty names.
constexpr std::array<std::string_view, kControlKeyCount> kKeyNames = {
    "left", "right", "up", "down", "space", "escape", "p", "enter"};
constexpr std::array<std::string_view, kPadAxisCount> kAxisNames = {"leftx", "lefty"};
// SDL's own names for the buttons.
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames = {"a",
                                                                        "b",
                                                                        "x",
                                                                        "y",
                                                                        "back",
                                                                        "guide",
                                                                        "start",
                                                                        "leftstick",
                                                                        "rightstick",
                                                                        "leftshoulder",
                                                                        "rightshoulder",
                                                                        "dpup",
                                                                        "dpdown",
                                                                        "dpleft",
                                                                        "dpright"};

// Exact, case-sensitive search. E is named by the caller because it appears only in the return
// type. For example "up" matches index 2 of kKeyNames and gives the key of value 2, while "Up"
// gives nothing.
template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    return std::nullopt;
}

} // namespace

// The index is not checked, so `key` must be one of the table's values. The view covers a whole
// literal, so its data() ends in a null and works with printf's %s.
std::string_view ControlKeyName(ControlKey key) {
    return kKeyNames[static_cast<size_t>(key)];
}
std::optional<ControlKey> ParseControlKey(std::string_view name) {
    return Find<ControlKey>(kKeyNames, name);
}
std::string_view PadAxisName(PadAxis axis) {
    return kAxisNames[static_cast<size_t>(axis)];
}
std::optional<PadAxis> ParsePadAxis(std::string_view name) {
    return Find<PadAxis>(kAxisNames, name);
}
std::string_view PadButtonName(PadButton button) {
    return kButtonNames[static_cast<size_t>(button)];
}
std::optional<PadButton> ParsePadButton(std::string_view name) {
    return Find<PadButton>(kButtonNames, name);
}

std::string_view ControlKeyNames() {
    return "left, right, up, down, space, escape, p, enter";
}
std::string_view PadAxisNames() {
    return "leftx, lefty";
}
std::string_view PadButtonNames() {
    return "a, b, x, y, back, guide, start, leftstick, rightstick, leftshoulder, rightshoulder, "
           "dpup, dpdown, dpleft, dpright";
}

} // namespace engine
