/*
 * Encodes bytes as base64 through libsodium's original variant, which uses the standard alphabet
 * and padding.
 */
#include "model/Base64.h"

#include <sodium.h>

std::string Base64(std::string_view bytes) {
  std::string text(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  // libsodium's encoded length counts a terminating NUL. Trimming to the C-string length drops it,
  // so 3 bytes give 4 characters.
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}
