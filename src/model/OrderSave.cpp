// The all-or-nothing writes of orders and quotes: the order save with its
// stock and balance effects, loading with lines, the status change, the
// payments total, the quote save and the quote deletion.
#include "model/OrderSave.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/Movements.h"
#include "model/OrderHeaderTables.h"
#include "model/OrderTotals.h"
#include "model/PeopleTables.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"

namespace {

using record::Equals;

// The messages of the order save's refusals.
constexpr const char* kEmptyOrder = "Cart must contain at least one item";
constexpr const char* kVoidedOrder = kOrderVoided;
constexpr const char* kLinesNotLoaded =
    "The order's lines were not loaded; open the order again before saving it";

// ------------------------------------------------------------ order lines

// The line as its row holds it once written, CommissionRate with its own
// rule. A line's effect is computed from this form, so that taking it back
// from the stored row later moves exactly as much.
OrderDetail AsStored(const OrderDetail& line) {
  OrderDetail r = record::AsStored(line);
  r.CommissionRate = text::ToDouble(OrderDetail::CommissionRateText(line.CommissionRate));
  return r;
}

// The stock and balance moves of one order save, void or re-save. A line
// moves the product's stock by its whole quantity (out for a sale, in for a
// return), applied (+1) or taken back (-1); while stock moves at fulfilment
// (the fulfilment switch), the order's lines move none. The order moves its
// customer's balance by its stored, rounded OrderTotal (lines, surcharge
// and tip); its payments move it back down (OrderPayment). A serialized
// unit's ProductPart row is written at once, line by line; counts and
// balances are summed (in cents) and each product's count and each
// customer's balance written once with the net change.
class Effects {
 public:
  explicit Effects(bool stockAtFulfilment) : stockAtFulfilment_(stockAtFulfilment) {}

  bool AddLine(wcsDatabase& db, const OrderDetail& stored, int direction, std::string& message) {
    if (stockAtFulfilment_ || stored.ProductID.empty()) return true;
    const int quantity = WholeQuantity(stored.OrderQuantity);
    const int stock = direction * (IsReturnLine(stored) ? quantity : -quantity);
    if (!stored.SerialNumber.empty()) {
      return Product::AdjustStock(db, stored.ProductID, stored.SerialNumber, stock, message) != 0;
    }
    Add(stock_, stored.ProductID, stock);
    return true;
  }
  void AddBalance(const std::string& customer, double amount) {
    Add(balance_, customer, std::llround(money::RoundCents(amount) * 100));
  }
  // Rows are moved in key order, products before customers, in every save:
  // two tills never wait for each other's rows the other way round.
  bool Write(wcsDatabase& db, std::string& message) const {
    Sums stock = stock_, balance = balance_;
    std::sort(stock.begin(), stock.end());
    std::sort(balance.begin(), balance.end());
    // Every product of the order in one statement: one round trip to a server.
    if (!Product::AdjustStocks(db, stock, message)) return false;
    for (const auto& [customer, cents] : balance) {
      if (!movements::MoveBalance(db, customer, static_cast<double>(cents) / 100, message)) {
        return false;
      }
    }
    return true;
  }

