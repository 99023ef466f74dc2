// Secrets the program must keep but never show (the card gateway's
// transaction key, the mail password): stored sealed with a key that lives
// in a file of the data folder, outside the database and its backups, so
// that a copy of the database alone does not reveal them.
#pragma once

#include <string>

namespace secrets {

// The file that holds the sealing key (made, 0600, when the first secret is
// sealed). Set once the data folder is known; empty: nothing can be sealed.
void SetKeyFile(const std::string& path);
const std::string& KeyFile();

// Whether a stored value is sealed (a value stored before sealing came in
// is not).
bool IsSealed(const std::string& stored);

// The value to store for `plain`: sealed under the key (an empty secret
// stays empty). False with the reason when the key cannot be read or made.
bool Seal(const std::string& plain, std::string& stored, std::string& error);

// The secret a stored value holds: a sealed one opened with the key, any
// other as it is. False with the reason when the key file is missing or is
// not the one the value was sealed with.
bool Open(const std::string& stored, std::string& plain, std::string& error);

}  // namespace secrets
