#pragma once

#include <string>

// Salted, memory-hard password hashes (Argon2id through libsodium) in the
// library's self-describing text form; the clear password is never stored.

// The encoded hash, or an empty string when hashing failed (out of memory).
std::string HashPassword(const std::string& utf8Password);
// Why a stored hash may not be checked, or an empty string when it may. The text
// names its own costs, so only the form and costs this program writes (within a
// factor of two) are taken: a larger cost would freeze the login, a smaller one
// would weaken the hash. The reason carries no part of the hash's salt or digest.
std::string HashDamage(const std::string& encodedHash);
// True when the password matches the encoded hash; an empty or damaged hash
// (HashDamage) matches nothing. whose names the account in the log line written
// for a damaged hash.
bool VerifyPassword(const std::string& encodedHash, const std::string& utf8Password,
                    const std::string& whose);
