#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Brimwick {

// `count` characters of `alphabet` (1 to 256 characters), each equally likely, from
// the system's cryptographic generator. Nothing when the generator fails; `error` says why.
// Save vectors come from here, never from the simulation's generator, whose stream must
// depend on the seed and the input alone.
std::optional<std::string> SecureRandomString(std::string_view alphabet, int count,
                                              std::string& error);

} // namespace Brimwick
