// Login passwords are kept as salted hashes (libsodium's crypto_pwhash_str,
// interactive limits), never as entered. Logins compare passwords ignoring
// the case of ASCII letters, so the hash is taken of the password folded to
// lower case.
#pragma once

#include <string>

// How much work and memory one hash costs. The program hashes at the
// interactive strength; tests, which hash thousands of passwords, use the
// minimum. A stored hash carries its own cost, so either verifies.
struct PasswordHashCost {
  unsigned long long operations;
  unsigned long long memoryBytes;
  static PasswordHashCost Interactive();
  static PasswordHashCost Minimum();
};
void SetPasswordHashCost(const PasswordHashCost& cost);
PasswordHashCost CurrentPasswordHashCost();

// The hash text of a password (up to 127 characters); empty if hashing failed.
std::string HashPassword(const std::string& plain);
// True when `entered` is the password whose hash is `hash`, ignoring the case
// of ASCII letters. An empty or malformed hash never matches.
bool VerifyPassword(const std::string& hash, const std::string& entered);
// The check a login runs against a stored row: rows written before passwords
// were hashed still hold the password as entered in `legacyPassword` (they
// get hashed by the next save), every other row holds only `hash`.
bool CheckStoredPassword(const std::string& legacyPassword, const std::string& hash,
                         const std::string& entered);