 private:
  using Sums = std::vector<std::pair<std::string, long long>>;
  static void Add(Sums& sums, const std::string& key, long long amount) {
    for (auto& [k, total] : sums) {
      if (k == key) {
        total += amount;
        return;
      }
    }
    sums.emplace_back(key, amount);
  }
  bool stockAtFulfilment_;
  Sums stock_;
  Sums balance_;
};

// The refusals that need no database: an order without lines, a voided
// order, an existing order whose lines were never loaded (saving it would
// delete them), a fractional quantity where stock moves.
bool CheckOrder(wcsDatabase& db, const OrderHeader& order, std::string& message) {
  if (text::EqualsNoCase(order.OrderStatus, "Voided")) return record::Refuse(message, kVoidedOrder);
  if (!order.wcsuid.empty() && !order.LinesLoaded) return record::Refuse(message, kLinesNotLoaded);
  if (order.Lines.empty()) return record::Refuse(message, kEmptyOrder);
  for (const OrderDetail& line : order.Lines) {
    if (!line.ProductID.empty() && !movements::CheckWholeQuantity(line.OrderQuantity, message)) {
      return false;
    }
  }
  // A stored tender is not written again, but one changed in memory is
  // refused as a new one would be rather than silently kept as stored.
  for (OrderPayment payment : order.Payments) {
    if (payment.PaymentDate.empty()) payment.PaymentDate = "00000000";  // the save dates it
    if (!OrderPayment::Descriptor().validate(db, payment, message)) return false;
  }
  return true;
}

// The columns of a line as the order save writes them: CommissionRate with 6
// decimals above 0.01 and "0" otherwise.
std::vector<std::pair<std::string, std::string>> LineValues(const OrderDetail& line) {
  const TableDescriptor<OrderDetail>& d = OrderDetail::Descriptor();
  std::vector<std::pair<std::string, std::string>> values;
  values.reserve(d.columns.size());
  for (size_t i = 0; i < d.columns.size(); ++i) {
    auto p = std::get_if<double OrderDetail::*>(&d.bindings[i].member);
    values.emplace_back(d.columns[i].name,
                        p && *p == &OrderDetail::CommissionRate
                            ? OrderDetail::CommissionRateText(line.CommissionRate)
                            : record::ValueText(line, d.bindings[i]));
  }
  return values;
}

// ProductCost and CommissionRate of each line from its product, read in one
// statement; a line whose product cannot be found keeps its own values.
bool FillFromProducts(wcsDatabase& db, std::vector<OrderDetail>& lines, std::string& message) {
  std::set<std::string> keys;
  for (const OrderDetail& line : lines) {
    if (!line.ProductID.empty()) keys.insert(line.ProductID);
  }
  if (keys.empty()) return true;
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "" : ",") + sql::Quote(key);
  ReadOnlyCursor cursor(db, "SELECT wcsuid,ProductCost,CommissionRate FROM " +
                                Product::Descriptor().table + " WHERE " + record::LiveRows(db) +
                                " AND wcsuid IN (" + list + ")");
  if (!cursor.Open()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  std::vector<std::pair<std::string, std::pair<double, double>>> products;
  while (cursor.Next()) {
    products.push_back(
        {cursor.Get(size_t{0}),
         {text::ToDouble(cursor.Get(size_t{1})), text::ToDouble(cursor.Get(size_t{2}))}});
  }
  if (!cursor.Error().empty()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  for (OrderDetail& line : lines) {
    for (const auto& [key, figures] : products) {
      if (key != line.ProductID) continue;
      line.ProductCost = figures.first;
      line.CommissionRate = figures.second;
      break;
    }
  }
  return true;
}

// Whether a payment of the order's sequence is the stored row as it is.
bool SameTender(const OrderPayment& payment, const OrderPayment& row) {
  return payment.wcsuid == row.wcsuid &&
         money::Round(payment.PaymentAmount) == money::Round(row.PaymentAmount) &&
         payment.PaymentType == row.PaymentType &&
         payment.PaymentReferenceNo == row.PaymentReferenceNo &&
         payment.GatewayTransactionID == row.GatewayTransactionID &&
         payment.GatewayAuthorizationCode == row.GatewayAuthorizationCode;
}

// Whole cents of an amount, for comparisons that must not depend on how a
// double adds up.
long long Cents(double amount) { return std::llround(amount * 100); }

bool IsGiftCardLine(const OrderDetail& line) {
  return text::EqualsNoCase(line.Sku, "giftcard") && !line.GiftCertificateID.empty();
}

bool IsSoldUnit(const OrderDetail& line) {
  return !line.ProductID.empty() && !line.SerialNumber.empty() && !IsReturnLine(line);
}

// The condition of a unit that is still in stock: one whose flag is anything
// but "N" (units stored before the flag was kept count as in stock).
constexpr const char* kUnitInStock = "COALESCE(UPPER(IsInStock),'')<>'N'";

std::string UnitCondition(const OrderDetail& line) {
  return Equals("SerialNumber", line.SerialNumber) + " AND " + Equals("ProductID", line.ProductID);
}

// The first value of a query (empty when there is no row); false with the
// database's reason when the read fails.
bool ReadValue(wcsDatabase& db, const std::string& statement, std::string& value,
               std::string& message) {
  value.clear();
  ReadOnlyCursor cursor(db, statement);
  if (!cursor.Open()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  if (cursor.Next()) value = cursor.Get(size_t{0});
  if (!cursor.Error().empty()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  return true;
}

bool ReadCount(wcsDatabase& db, const std::string& statement, long long& count,
               std::string& message) {
  std::string value;
  if (!ReadValue(db, statement, value, message)) return false;
  count = std::llround(text::ToDouble(value));
  return true;
}

// The order's change stamp, for a write that builds on it.
bool ReadStamp(wcsDatabase& db, const std::string& key, std::string& stamp, std::string& message) {
  return ReadValue(db,
                   "SELECT updatedatetime FROM " + OrderHeader::Descriptor().table + " WHERE " +
                       Equals("wcsuid", key),
                   stamp, message);
}

// A sale line's unit that is not in stock: sold already, or no unit of
// the product at all.
bool RefuseUnit(wcsDatabase& db, const OrderDetail& line, std::string& message) {
  long long units = 0;
  if (!ReadCount(db,
                 "SELECT COUNT(*) FROM " + ProductPart::Descriptor().table + " WHERE " +
                     UnitCondition(line),
                 units, message)) {
    return false;
  }
  if (units == 0) {
    return record::Refuse(message,
                          "Serial Number " + line.SerialNumber + " is not a unit of this product");
  }
  return record::Refuse(message, UnitSoldMessage(line.SerialNumber));
}

// Takes the unit of a sale line out of stock, but only while it is in
// stock: when another till sold it meanwhile, the update waits for that
// till's lock, then finds the unit gone and the line is refused.
bool SellUnit(wcsDatabase& db, const OrderDetail& line, std::string& message) {
  if (!record::Execute(db,
                       "UPDATE " + ProductPart::Descriptor().table + " SET IsInStock='N' WHERE " +
                           UnitCondition(line) + " AND " + kUnitInStock,
                       message)) {
    return false;
  }
  return db.RowsAffected() > 0 || RefuseUnit(db, line, message);
}

// While stock moves at fulfilment the save moves no unit, but it does not
// sell one that is no longer in stock.
bool CheckUnitInStock(wcsDatabase& db, const OrderDetail& line, std::string& message) {
  long long units = 0;
  if (!ReadCount(db,
                 "SELECT COUNT(*) FROM " + ProductPart::Descriptor().table + " WHERE " +
                     UnitCondition(line) + " AND " + kUnitInStock,
                 units, message)) {
    return false;
  }
  return units > 0 || RefuseUnit(db, line, message);
}

// Deletes the certificate of a gift-card line that left a stored order:
// while it is waiting (its order never settled) it goes; a redeemable one
// goes only when no payment used it.
bool DropCertificate(wcsDatabase& db, const std::string& key, std::string& message) {
  if (!record::Execute(db,
                       "DELETE FROM " + GiftCertificate::Descriptor().table + " WHERE " +
                           Equals("wcsuid", key) + " AND isactive='N' AND " +
                           Equals("locationid", db.GetLocationCode()),
                       message)) {
    return false;
  }
  if (db.RowsAffected() > 0) return true;
  bool deleted = false;
  return GiftCertificate::DeleteIfUnused(db, key, deleted, message) != 0;
}

// Steps 4 to 9 of the order save, inside its transaction.
bool ChangeStatusSteps(wcsDatabase& db, const std::string& key, const std::string& status,
                       const OrderSaveContext& context, std::string& stamp, std::string& message);

bool SaveOrderSteps(wcsDatabase& db, OrderHeader& order, bool savePayments,
                    const OrderSaveContext& context, std::string& message) {
  // Totals.
  ComputeOrderTotals(order);
  order.PaymentsTotal = 0;
  for (const OrderPayment& payment : order.Payments) order.PaymentsTotal += payment.AmountPaid();

  const bool existing = !order.wcsuid.empty();
  Effects effects(context.fulfilmentFlag);
  std::string previousStamp;

  // The stored header, read inside the transaction: a voided order stays
  // voided whatever another screen still holds, and its stored total is
  // what its balance effect was.
  if (existing) {
    // Locked first: a till that saves the same order at this moment waits,
    // then reads what this save stored (its stamp and its total).
    if (!record::LockRow(db, OrderHeader::Descriptor().table, order.wcsuid, message)) return false;
    OrderHeader stored;
    const record::ReadResult read =
        record::Find(db, Equals("wcsuid", order.wcsuid), stored, message);
    if (read == record::ReadResult::kFailed) return false;
    // A row deleted meanwhile: nothing is written and there is no message,
    // as for any record whose row is gone.
    if (read == record::ReadResult::kMissing) return false;
    if (text::EqualsNoCase(stored.OrderStatus, "Voided"))
      return record::Refuse(message, kVoidedOrder);
    if (!ReadStamp(db, order.wcsuid, previousStamp, message)) {
      return false;
    }
    if (!context.expectedStamp.empty() && previousStamp != context.expectedStamp) {
      db.SetLastError(kOrderChangedElsewhere);
      return record::Refuse(message, kOrderChangedElsewhere);
    }
    effects.AddBalance(stored.CustomerID, -stored.OrderTotal);
  }

  // The header.
  if (!record::Save(db, order, message)) return false;
  const std::string key = order.wcsuid;
  const std::string byOrder = Equals("OrderID", key);
  effects.AddBalance(order.CustomerID, money::Round(order.OrderTotal));
  // The stamp moves on every save, also within the millisecond of the last
  // one, so that a till holding the order from before is refused.
  if (existing) {
    if (!record::TouchAfter(db, OrderHeader::Descriptor().table, key, previousStamp,
                            order.LoadedStamp, message)) {
      return false;
    }
  } else if (!ReadStamp(db, key, order.LoadedStamp, message)) {
    return false;
  }

  // The stored lines: their stock taken back, then the lines deleted.
  std::vector<OrderDetail> storedLines;
  if (existing) {
    if (!record::Select(db, byOrder, storedLines, message)) return false;
    for (const OrderDetail& line : storedLines) {
      if (!effects.AddLine(db, line, -1, message)) return false;
    }
    if (!storedLines.empty() &&
        !record::Execute(db,
                         "DELETE FROM " + OrderDetail::Descriptor().table + " WHERE " +
                             record::LiveRows(db) + " AND " + byOrder,
                         message)) {
      return false;
    }
  }

  // The lines, inserted anew with their effects.
  if (!FillFromProducts(db, order.Lines, message)) return false;
  for (OrderDetail& line : order.Lines) {
    // A unit is sold once: not again when another till sold it meanwhile.
    if (IsSoldUnit(line)) {
      if (!context.fulfilmentFlag) {
        if (!SellUnit(db, line, message)) return false;
      } else {
        const bool heldAlready =
            std::any_of(storedLines.begin(), storedLines.end(), [&](const OrderDetail& held) {
              return IsSoldUnit(held) && held.ProductID == line.ProductID &&
                     held.SerialNumber == line.SerialNumber;
            });
        if (!heldAlready && !CheckUnitInStock(db, line, message)) return false;
      }
    }
    line.wcsuid.clear();
    line.NativeID.clear();
    line.OrderID = key;
    line.CustomerID = order.CustomerID;
    if (line.EmployeeID.empty()) line.EmployeeID = context.loggedInEmployeeId;
    if (!context.fulfilmentFlag) line.ShippedQuantity = line.OrderQuantity;
    if (!record::SaveRow(db, OrderDetail::Descriptor().table, line.wcsuid, line.NativeID,
                         LineValues(line), message)) {
      return false;
    }
    if (!IsSoldUnit(line) && !effects.AddLine(db, AsStored(line), +1, message)) return false;
  }

  // A gift-card line taken out of the order takes its certificate along.
  for (const OrderDetail& line : storedLines) {
    if (!IsGiftCardLine(line)) continue;
    const bool kept = std::any_of(
        order.Lines.begin(), order.Lines.end(),
        [&](const OrderDetail& l) { return l.GiftCertificateID == line.GiftCertificateID; });
    if (!kept && !DropCertificate(db, line.GiftCertificateID, message)) return false;
  }

  // The payments. Each tender is a row of its own: a stored payment still in
  // the sequence stays as it is, a stored one that left the sequence goes
  // (its balance effect taken back), and each new one is inserted with its
  // effect. Saving the same payments again changes nothing.
  if (savePayments) {
    std::vector<OrderPayment> kept, stored;
    if (existing) {
      if (!record::Select(db, byOrder, stored, message)) return false;
      for (const OrderPayment& row : stored) {
        // A tender changed in memory is written anew in place of the stored one.
        const bool listed =
            std::any_of(order.Payments.begin(), order.Payments.end(),
                        [&](const OrderPayment& payment) { return SameTender(payment, row); });
        if (listed) {
          // The money paid against the order follows it to another customer.
          if (row.CustomerID != order.CustomerID) {
            effects.AddBalance(row.CustomerID, row.AmountPaid());
            effects.AddBalance(order.CustomerID, -row.AmountPaid());
            if (!record::Execute(db,
                                 "UPDATE " + OrderPayment::Descriptor().table +
                                     " SET CustomerID=" + sql::Quote(order.CustomerID) + " WHERE " +
                                     Equals("wcsuid", row.wcsuid),
                                 message)) {
              return false;
            }
          }
          kept.push_back(row);
          kept.back().CustomerID = order.CustomerID;
          continue;
        }
        effects.AddBalance(row.CustomerID, row.AmountPaid());
        if (!record::Execute(db,
                             "DELETE FROM " + OrderPayment::Descriptor().table + " WHERE " +
                                 Equals("wcsuid", row.wcsuid),
                             message)) {
          return false;
        }
      }
    }
    const std::string today = wcsClock::DateText(wcsClock::Now());
    std::vector<OrderPayment> saved;
    for (OrderPayment& payment : order.Payments) {
      if (!payment.wcsuid.empty()) {
        // A stored tender is kept as stored; one deleted meanwhile (in the
        // payment history) is not written again.
        const auto row = std::find_if(kept.begin(), kept.end(), [&](const OrderPayment& k) {
          return k.wcsuid == payment.wcsuid;
        });
        if (row != kept.end()) {
          saved.push_back(*row);
          continue;
        }
        if (std::none_of(stored.begin(), stored.end(),
                         [&](const OrderPayment& k) { return k.wcsuid == payment.wcsuid; })) {
          continue;
        }
        payment.wcsuid.clear();
      }
      payment.NativeID.clear();
      payment.OrderID = key;
      payment.CustomerID = order.CustomerID;
      if (payment.PaymentDate.empty()) payment.PaymentDate = today;
      if (payment.EmployeeID.empty()) payment.EmployeeID = context.loggedInEmployeeId;
      if (!OrderPayment::SaveInTransaction(db, payment, message)) {
        payment.wcsuid.clear();
        return false;
      }
      saved.push_back(payment);
    }
    order.Payments = std::move(saved);
    double paid = 0;
    for (const OrderPayment& payment : order.Payments) paid += payment.AmountPaid();
    if (money::Round(paid) != money::Round(order.PaymentsTotal)) {
      order.PaymentsTotal = paid;
      if (!record::Execute(db,
                           "UPDATE " + OrderHeader::Descriptor().table +
                               " SET PaymentsTotal=" + sql::Quote(record::FormatDecimal(paid)) +
                               " WHERE " + Equals("wcsuid", key),
                           message)) {
        return false;
      }
    }
  }

  // Money handed back with this save (the change of an over-payment): a
  // refund is written once; stored ones stay as they are.
  for (Refund& refund : order.Refunds) {
    if (!refund.wcsuid.empty()) continue;
    refund.OrderID = key;
    refund.CustomerID = order.CustomerID;
    if (refund.RefundDate.empty()) refund.RefundDate = wcsClock::DateText(wcsClock::Now());
    if (refund.EmployeeID.empty()) refund.EmployeeID = context.loggedInEmployeeId;
    if (!Refund::SaveInTransaction(db, refund, message)) {
      refund.wcsuid.clear();
      return false;
    }
  }

  // The add-ons of the lines.
  if (existing &&
      !record::Execute(db,
                       "DELETE FROM " + OrderDetailAddOn::Descriptor().table + " WHERE " + byOrder,
                       message)) {
    return false;
  }
  for (OrderDetail& line : order.Lines) {
    for (OrderDetailAddOn& addOn : line.AddOns) {
      addOn.wcsuid.clear();
      addOn.NativeID.clear();
      addOn.OrderID = key;
      addOn.OrderDetailID = line.wcsuid;
      if (!record::Save(db, addOn, message)) return false;
    }
  }
  return effects.Write(db, message);
}

// Hangs each add-on under the line whose key it names.
template <class Line, class AddOn>
void AttachAddOns(std::vector<Line>& lines, std::vector<AddOn>& addOns) {
  for (AddOn& addOn : addOns) {
    for (Line& line : lines) {
      if (line.wcsuid == addOn.OrderDetailID) {
        line.AddOns.push_back(std::move(addOn));
        break;
      }
    }
  }
}

}  // namespace

int OrderHeader::Save(wcsDatabase& db, OrderHeader& order, bool savePayments, std::string& message,
                      const OrderSaveContext& context) {
  message.clear();
  if (!Descriptor().validate(db, order, message)) return 0;
  if (!CheckOrder(db, order, message)) return 0;
  OrderHeader saved = order;
  RoundToStored(saved);
  if (saved.OrderType.empty()) saved.OrderType = "DineIn";
  if (saved.OrderStatus.empty()) saved.OrderStatus = "New";
  const OrderHeader prepared = saved;
  // Each attempt starts from the order as given (a retry after another till
  // got in the way must not keep the keys of the rolled-back one).
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    saved = prepared;
    if (!SaveOrderSteps(db, saved, savePayments, context, message)) return false;
    if (!context.settle || text::EqualsNoCase(saved.OrderStatus, "Settled")) return true;
    // Settled in the same transaction: saved and settled, or neither.
    OrderSaveContext settling = context;
    settling.expectedStamp.clear();  // the order as this save just stored it
    std::string stamp;
    if (!ChangeStatusSteps(db, saved.wcsuid, "Settled", settling, stamp, message)) return false;
    saved.OrderStatus = "Settled";
    saved.LoadedStamp = stamp;
    return true;
  });
  // After a rollback the record keeps its old keys, so a retry saves again.
  if (ok) {
    saved.LinesLoaded = true;
    order = std::move(saved);
  }
  return ok;
}

std::string BalanceDueMessage(double balance) {
  return "You must pay the balance of " + money::Format(balance) +
         " before you may settle this order";
}

std::string HeldPaymentMessage(double amount) {
  return "This order cannot be settled yet: a card payment of " + money::Format(amount) +
         " is held for review by the card gateway. Settle the order once the payment is "
         "approved.";
}

std::string CertificateSpentMessage(const std::string& number, double spent) {
  return "This sale cannot be voided: gift certificate " + number +
         " sold on it has already paid " + money::Format(spent) + ".";
}

std::string UnitSoldMessage(const std::string& serialNumber) {
  return "Serial number " + serialNumber +
         " has already been sold and is no longer in stock. Remove it from the order.";
}

double OrderHeader::NetPaid() const {
  double paid = 0;
  for (const OrderPayment& payment : Payments) {
    if (!payment.IsHeldForReview()) paid += payment.PaymentAmount;
  }
  for (const Refund& refund : Refunds) paid -= refund.RefundAmount;
  return money::Round(paid);
}

std::string OrderHeader::ChangeStamp(wcsDatabase& db, const std::string& key) {
  return record::ChangeStamp(db, Descriptor().table, key);
}

bool OrderHeader::Touch(wcsDatabase& db, const std::string& key, std::string& message) {
  return record::Touch(db, Descriptor().table, key, message);
}

void OrderDetail::RoundToStored(OrderDetail& line) {
  line = record::AsStored(line);
  for (OrderDetailAddOn& addOn : line.AddOns) addOn = record::AsStored(addOn);
}

void OrderHeader::RoundToStored(OrderHeader& order) {
  order = record::AsStored(order);
  for (OrderDetail& line : order.Lines) OrderDetail::RoundToStored(line);
  for (OrderPayment& payment : order.Payments) payment = record::AsStored(payment);
  for (Refund& refund : order.Refunds) refund = record::AsStored(refund);
}

int OrderHeader::LoadLines(wcsDatabase& db, OrderHeader& order) {
  order.Lines.clear();
  order.Payments.clear();
  order.Refunds.clear();
  if (order.wcsuid.empty()) return 1;
  std::string message;
  const std::string byOrder = Equals("OrderID", order.wcsuid);
  std::vector<OrderDetailAddOn> addOns;
  if (!record::Select(db, byOrder, order.Lines, message) ||
      !record::Select(db, byOrder, addOns, message) ||
      !record::Select(db, byOrder, order.Payments, message) ||
      !record::Select(db, byOrder, order.Refunds, message)) {
    order.Lines.clear();
    order.Payments.clear();
    order.Refunds.clear();
    return 0;
  }
  AttachAddOns(order.Lines, addOns);
  order.LinesLoaded = true;
  return 1;
}

namespace {

// Reads the order `key` with its lines, payments and refunds and its change
// stamp, inside the caller's transaction and after locking its row: a till
// saving the order at this moment is waited for, so that the stamp and the
// lines are those of one save.
bool ReadLocked(wcsDatabase& db, const std::string& key, OrderHeader& order, bool& found,
                std::string& message) {
  found = false;
  if (!record::LockRow(db, OrderHeader::Descriptor().table, key, message)) return false;
  const record::ReadResult read = record::Find(db, Equals("wcsuid", key), order, message);
  if (read == record::ReadResult::kFailed) return false;
  if (read == record::ReadResult::kMissing) return true;
  if (!OrderHeader::LoadLines(db, order)) {
    db.GetLastError(message);
    return false;
  }
  if (!ReadStamp(db, key, order.LoadedStamp, message)) {
    return false;
  }
  found = true;
  return true;
}

// Loads the order that `find` names, in one transaction (see ReadLocked).
int LoadLocked(wcsDatabase& db, OrderHeader& order,
               const std::function<bool(std::string& key, std::string& message)>& find) {
  OrderHeader loaded;
  bool found = false;
  std::string message;
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    record::Clear(loaded);
    std::string key;
    if (!find(key, message)) return false;
    return key.empty() || ReadLocked(db, key, loaded, found, message);
  });
  if (!ok || !found) {
    record::Clear(order);
    return 0;
  }
  order = std::move(loaded);
  return 1;
}

