#include "persistence/SecureRandom.h"

#include "persistence/CipherBackend.h"

#include <algorithm>
#include <array>

namespace Brimwick {

std::optional<std::string> SecureRandomString(std::string_view alphabet, int count,
                                              std::string& error) {
    if (alphabet.empty() || alphabet.size() > 256) {
        error = "the alphabet has " + std::to_string(alphabet.size()) +
                " characters instead of 1 to 256";
        return std::nullopt;
    }
    // Bytes at or past the largest multiple of the alphabet's size are drawn again, so that
    // `byte % size` favours no character.
    const unsigned size = static_cast<unsigned>(alphabet.size());
    const unsigned limit = 256u - 256u % size;
    std::string text;
    text.reserve(static_cast<size_t>(std::max(count, 0)));
    std::array<unsigned char, 32> bytes{};
    while (static_cast<int>(text.size()) < count) {
        if (!CipherBackend::RandomBytes(bytes, error)) {
            return std::nullopt;
        }
        for (const unsigned char byte : bytes) {
            if (byte < limit && static_cast<int>(text.size()) < count) {
                text.push_back(alphabet[byte % size]);
            }
        }
    }
    return text;
}

} // namespace Brimwick
