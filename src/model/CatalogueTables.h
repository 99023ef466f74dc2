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
#include "model/RowEffects.h"

namespace catalogue {

// True when an amount is written as zero (fixed-point text "0.00").
bool IsZeroAmount(double value);

}  // namespace catalogue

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