// The gift certificates sold on an order that a void would delete must not
// have paid for anything: what they paid for (at this location, on orders
// that are not voided, this order left out) is money the business gave.
bool CheckCertificatesUnspent(wcsDatabase& db, const OrderHeader& order, std::string& message) {
  for (const OrderDetail& line : order.Lines) {
    if (!IsGiftCardLine(line)) continue;
    std::vector<GiftCertificate> found;
    if (!record::SelectWhere(db,
                             Equals("locationid", db.GetLocationCode()) + " AND " +
                                 Equals("wcsuid", line.GiftCertificateID),
                             "NativeID ASC", found, message)) {
      return false;
    }
    if (found.empty()) continue;
    const std::string& number = found.front().CertificateNumber;
    std::vector<OrderPayment> payments;
    if (!record::Select(db,
                        "UPPER(PaymentType)='GIFTCARD' AND UPPER(PaymentReferenceNo)=" +
                            sql::Quote(text::ToUpperAscii(number)) + " AND COALESCE(OrderID,'')<>" +
                            sql::Quote(order.wcsuid) +
                            " AND COALESCE(OrderID,'') NOT IN (SELECT wcsuid FROM " +
                            OrderHeader::Descriptor().table + " WHERE UPPER(OrderStatus)='VOIDED')",
                        payments, message)) {
      return false;
    }
    double spent = 0;
    for (const OrderPayment& payment : payments) spent += payment.PaymentAmount;
    if (Cents(spent) > 0) return record::Refuse(message, CertificateSpentMessage(number, spent));
  }
  return true;
}

