/*
 * Seals and opens short secrets with libsodium's secretbox, under a key read from a file whose
 * path is set beforehand. Seal makes the key file on first use and encrypts under a fresh random
 * nonce. It stores the prefix followed by the Base64 of the nonce, the tag and the ciphertext.
 * Open reverses this, and hands back unchanged any value without the prefix.
 */
#include "model/SealedSecrets.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "model/Base64.h"

namespace secrets {

namespace {

constexpr const char kPrefix[] = "sealed1:";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// A function-local static, so the path exists before anyone sets it and starts empty, which
// ReadKey refuses.
std::string& KeyPath() {
  static std::string path;
  return path;
}

std::string MissingKeyText() {
  return "The key file " + KeyPath() +
         " that the secret was sealed under is missing or is not the one it was sealed with";
}

// Reads the key; with `make`, makes it first when there is none (never
// over a file that is there).
bool ReadKey(Key& key, bool make, std::string& error) {
  if (sodium_init() < 0) {
    error = "The sealing library could not start";
    return false;
  }
  if (KeyPath().empty()) {
    error = "No key file is set for sealing secrets";
    return false;
  }
  int fd = ::open(KeyPath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && make) {
    // O_EXCL makes this create fail if another process made the file between the two opens, and
    // 0600 limits the file to its owner.
    fd = ::open(KeyPath().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      randombytes_buf(key.data(), key.size());
      const bool written =
          ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
          ::fsync(fd) == 0;
      ::close(fd);
      // A short write or a failed fsync removes the half-written file, so a later call makes a new
      // key instead of reading a short one.
      if (!written) {
        ::unlink(KeyPath().c_str());
        error = "The key file " + KeyPath() + " could not be written";
        return false;
      }
      return true;
    }
    // Another program made it meanwhile: read that one.
    fd = ::open(KeyPath().c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    error = MissingKeyText();
    return false;
  }
  const ssize_t read = ::read(fd, key.data(), key.size());
  ::close(fd);
  // A file shorter than the key is treated as a missing key.
  if (read != static_cast<ssize_t>(key.size())) {
    error = MissingKeyText();
    return false;
  }
  return true;
}

}  // namespace

void SetKeyFile(const std::string& path) { KeyPath() = path; }
const std::string& KeyFile() { return KeyPath(); }

bool IsSealed(const std::string& stored) { return stored.rfind(kPrefix, 0) == 0; }

bool Seal(const std::string& plain, std::string& stored, std::string& error) {
  if (plain.empty()) {
    stored.clear();
    return true;
  }
  Key key;
  if (!ReadKey(key, true, error)) return false;
  // Layout: the nonce, then the tag and ciphertext that crypto_secretbox_easy writes (tag first);
  // a 10-byte secret takes 24 + 16 + 10 = 50 bytes.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                 plain.size());
  randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                        box.data(), key.data());
  sodium_memzero(key.data(), key.size());
  stored =
      kPrefix + Base64(std::string_view(reinterpret_cast<const char*>(box.data()), box.size()));
  return true;
}

bool Open(const std::string& stored, std::string& plain, std::string& error) {
  if (!IsSealed(stored)) {
    plain = stored;
    return true;
  }
  Key key;
  if (!ReadKey(key, false, error)) return false;
  // sizeof kPrefix counts the terminating NUL, hence the minus one.
  const std::string text = stored.substr(sizeof kPrefix - 1);
  if (text.empty()) {
    error = MissingKeyText();
    return false;
  }
  // Decoded bytes are never more than the Base64 text's length, so that length bounds the buffer.
  std::vector<unsigned char> box(text.size());
  size_t length = 0;
  // Anything shorter than a nonce plus a tag cannot be a box and is refused before opening.
  const bool decoded = sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr,
                                         &length, nullptr, sodium_base64_VARIANT_ORIGINAL) == 0 &&
                       length >= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  std::string opened(decoded ? length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES : 0,
                     '\0');
  const bool ok = decoded && crypto_secretbox_open_easy(
                                 reinterpret_cast<unsigned char*>(opened.data()),
                                 box.data() + crypto_secretbox_NONCEBYTES,
                                 length - crypto_secretbox_NONCEBYTES, box.data(), key.data()) == 0;
  sodium_memzero(key.data(), key.size());
  // Bad Base64, a box too short and a failed authentication all give the same key message.
  if (!ok) {
    error = MissingKeyText();
    return false;
  }
  plain = std::move(opened);
  return true;
}

}  // namespace secrets
