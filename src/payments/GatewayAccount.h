// The shop's card gateway account as it is stored: the active PaymentGateway
// row, its transaction key sealed (see model/SealedSecrets.h).
#pragma once

#include <string>

#include "model/Record.h"

class wcsDatabase;

struct GatewayAccount {
  std::string code;  // the gateway's name, as the row stores it
  std::string loginId;
  std::string transactionKey;  // opened
  bool testAccount = false;
  bool keySealed = false;  // false: stored as typed, before sealing came in
};

// Reads the stored account, its key opened. kFailed with the reason when the
// row cannot be read or its key cannot be opened.
record::ReadResult LoadGatewayAccount(wcsDatabase& db, GatewayAccount& account,
                                      std::string& message);

// Stores the account in the active row (a new row when there is none), its
// key sealed. False with the reason; nothing is stored then.
bool SaveGatewayAccount(wcsDatabase& db, const GatewayAccount& account, std::string& message);