// Settling needs the order paid from its stored rows: no card charge held
// for review, and the payments less the change handed back cover the total
// to the cent.
bool CheckPaidInFull(const OrderHeader& order, std::string& message) {
  double held = 0;
  for (const OrderPayment& payment : order.Payments) {
    if (payment.IsHeldForReview()) held += payment.PaymentAmount;
  }
  if (Cents(held) > 0) return record::Refuse(message, HeldPaymentMessage(held));
  const double balance = money::RoundCents(order.OrderTotal - order.NetPaid());
  if (Cents(balance) > 1) return record::Refuse(message, BalanceDueMessage(balance));
  return true;
}

// Whether a tender goes back to the customer as money when its order is
// voided: a card payment is voided at the gateway and a certificate's
// payment counts no more, so their effect is simply undone.
bool HandedBack(const OrderPayment& payment) {
  return !text::EqualsNoCase(payment.PaymentType, kCreditCardType) &&
         !movements::IsGiftCardType(payment.PaymentType);
}

// What a void gives back: the stock of the lines, the order's total and its
// payments off the balance (the payment rows stay as the record of money
// taken), a refund row for each handed-back tender less the change already
// handed back, and the certificates sold on the order.
bool GiveBack(wcsDatabase& db, const OrderHeader& order, const OrderSaveContext& context,
              std::string& message) {
  Effects effects(context.fulfilmentFlag);
  for (const OrderDetail& line : order.Lines) {
    if (!effects.AddLine(db, line, -1, message)) return false;
  }
  effects.AddBalance(order.CustomerID, -order.OrderTotal);
  if (!effects.Write(db, message)) return false;

  // The change went out of the drawer in cash: it comes first off the cash
  // tendered, then off the other tenders handed back; what is left of it
  // (change given on a card or certificate) is owed back by the customer.
  long long change = 0;
  for (const Refund& refund : order.Refunds) change += Cents(refund.RefundAmount);
  std::vector<long long> back(order.Payments.size(), 0);
  for (size_t i = 0; i < order.Payments.size(); ++i) {
    if (HandedBack(order.Payments[i])) back[i] = Cents(order.Payments[i].PaymentAmount);
  }
  for (bool cash : {true, false}) {
    for (size_t i = 0; i < order.Payments.size() && change > 0; ++i) {
      if (text::EqualsNoCase(order.Payments[i].PaymentType, kCashType) != cash) continue;
      const long long taken = std::min(change, back[i]);
      back[i] -= taken;
      change -= taken;
    }
  }
  const std::string today = wcsClock::DateText(wcsClock::Now());
  for (size_t i = 0; i < order.Payments.size(); ++i) {
    const OrderPayment& payment = order.Payments[i];
    if (!HandedBack(payment)) {
      if (!movements::MoveBalance(db, payment.CustomerID, payment.AmountPaid(), message)) {
        return false;
      }
      continue;
    }
    if (back[i] <= 1) continue;
    Refund refund;
    refund.CustomerID = payment.CustomerID;
    refund.EmployeeID = context.loggedInEmployeeId;
    refund.OrderID = order.wcsuid;
    refund.Note = kVoidRefundNote;
    refund.RefundDate = today;
    refund.PaymentType = payment.PaymentType;
    refund.RefundAmount = static_cast<double>(back[i]) / 100;
    if (!Refund::SaveInTransaction(db, refund, message)) return false;
  }
  if (change > 0 &&
      !movements::MoveBalance(db, order.CustomerID, -static_cast<double>(change) / 100, message)) {
    return false;
  }
  for (const OrderDetail& line : order.Lines) {
    if (!IsGiftCardLine(line)) continue;
    bool deleted = false;
    if (!GiftCertificate::DeleteIfUnused(db, line.GiftCertificateID, deleted, message)) {
      return false;
    }
  }
  return true;
}

