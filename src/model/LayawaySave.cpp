// The writes of layaway items: the item with its figures, its deletion, and
// the hand-over of an item paid in full as a settled sale.
#include <string>
#include <vector>

#include "db/SqlText.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/LayawayHandOver.h"
#include "model/OrderHeaderTables.h"
#include "model/OrderTotals.h"
#include "platform/Clock.h"
#include "platform/Flags.h"
#include "platform/Money.h"

namespace {

// Both the raw DELETE statements and the row lock use the table name from the descriptor, so they
// hit the same table that record::Save writes.
const std::string& Table() { return Layaway::Descriptor().table; }

// The stored item, read inside the caller's transaction after its lock;
// false with the reason when it cannot be read or is gone (kLayawayGone).
bool ReadItem(wcsDatabase& db, const std::string& key, Layaway& item, std::string& message) {
  // The row lock comes before the read, so the item read cannot change under this transaction
  // until it ends. A failed lock returns false without reading.
  if (!record::LockRow(db, Table(), key, message)) return false;
  // Found returns true, and missing is refused with kLayawayGone. Failed falls through to return
  // false, keeping the reason Find left in `message`.
  switch (record::Find(db, record::Equals("wcsuid", key), item, message)) {
    case record::ReadResult::kFound:
      return true;
    case record::ReadResult::kMissing:
      return record::Refuse(message, kLayawayGone);
    case record::ReadResult::kFailed:
      break;
  }
  return false;
}

// `has` is set only when the select succeeds. It is true when any payment row names this item in
// LayawayItemID.
bool HasPayments(wcsDatabase& db, const std::string& key, bool& has, std::string& message) {
  std::vector<OrderPayment> payments;
  if (!record::Select(db, record::Equals("LayawayItemID", key), payments, message)) return false;
  has = !payments.empty();
  return true;
}

}  // namespace

std::string LayawayNotPaidMessage(double remaining) {
  return "This layaway item has not been paid in full: " + money::Format(remaining) +
         " is still owed";
}

std::string LayawayOverpaidMessage(double remaining) {
  // An item already paid beyond its total shows 0 rather than a negative amount still owed.
  return "This payment is more than the " + money::Format(remaining < 0 ? 0 : remaining) +
         " still owed on this layaway item";
}

// A total of 100.00 with 40.00 paid gives 60.00. The result is negative when payments exceed the
// total.
double Layaway::Remaining() const { return money::RoundCents(ItemTotal - PaymentsTotal); }

int Layaway::Save(wcsDatabase& db, Layaway& item, std::string& message) {
  message.clear();
  // A copy is used so that a refusal or failed transaction leaves the caller's item untouched. The
  // copy is moved back only when everything succeeded.
  Layaway saved = item;
  const int quantity = WholeQuantity(saved.OrderQuantity);
  const LineTaxes taxes =
      ComputeLineTaxes(quantity, saved.UnitPrice, 0, flag::IsYes(saved.IsTaxExempt),
                       flag::IsYes(saved.VATIncluded), saved.VATAmountPerUnit, saved.Tax1Rate,
                       saved.Tax2Rate, saved.Tax3Rate, UsableDiscountRate(saved.DiscountRate));
  saved.Tax1Amount = taxes.tax1;
  saved.Tax2Amount = taxes.tax2;
  saved.Tax3Amount = taxes.tax3;
  // With quantity 2, a unit price of 10.00, added tax of 1.60 and a discount of 2.00, the total is
  // 20.00 + 1.60 − 2.00 = 19.60.
  saved.ItemTotal =
      money::RoundCents(quantity * saved.UnitPrice + taxes.AddedTax() - taxes.discount);
  // Validation runs before the transaction starts, so a record that will be refused never takes a
  // lock.
  if (!Descriptor().validate(db, saved, message)) return 0;
  const int ok = UnitOfWork::Run(db, message, [&] {
    // PaymentsTotal is never taken from the caller. It is 0 for a new item and the stored figure
    // for an existing one, so a save cannot change what the payments recorded.
    saved.PaymentsTotal = 0;
    if (!saved.wcsuid.empty()) {
      Layaway stored;
      if (!ReadItem(db, saved.wcsuid, stored, message)) return false;
      saved.PaymentsTotal = stored.PaymentsTotal;
      // An existing item's total may not be lowered below what was already paid on it. A shortfall
      // smaller than half of money::kTolerance still passes.
      if (saved.ItemTotal + money::kTolerance / 2 < stored.PaymentsTotal) {
        return record::Refuse(message, "The item's total cannot be less than what is paid on it");
      }
    }
    // record::Save has to report exactly 1 for the unit of work to succeed.
    return record::Save(db, saved, message) == 1;
  });
  // Only on success does the caller receive the computed taxes and total, the stored PaymentsTotal
  // and whatever record::Save wrote into the copy.
  if (ok) item = std::move(saved);
  return ok;
}

