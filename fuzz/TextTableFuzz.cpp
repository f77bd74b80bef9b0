// libFuzzer target: the localized-text table parser.
#include "util/TextTable.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BaseSystem::TextBox box;
    const BaseSystem::TextTableError error = BaseSystem::ParseTextTable(text, box);
    for (const auto& [key, value] : box) {
        // Keys never hold the line's comma or line feed; texts never keep "<br>" or end quotes.
        if (key.find_first_of(",\n") != std::string_view::npos ||
            value.find("<br>") != std::string_view::npos ||
            (!value.empty() && (value.front() == '"' || value.back() == '"'))) {
            std::abort();
        }
    }
    if (error && !box.contains(error.key)) {
        std::abort(); // a repeated key is one that is already there
    }
    return 0;
}