// The status change inside the caller's transaction: the order's row is
// locked first and the order read after the lock, so a second till voiding
// the same order waits, then finds it voided, and a void racing another
// till's save gives back what that save stored. `stamp` takes the order's
// new change stamp.
bool ChangeStatusSteps(wcsDatabase& db, const std::string& key, const std::string& status,
                       const OrderSaveContext& context, std::string& stamp, std::string& message) {
  const bool voiding = text::EqualsNoCase(status, "Voided");
  const bool settling = text::EqualsNoCase(status, "Settled");
  OrderHeader order;
  bool found = false;
  if (!ReadLocked(db, key, order, found, message)) return false;
  if (!found) return record::Refuse(message, kOrderNotFound);
  if (text::EqualsNoCase(order.OrderStatus, "Voided")) return record::Refuse(message, kOrderVoided);
  if (!context.expectedStamp.empty() && order.LoadedStamp != context.expectedStamp) {
    return record::Refuse(message, kOrderChangedElsewhere);
  }
  if (text::EqualsNoCase(order.OrderStatus, status)) {
    stamp = order.LoadedStamp;
    return true;
  }
  if (settling && !CheckPaidInFull(order, message)) return false;
  if (voiding && !CheckCertificatesUnspent(db, order, message)) return false;
  std::string assignment = "OrderStatus=" + sql::Quote(status);
  if (voiding) assignment += ",ReferenceID='',ReferenceType=''";
  if (!record::Execute(db,
                       "UPDATE " + OrderHeader::Descriptor().table + " SET " + assignment +
                           " WHERE " + Equals("wcsuid", key),
                       message) ||
      !record::TouchAfter(db, OrderHeader::Descriptor().table, key, order.LoadedStamp, stamp,
                          message)) {
    return false;
  }
  if (voiding) return GiveBack(db, order, context, message);
  // Settling makes the certificates sold on the order redeemable.
  if (!settling) return true;
  for (const OrderDetail& line : order.Lines) {
    if (!IsGiftCardLine(line)) continue;
    if (!GiftCertificate::Activate(db, line.GiftCertificateID, message)) return false;
  }
  return true;
}

}  // namespace

