// The secrets of the players' links: 256 random bits each, written as 43
// characters of URL-safe base64, and kept by the server only as their
// SHA-256 hashes, so that a copy of the game directories plays no house.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace seneschal {

inline constexpr size_t kSecretBytes = 32;
inline constexpr size_t kSecretLength = 43;  // base64 of 32 bytes, unpadded

// A new secret from the system's random source; nothing when it has none.
[[nodiscard]] std::optional<std::string> newSecret();
// The secret's SHA-256 as 64 lower-case hexadecimal digits.
[[nodiscard]] std::string secretHash(std::string_view secret);

}  // namespace seneschal
