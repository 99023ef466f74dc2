/*
 * Converts between the stored PaymentGateway row and GatewayAccount. Load opens the sealed
 * transaction key and Save seals it again, so the key is held opened only in memory.
 */
#include "payments/GatewayAccount.h"

#include "model/PaymentTables.h"
#include "model/SealedSecrets.h"
#include "platform/Flags.h"

record::ReadResult LoadGatewayAccount(wcsDatabase& db, GatewayAccount& account,
                                      std::string& message) {
  PaymentGateway row;
  const record::ReadResult read = record::Lookup(db, row, {}, message);
  // Any result other than kFound is passed back unchanged, and account is left untouched.
  if (read != record::ReadResult::kFound) return read;
  account.code = row.Code;
  account.loginId = row.AccessTokenId;
  account.testAccount = flag::IsYes(row.IsTestAccount);
  // Notes whether the stored key was sealed before it is opened.
  account.keySealed = secrets::IsSealed(row.AccessPassword);
  // A failure to open the key turns a found row into kFailed. The account may already hold the
  // other fields by then.
  if (!secrets::Open(row.AccessPassword, account.transactionKey, message)) {
    message = "The card gateway's transaction key cannot be read. " + message +
              ". Enter the transaction key again in Payment Gateway Account Setup.";
    return record::ReadResult::kFailed;
  }
  return record::ReadResult::kFound;
}

bool SaveGatewayAccount(wcsDatabase& db, const GatewayAccount& account, std::string& message) {
  PaymentGateway row;
  // A row that could not be read is not missing: a second row must not be
  // added beside it.
  if (record::Lookup(db, row, {}, message) == record::ReadResult::kFailed) return false;
  std::string sealed;
  // Sealing happens before any field of row is set, so a sealing failure writes nothing.
  if (!secrets::Seal(account.transactionKey, sealed, message)) {
    message = "The card gateway's transaction key could not be sealed: " + message;
    return false;
  }
  row.Code = account.code;
  row.AccessTokenId = account.loginId;
  row.AccessPassword = sealed;
  row.IsTestAccount = flag::Text(account.testAccount);
  return record::Save(db, row, message) != 0;
}
