#pragma once

#include <string>

// Salted, memory-hard password hashes (Argon2id through libsodium) in the
// library's self-describing text form; the clear password is never stored.

// The encoded hash, or an empty string when hashing failed (out of memory).
std::string HashPassword(const std::string& utf8Password);
// True when the password matches the encoded hash; an empty hash matches nothing.
bool VerifyPassword(const std::string& encodedHash, const std::string& utf8Password);
