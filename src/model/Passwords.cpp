/*
 * Hashes and checks login passwords with libsodium's crypto_pwhash string functions, folding ASCII
 * letters to lower case first so that a check ignores their case. One process-wide cost,
 * interactive by default, is read by each HashPassword call, so SetPasswordHashCost affects only
 * hashes made after it. Verification uses the cost stored inside the hash. libsodium is set up
 * once, on the first hash or check. If that setup fails, hashing returns empty text and every
 * check returns false.
 */
#include "model/Passwords.h"

#include <sodium.h>

#include <cstring>

#include "platform/Text.h"

namespace {

bool SodiumReady() {
  // The static local is initialised once. sodium_init returns 1 when the library is already set
  // up, so only a negative result counts as failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

PasswordHashCost& Cost() {
  static PasswordHashCost cost = PasswordHashCost::Interactive();
  return cost;
}

}  // namespace

PasswordHashCost PasswordHashCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::Minimum() {
  return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

void SetPasswordHashCost(const PasswordHashCost& cost) { Cost() = cost; }

PasswordHashCost CurrentPasswordHashCost() { return Cost(); }

std::string HashPassword(const std::string& plain) {
  if (!SodiumReady()) return {};
  std::string folded = text::ToLowerAscii(plain);
  // The buffer is zero-filled and sized for the longest hash text, including its terminating NUL,
  // so std::string(hash) stops at the end of the written text.
  char hash[crypto_pwhash_STRBYTES] = {0};
  int failed = crypto_pwhash_str(hash, folded.data(), folded.size(), Cost().operations,
                                 static_cast<size_t>(Cost().memoryBytes));
  // Only the folded copy is wiped. The caller's `plain` is left as it was.
  sodium_memzero(folded.data(), folded.size());
  return failed ? std::string() : std::string(hash);
}

bool VerifyPassword(const std::string& hash, const std::string& entered) {
  // A hash of STRBYTES characters or more would leave no room for the NUL that the zero-filled
  // buffer supplies, so it is refused before the copy.
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || !SodiumReady()) return false;
  char stored[crypto_pwhash_STRBYTES] = {0};
  std::memcpy(stored, hash.data(), hash.size());
  std::string folded = text::ToLowerAscii(entered);
  bool match = crypto_pwhash_str_verify(stored, folded.data(), folded.size()) == 0;
  sodium_memzero(folded.data(), folded.size());
  return match;
}

bool CheckStoredPassword(const std::string& legacyPassword, const std::string& hash,
                         const std::string& entered) {
  // When a legacy password is present, the hash is ignored completely.
  if (!legacyPassword.empty()) return text::EqualsNoCase(legacyPassword, entered);
  return VerifyPassword(hash, entered);
}