int OrderHeader::CheckVoidable(wcsDatabase& db, const std::string& key, std::string& message) {
  message.clear();
  OrderHeader order;
  if (!LoadByWcsuid(db, order, key)) return record::Refuse(message, kOrderNotFound);
  if (text::EqualsNoCase(order.OrderStatus, "Voided")) return record::Refuse(message, kOrderVoided);
  return CheckCertificatesUnspent(db, order, message) ? 1 : 0;
}

int OrderHeader::LoadByNativeID(wcsDatabase& db, OrderHeader& order, const std::string& number) {
  const std::string trimmed = text::TrimSpace(number);
  if (trimmed.empty()) {
    record::Clear(order);
    return 0;
  }
  return LoadLocked(db, order, [&](std::string& key, std::string& message) {
    OrderHeader header;
    const record::ReadResult read = record::Find(db, Equals("NativeID", trimmed), header, message);
    key = header.wcsuid;
    return read != record::ReadResult::kFailed;
  });
}

int OrderHeader::LoadByWcsuid(wcsDatabase& db, OrderHeader& order, const std::string& key) {
  if (key.empty()) {
    record::Clear(order);
    return 0;
  }
  return LoadLocked(db, order, [&](std::string& found, std::string&) {
    found = key;
    return true;
  });
}

