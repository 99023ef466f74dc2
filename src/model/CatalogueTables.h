// The catalogue tables: what the business sells and buys. One header per
// group; this one brings them all in, with the few helpers they share.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/UnitOfWork.h"
#include "model/CatalogueFuel.h"
#include "model/CatalogueProducts.h"
#include "model/CataloguePurchasing.h"
#include "model/CatalogueTaxes.h"

namespace catalogue {

// True when an amount is written as zero (fixed-point text "0.00").
bool IsZeroAmount(double value);

}  // namespace catalogue

// Deletes a row (hard) of the current location together with the effect it
// had, all or nothing: the stored row is read, deleted, and `undo` gives its
// effect back. 0 when the row is not there or a step failed (`message` then
// holds the reason).
template <class T, class Undo>
int DeleteWithEffect(wcsDatabase& db, const std::string& key, std::string& message, Undo undo) {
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
    return undo(stored);
  });
}

namespace catalogue {

// False, with `message` saying why, when a live row other than the record
// itself has these values (`refusal`) or when the rows could not be read.
template <class T>
bool NoOtherLiveRow(wcsDatabase& db, const T& r,
                    const std::vector<std::pair<std::string, std::string>>& equals,
                    const std::string& refusal, std::string& message) {
  const record::RowList<T> rows = record::LoadAll<T>(db, equals);
  if (rows.Failed()) {
    message = "The database could not be read: " + rows.Failure();
    return false;
  }
  for (const T& other : rows) {
    if (other.wcsuid != r.wcsuid) {
      message = refusal;
      return false;
    }
  }
  return true;
}

}  // namespace catalogue
