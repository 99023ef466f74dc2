// The all-or-nothing writes of quotes: the save with its lines and add-ons,
// the load, the deletion and the mark of a quote that became an order.
#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/OrderSave.h"
#include "model/OrderSteps.h"
#include "model/OrderTotals.h"
#include "platform/Flags.h"

using record::Equals;

namespace {

// The quotes table name, taken from the descriptor so that every statement in this file addresses
// the same table.
const std::string& Table() { return QuoteHeader::Descriptor().table; }

// What the stored quote is now: whether it is there, converted, and its
// change stamp. False with the reason when it cannot be read.
struct StoredQuote {
  bool found = false;
  bool converted = false;
  std::string stamp;
};
// The error is checked at Open and again after Next: a failed fetch also makes Next return false,
// and without the second check it would read as a quote that is not there.
bool ReadStored(wcsDatabase& db, const std::string& key, StoredQuote& stored,
                std::string& message) {
  // Reset first, so a missing row leaves found and converted false and the stamp empty, rather
  // than values from an earlier call.
  stored = StoredQuote{};
  ReadOnlyCursor cursor(
      db, "SELECT IsConverted,updatedatetime FROM " + Table() + " WHERE " + Equals("wcsuid", key));
  if (!cursor.Open()) {
    message = cursor.Error();
    return false;
  }
  if (cursor.Next()) {
    stored.found = true;
    stored.converted = flag::IsYes(cursor.Get(size_t{0}));
    stored.stamp = cursor.Get(size_t{1});
  }
  if (!cursor.Error().empty()) {
    message = cursor.Error();
    return false;
  }
  return true;
}

// Inside a transaction: the stored quote may still change (it is there, not
// converted, and carries `stamp` when one is given). Locks its row first.
bool CheckChangeable(wcsDatabase& db, const std::string& key, const std::string& stamp,
                     std::string& message) {
  StoredQuote stored;
  // Locking before reading keeps another transaction from converting or saving the quote between
  // this check and the caller's writes.
  if (!record::LockRow(db, Table(), key, message) || !ReadStored(db, key, stored, message)) {
    return false;
  }
  if (!stored.found) return record::Refuse(message, kQuoteGone);
  if (stored.converted) return record::Refuse(message, kQuoteConverted);
  // An empty stamp skips the comparison. Otherwise a stored updatedatetime that differs from the
  // one read at load means the quote was saved elsewhere in between.
  if (!stamp.empty() && stored.stamp != stamp)
    return record::Refuse(message, kRecordChangedElsewhere);
  return true;
}

// Both line tables are keyed by the quote's wcsuid, but the add-ons keep it in their OrderID
// column. The && stops at the first failed delete.
bool DeleteLines(wcsDatabase& db, const std::string& key, std::string& message) {
  return record::Execute(
             db,
             "DELETE FROM " + QuoteDetail::Descriptor().table + " WHERE " + Equals("QuoteID", key),
             message) &&
         record::Execute(db,
                         "DELETE FROM " + QuoteDetailAddOn::Descriptor().table + " WHERE " +
                             Equals("OrderID", key),
                         message);
}

}  // namespace

bool QuoteHeader::Converted() const { return flag::IsYes(IsConverted); }

int QuoteHeader::Save(wcsDatabase& db, QuoteHeader& quote, std::string& message,
                      const OrderSaveContext& context) {
  message.clear();
  if (!Descriptor().validate(db, quote, message)) return 0;
  // The work is done on a copy, so the caller's quote stays as it was when any step fails. Only on
  // success is the copy moved back, with its new key and stamp.
  QuoteHeader saved = quote;
  const int ok = UnitOfWork::Run(db, message, [&] {
    // Totals are computed before the header is written, so the stored header agrees with the lines
    // written after it.
    ComputeQuoteTotals(saved);
    // An empty wcsuid marks a new quote: it gets no change check and has no old lines to delete.
    // Its key is read back from saved after record::Save.
    const bool existing = !saved.wcsuid.empty();
    if (existing && !CheckChangeable(db, saved.wcsuid, saved.LoadedStamp, message)) return false;
    if (!record::Save(db, saved, message)) return false;
    const std::string key = saved.wcsuid;
    // Lines are rewritten, not merged: all old lines and add-ons go, then every current line is
    // inserted again.
    if (existing && !DeleteLines(db, key, message)) return false;
    for (QuoteDetail& line : saved.Lines) {
      // Clearing each line's keys makes it save as a new row under this quote.
      line.wcsuid.clear();
      line.NativeID.clear();
      line.QuoteID = key;
      line.CustomerID = saved.CustomerID;
      // A line with no employee is credited to the logged-in employee.
      if (line.EmployeeID.empty()) line.EmployeeID = context.loggedInEmployeeId;
      if (!record::Save(db, line, message)) return false;
    }
    StoredQuote stored;
    // The stamp is read again after all writes, so this caller's next save passes the stamp
    // comparison in CheckChangeable.
    if (!ordersteps::InsertAddOns(db, saved.Lines, key, message) ||
        !ReadStored(db, key, stored, message)) {
      return false;
    }
    saved.LoadedStamp = stored.stamp;
    return true;
  });
  if (ok) quote = std::move(saved);
  return ok;
}