int Layaway::Delete(wcsDatabase& db, const std::string& key, std::string& message) {
  message.clear();
  // An empty key returns 0 with an empty message and never opens a transaction.
  if (key.empty()) return 0;
  return UnitOfWork::Run(db, message, [&] {
    Layaway stored;
    if (!ReadItem(db, key, stored, message)) return false;
    bool has = false;
    if (!HasPayments(db, key, has, message)) return false;
    // An item with any payment row is kept, so no payment is left pointing at a deleted item.
    if (has) return record::Refuse(message, kLayawayHasPayments);
    return record::Execute(db, "DELETE FROM " + Table() + " WHERE " + record::Equals("wcsuid", key),
                           message);
  });
}

int HandOverLayaway(wcsDatabase& db, const std::string& itemKey, const OrderSaveContext& context,
                    std::string& orderKey, std::string& message) {
  message.clear();
  if (itemKey.empty()) return 0;
  std::string key;
  // RunRetrying may run the body more than once. That is why `key` is cleared at the start of each
  // run and `orderKey` is written only after the final outcome.
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    key.clear();
    Layaway item;
    if (!ReadItem(db, itemKey, item, message)) return false;
    // An item still owing more than half of money::kTolerance is refused, and the message quotes
    // the rounded amount outstanding.
    if (item.Remaining() > money::kTolerance / 2) {
      return record::Refuse(message, LayawayNotPaidMessage(item.Remaining()));
    }
    // The sale of the piece, as the item priced it.
    OrderHeader order;
    // OrderHeader's validation refuses an OrderDate that is not exactly 8 characters long.
    order.OrderDate = wcsClock::DateText(wcsClock::Now());
    order.CustomerID = item.CustomerID;
    order.EmployeeID = context.loggedInEmployeeId;
    order.OrderType = "Pickup";
    order.OrderStatus = "New";
    // The order carries the item's key with kLayawayReference, so OrderHeader::FindByReference can
    // find the order by that key.
    order.ReferenceID = item.wcsuid;
    order.ReferenceType = kLayawayReference;
    OrderDetail line;
    line.ItemType = "SALE";
    line.ProductID = item.ProductID;
    line.Sku = item.Sku;
    line.CategoryID = item.CategoryID;
    line.Name = item.Name;
    line.OrderQuantity = item.OrderQuantity;
    // Shipped is set equal to ordered because the whole piece leaves with the customer now.
    line.ShippedQuantity = item.OrderQuantity;
    line.UnitPrice = item.UnitPrice;
    line.DiscountRate = item.DiscountRate;
    line.VATAmountPerUnit = item.VATAmountPerUnit;
    line.Tax1Rate = item.Tax1Rate;
    line.Tax2Rate = item.Tax2Rate;
    line.Tax3Rate = item.Tax3Rate;
    // The flags are passed through IsYes and back through Text, so the line stores the flag's
    // canonical text whatever spelling the item held.
    line.IsTaxExempt = flag::Text(flag::IsYes(item.IsTaxExempt));
    line.VATIncluded = flag::Text(flag::IsYes(item.VATIncluded));
    line.EmployeeID = context.loggedInEmployeeId;
    order.Lines.push_back(line);
    // Saved without payments: the instalments already lowered the
    // customer's balance when they were taken, so they move to the order as
    // they are, and the order's total raises the balance back to where it
    // started.
    OrderSaveContext save = context;
    save.settle = false;
    // A new order has no stamp to compare against.
    save.expectedStamp.clear();
    if (!OrderHeader::Save(db, order, false, message, save)) return false;
    // Every payment naming the item is moved onto the new order's key, which exists only after the
    // save above. PaymentsTotal is then recounted from those rows.
    if (!record::Execute(db,
                         "UPDATE " + OrderPayment::Descriptor().table +
                             " SET OrderID=" + sql::Quote(order.wcsuid) + " WHERE " +
                             record::Equals("LayawayItemID", item.wcsuid),
                         message) ||
        !OrderHeader::UpdatePaymentsTotal(db, order.wcsuid)) {
      // UpdatePaymentsTotal gives no reason of its own, so the database's last error is used when
      // nothing else set one.
      if (message.empty()) db.GetLastError(message);
      return false;
    }
    // Settling has to come after the payments move, because SetStatus refuses to settle while the
    // stored payments leave a balance due. The stamp is cleared because the recount above has just
    // moved it.
    OrderSaveContext settling = context;
    settling.expectedStamp.clear();
    if (!OrderHeader::SetStatus(db, order.wcsuid, "Settled", settling, message)) return false;
    // The item is deleted last, in the same unit of work as the order. A failure here therefore
    // fails the whole hand-over.
    if (!record::Execute(
            db, "DELETE FROM " + Table() + " WHERE " + record::Equals("wcsuid", item.wcsuid),
            message)) {
      return false;
    }
    key = order.wcsuid;
    return true;
  });
  if (ok) orderKey = key;
  return ok;
}
