// libFuzzer target: the input-script parser. A refused script names the file and a line of it;
// an accepted one holds events in time order with values that keep the input finite, and
// replays into an input state without fault.
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = engine::InputScript::Parse(text, "fuzz.txt", error);
    if (!script) {
        // "fuzz.txt:LINE: reason", LINE within the text.
        size_t line = 0;
        const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        if (std::sscanf(error.c_str(), "fuzz.txt:%zu: ", &line) != 1 || line < 1 || line > lines) {
            std::abort();
        }
        return 0;
    }
    double last = 0.0;
    for (const engine::InputEvent& event : script->Events()) {
        if (!std::isfinite(event.time) || event.time < last) {
            std::abort();
        }
        last = event.time;
        for (int axis = 0; axis < 3; ++axis) {
            if (!(std::abs(event.value[axis]) <= 1e6f)) {
                std::abort();
            }
        }
    }
    engine::InputState input;
    for (double time = 0.0; !script->Finished(); time = time * 2.0 + 1.0 / 60.0) {
        input.BeginFrame(1.0f / 60.0f);
        script->ApplyUntil(time, input);
    }
    return 0;
}