namespace {

// Header, lines and add-ons are read in one unit of work. On any failure, including a quote that
// is not found, the quote is cleared with its lines and stamp and the result is 0; the message is
// dropped.
int LoadQuote(wcsDatabase& db, QuoteHeader& quote, const std::string& condition) {
  std::string message;
  std::vector<QuoteDetailAddOn> addOns;
  QuoteHeader loaded;
  const int ok = UnitOfWork::Run(db, message, [&] {
    if (record::Find(db, condition, loaded, message) != record::ReadResult::kFound) return false;
    const std::string& key = loaded.wcsuid;
    if (!record::Select(db, Equals("QuoteID", key), loaded.Lines, message) ||
        !record::Select(db, Equals("OrderID", key), addOns, message)) {
      return false;
    }
    StoredQuote stored;
    if (!ReadStored(db, key, stored, message)) return false;
    loaded.LoadedStamp = stored.stamp;
    return true;
  });
  if (!ok) {
    record::Clear(quote);
    quote.Lines.clear();
    quote.LoadedStamp.clear();
    return 0;
  }
  // Add-ons are attached to their lines only once every read has succeeded.
  ordersteps::AttachAddOns(loaded.Lines, addOns);
  quote = std::move(loaded);
  return 1;
}

}  // namespace

int QuoteHeader::LoadByWcsuid(wcsDatabase& db, QuoteHeader& quote, const std::string& key) {
  // An empty key clears the quote and returns 0 without a query.
  if (key.empty()) {
    record::Clear(quote);
    return 0;
  }
  return LoadQuote(db, quote, Equals("wcsuid", key));
}

int QuoteHeader::LoadByNativeID(wcsDatabase& db, QuoteHeader& quote, const std::string& number) {
  if (number.empty()) {
    record::Clear(quote);
    return 0;
  }
  return LoadQuote(db, quote, Equals("NativeID", number));
}

int QuoteHeader::Delete(wcsDatabase& db, const std::string& key, std::string& message) {
  message.clear();
  if (key.empty()) return 0;
  return UnitOfWork::Run(db, message, [&] {
    StoredQuote stored;
    if (!ReadStored(db, key, stored, message)) return false;
    // A missing quote is not refused here; the deletes simply match no rows.
    if (stored.converted) return record::Refuse(message, kQuoteConverted);
    return record::Execute(db, "DELETE FROM " + Table() + " WHERE " + Equals("wcsuid", key),
                           message) &&
           DeleteLines(db, key, message);
  });
}

// The same deletion, with the reason discarded.
int QuoteHeader::Delete(wcsDatabase& db, const std::string& key) {
  std::string message;
  return Delete(db, key, message);
}

// Unlike Save and Delete, this opens no unit of work of its own and runs inside whatever the
// caller has open.
bool QuoteHeader::MarkConverted(wcsDatabase& db, const std::string& key, std::string& message) {
  StoredQuote stored;
  if (!record::LockRow(db, Table(), key, message) || !ReadStored(db, key, stored, message)) {
    return false;
  }
  if (!stored.found) return record::Refuse(message, kQuoteGone);
  if (stored.converted) return record::Refuse(message, kQuoteConverted);
  return record::Execute(
             db, "UPDATE " + Table() + " SET IsConverted='Y' WHERE " + Equals("wcsuid", key),
             message) &&
         record::Touch(db, Table(), key, message);
}