int OrderHeader::SetStatus(wcsDatabase& db, const std::string& key, const std::string& status,
                           const OrderSaveContext& context) {
  std::string message;
  return SetStatus(db, key, status, context, message);
}

int OrderHeader::SetStatus(wcsDatabase& db, const std::string& key, const std::string& status,
                           const OrderSaveContext& context, std::string& message) {
  message.clear();
  // Every refusal leaves its own reason, also as the database's last error,
  // never an older one.
  auto refuse = [&](const std::string& reason) {
    message = reason;
    db.SetLastError(message);
    return 0;
  };
  if (text::TrimSpace(status).empty()) return refuse(kOrderStatusNotSet);
  if (key.empty()) return refuse(kOrderNotFound);
  // The answers that write nothing need no write lock: a voided order never
  // changes, the status it has already succeeds.
  {
    OrderHeader current;
    const record::ReadResult read = record::Find(db, Equals("wcsuid", key), current, message);
    if (read == record::ReadResult::kFailed) {
      return refuse(message.empty() ? std::string("The order could not be read") : message);
    }
    if (read == record::ReadResult::kMissing) return refuse(kOrderNotFound);
    if (text::EqualsNoCase(current.OrderStatus, "Voided")) return refuse(kOrderVoided);
    if (text::EqualsNoCase(current.OrderStatus, status)) return 1;
  }
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    std::string stamp;
    return ChangeStatusSteps(db, key, status, context, stamp, message);
  });
  if (ok) return 1;
  if (message.empty()) db.GetLastError(message);
  if (message.empty()) message = "The order's status could not be changed";
  db.SetLastError(message);
  return 0;
}

