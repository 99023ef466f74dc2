// The all-or-nothing writes of quotes: the save with its lines and add-ons,
// the load and the deletion.
#include <string>
#include <vector>

#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/OrderSave.h"
#include "model/OrderSteps.h"
#include "model/OrderTotals.h"

using record::Equals;

int QuoteHeader::Save(wcsDatabase& db, QuoteHeader& quote, std::string& message,
                      const OrderSaveContext& context) {
  message.clear();
  if (!Descriptor().validate(db, quote, message)) return 0;
  QuoteHeader saved = quote;
  const int ok = UnitOfWork::Run(db, message, [&] {
    ComputeQuoteTotals(saved);
    const bool existing = !saved.wcsuid.empty();
    if (!record::Save(db, saved, message)) return false;
    const std::string key = saved.wcsuid;
    if (existing && (!record::Execute(db,
                                      "DELETE FROM " + QuoteDetail::Descriptor().table + " WHERE " +
                                          Equals("QuoteID", key),
                                      message) ||
                     !record::Execute(db,
                                      "DELETE FROM " + QuoteDetailAddOn::Descriptor().table +
                                          " WHERE " + Equals("OrderID", key),
                                      message))) {
      return false;
    }
    for (QuoteDetail& line : saved.Lines) {
      line.wcsuid.clear();
      line.NativeID.clear();
      line.QuoteID = key;
      line.CustomerID = saved.CustomerID;
      if (line.EmployeeID.empty()) line.EmployeeID = context.loggedInEmployeeId;
      if (!record::Save(db, line, message)) return false;
    }
    return ordersteps::InsertAddOns(db, saved.Lines, key, message);
  });
  if (ok) quote = std::move(saved);
  return ok;
}

int QuoteHeader::LoadByWcsuid(wcsDatabase& db, QuoteHeader& quote, const std::string& key) {
  std::string message;
  std::vector<QuoteDetailAddOn> addOns;
  if (key.empty() ||
      record::Find(db, Equals("wcsuid", key), quote, message) != record::ReadResult::kFound ||
      !record::Select(db, Equals("QuoteID", key), quote.Lines, message) ||
      !record::Select(db, Equals("OrderID", key), addOns, message)) {
    record::Clear(quote);
    return 0;
  }
  ordersteps::AttachAddOns(quote.Lines, addOns);
  return 1;
}

int QuoteHeader::Delete(wcsDatabase& db, const std::string& key) {
  if (key.empty()) return 0;
  std::string message;
  return UnitOfWork::Run(db, message, [&] {
    return record::Execute(db,
                           "DELETE FROM " + Descriptor().table + " WHERE " + Equals("wcsuid", key),
                           message) &&
           record::Execute(db,
                           "DELETE FROM " + QuoteDetail::Descriptor().table + " WHERE " +
                               Equals("QuoteID", key),
                           message) &&
           record::Execute(db,
                           "DELETE FROM " + QuoteDetailAddOn::Descriptor().table + " WHERE " +
                               Equals("OrderID", key),
                           message);
  });
}
