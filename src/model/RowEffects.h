// Rows whose write moves a running figure (stock, a customer's balance):
// receipts into stock, adjustments, fulfilments, payments, refunds and
// returns. The row and its effect are written together, so that the figure
// always equals what the stored rows say.
//
// An effect is `bool(wcsDatabase&, const T& row, int direction, std::string&
// message)`: it applies the row's effect (direction +1) or gives it back (-1),
// by relative updates only.
#pragma once

#include <string>
#include <utility>

#include "db/UnitOfWork.h"
#include "model/Record.h"

// Saves the row and moves its effect inside the caller's transaction: a
// stored row's effect is given back first, as it was stored, then the new
// one's is applied as the row is stored. False, with the reason in `message`,
// when a step failed; false without a message when the stored row is gone
// (a row deleted meanwhile is not written again).
template <class T, class Effect>
bool SaveRowWithEffect(wcsDatabase& db, T& r, std::string& message, Effect effect) {
  T stored;
  const bool existing = !r.wcsuid.empty();
  if (existing) {
    const record::ReadResult read =
        record::Find(db, record::Equals("wcsuid", r.wcsuid), stored, message);
    if (read == record::ReadResult::kMissing) message.clear();
    if (read != record::ReadResult::kFound) return false;
  }
  if (!record::Save(db, r, message)) return false;
  if (existing && !effect(db, stored, -1, message)) return false;
  return effect(db, record::AsStored(r), +1, message);
}

// The same in a transaction of its own, after the caller's checks. The record
// takes the saved copy only when everything committed: after a rollback a new
// record still has no key, so that a retry inserts it again.
template <class T, class Effect>
int SaveWithEffect(wcsDatabase& db, T& r, std::string& message, Effect effect) {
  T saved = r;
  const int ok =
      UnitOfWork::Run(db, message, [&] { return SaveRowWithEffect(db, saved, message, effect); });
  if (ok) r = std::move(saved);
  return ok;
}

// Deletes a row (hard) of the current location and gives its effect back,
// all or nothing. 0 when the row is not there or a step failed (`message`
// then holds the reason).
template <class T, class Effect>
int DeleteWithEffect(wcsDatabase& db, const std::string& key, std::string& message, Effect effect) {
  message.clear();
  if (key.empty()) return 0;
  return UnitOfWork::Run(db, message, [&] {
    T stored;
    if (record::Find(db, record::Equals("wcsuid", key), stored, message) !=
        record::ReadResult::kFound) {
      return false;
    }
    if (!record::Execute(
            db, "DELETE FROM " + T::Descriptor().table + " WHERE " + record::Equals("wcsuid", key),
            message)) {
      return false;
    }
    return effect(db, stored, -1, message);
  });
}
