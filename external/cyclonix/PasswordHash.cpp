#include "external/cyclonix/PasswordHash.h"

#include <sodium.h>

#include <cstring>

namespace {

bool SodiumReady()
{
    // sodium_init is safe to call repeatedly and from several threads.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

std::string HashPassword(const std::string& utf8Password)
{
    if (!SodiumReady())
        return {};
    char encoded[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(encoded, utf8Password.data(), utf8Password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return std::string(encoded);
}

bool VerifyPassword(const std::string& encodedHash, const std::string& utf8Password)
{
    if (!SodiumReady() || encodedHash.empty() || encodedHash.size() >= crypto_pwhash_STRBYTES)
        return false;
    char encoded[crypto_pwhash_STRBYTES] = {};
    std::memcpy(encoded, encodedHash.data(), encodedHash.size());
    return crypto_pwhash_str_verify(encoded, utf8Password.data(), utf8Password.size()) == 0;
}
