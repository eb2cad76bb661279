/*
 * Makes a link's secret from the system's random bytes and hashes secrets for storage. The two
 * functions share no state, and each signals failure by its return value, nothing or an empty
 * string.
 */
#include "server/Secrets.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace seneschal {

std::optional<std::string> newSecret() {
    std::array<uint8_t, kSecretBytes> bytes{};
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        // A signal may interrupt the call, and it may give fewer bytes than asked, so the loop
        // goes on from got.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        got += static_cast<size_t>(n);
    }
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string text;
    uint32_t bits = 0;
    int count = 0;
    for (const uint8_t b : bytes) {
        bits = (bits << 8) | b;
        count += 8;
        while (count >= 6) {
            count -= 6;
            text += kDigits[(bits >> count) & 63];
        }
    }
    // 256 bits fill 42 digits and leave 4 bits; two zero bits pad them into the 43rd digit.
    if (count > 0) text += kDigits[(bits << (6 - count)) & 63];
    return text;
}

std::string secretHash(std::string_view secret) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

}  // namespace seneschal
