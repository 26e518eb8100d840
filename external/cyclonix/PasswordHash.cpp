/*
 * Makes and checks Argon2id password hashes through libsodium, which must initialise before either
 * starts. VerifyPassword passes a stored string through HashDamage first, so its declared costs
 * are bounded before libsodium spends that memory and time on it. HashDamage reads the parameters
 * alone and leaves salt and digest to libsodium's own check.
 */
#include "external/cyclonix/PasswordHash.h"

#include "external/devora/CLogManager.h"

#include <sodium.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

bool SodiumReady()
{
    // sodium_init is safe to call repeatedly and from several threads.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// What HashPassword writes; the string gives the memory in KiB.
constexpr unsigned long long kOwnPasses = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr unsigned long long kOwnMemoryKiB = crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024;
constexpr unsigned long long kCostFactor = 2;
constexpr unsigned long long kArgon2Version = 19;

// With libsodium's interactive limits of 2 passes and 64 MiB, this admits 1 to 4 passes and 32768
// to 131072 KiB. Should the multiplication wrap for a huge value, the second test still refuses
// it.
bool WithinFactor(unsigned long long value, unsigned long long own)
{
    return value * kCostFactor >= own && value <= own * kCostFactor;
}

// Takes "<name>=<digits>" followed by end, ',' or '$' from the front of text.
bool TakeNumber(std::string_view& text, std::string_view name, unsigned long long& value)
{
    if (text.substr(0, name.size()) != name || text.size() <= name.size() || text[name.size()] != '=') {
        return false;
    }
    // From "v=19$m=65536,t=2,p=1$..." the name v yields 19 and leaves "m=65536,..." for the next
    // call. On failure text may be partly consumed, so the caller has to stop.
    text.remove_prefix(name.size() + 1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.empty() || (text.front() != ',' && text.front() != '$')) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

} // namespace

std::string HashPassword(const std::string& utf8Password)
{
    if (!SodiumReady()) {
        return {};
    }
    char encoded[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(encoded, utf8Password.data(), utf8Password.size(), kOwnPasses,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return {};
    }
    return std::string(encoded);
}

std::string HashDamage(const std::string& encodedHash)
{
    // crypto_pwhash_STRBYTES counts the closing NUL, so a string of that size or more would not
    // fit VerifyPassword's buffer.
    if (encodedHash.size() >= crypto_pwhash_STRBYTES) {
        return "longer than any hash";
    }
    std::string_view text(encodedHash);
    const std::string_view prefix = crypto_pwhash_argon2id_STRPREFIX;
    if (text.substr(0, prefix.size()) != prefix) {
        return "not an Argon2id hash";
    }
    text.remove_prefix(prefix.size());
    unsigned long long version = 0, memory = 0, passes = 0, lanes = 0;
    if (!TakeNumber(text, "v", version) || !TakeNumber(text, "m", memory) || !TakeNumber(text, "t", passes) ||
        !TakeNumber(text, "p", lanes)) {
        return "parameters unreadable";
    }
    if (version != kArgon2Version || lanes != 1) {
        return "version " + std::to_string(version) + ", lanes " + std::to_string(lanes) + " not ours";
    }
    if (!WithinFactor(passes, kOwnPasses) || !WithinFactor(memory, kOwnMemoryKiB)) {
        return "cost t=" + std::to_string(passes) + ", m=" + std::to_string(memory) +
               " KiB outside the bounds of our own (t=" + std::to_string(kOwnPasses) +
               ", m=" + std::to_string(kOwnMemoryKiB) + " KiB)";
    }
    return {};
}

bool VerifyPassword(const std::string& encodedHash, const std::string& utf8Password, const std::string& whose)
{
    // An empty hash is turned away without a log line.
    if (!SodiumReady() || encodedHash.empty()) {
        return false;
    }
    if (const std::string damage = HashDamage(encodedHash); !damage.empty()) {
        CLogManager::GetInstance()->WriteLog(
            ("Stored hash of " + whose + " is damaged and refused: " + damage).c_str());
        return false;
    }
    // The zero fill supplies the terminator libsodium needs; HashDamage has already ensured that
    // at least one byte stays free.
    char encoded[crypto_pwhash_STRBYTES] = {};
    std::memcpy(encoded, encodedHash.data(), encodedHash.size());
    return crypto_pwhash_str_verify(encoded, utf8Password.data(), utf8Password.size()) == 0;
}