int OrderHeader::UpdatePaymentsTotal(wcsDatabase& db, const std::string& key) {
  if (key.empty()) return 0;
  std::string message;
  OrderHeader order;
  if (record::Find(db, Equals("wcsuid", key), order, message) != record::ReadResult::kFound) {
    return 0;
  }
  // Summed and written in one transaction, the order's stamp moved with it.
  return UnitOfWork::RunRetrying(db, message, [&] {
    std::vector<OrderPayment> payments;
    if (!record::LockRow(db, Descriptor().table, key, message) ||
        !record::Select(db, Equals("OrderID", key), payments, message)) {
      return false;
    }
    double total = 0;
    for (const OrderPayment& payment : payments) total += payment.AmountPaid();
    return record::Execute(db,
                           "UPDATE " + Descriptor().table +
                               " SET PaymentsTotal=" + sql::Quote(record::FormatDecimal(total)) +
                               " WHERE " + Equals("wcsuid", key),
                           message) &&
           Touch(db, key, message);
  });
}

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
    for (QuoteDetail& line : saved.Lines) {
      for (QuoteDetailAddOn& addOn : line.AddOns) {
        addOn.wcsuid.clear();
        addOn.NativeID.clear();
        addOn.OrderID = key;
        addOn.OrderDetailID = line.wcsuid;
        if (!record::Save(db, addOn, message)) return false;
      }
    }
    return true;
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
  AttachAddOns(quote.Lines, addOns);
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
