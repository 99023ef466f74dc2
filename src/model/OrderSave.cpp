// The all-or-nothing writes of orders: the order save with its stock and
// balance effects, and the payments total. Loading with lines and the status
// change are in OrderStatus.cpp, the quotes in QuoteSave.cpp.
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
#include "model/OrderSteps.h"
#include "model/OrderTotals.h"
#include "model/PeopleTables.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"

namespace {

bool& StockRuleInForce() {
  static bool atFulfilment = false;
  return atFulfilment;
}

}  // namespace

bool StockLeavesAtFulfilment() { return StockRuleInForce(); }
void SetStockLeavesAtFulfilment(bool atFulfilment) { StockRuleInForce() = atFulfilment; }

namespace {

using ordersteps::ChangeStatusSteps;
using ordersteps::Effects;
using ordersteps::IsGiftCardLine;
using ordersteps::ReadStamp;
using record::Equals;

// The messages of the order save's refusals.
constexpr const char* kEmptyOrder = "Cart must contain at least one item";
constexpr const char* kVoidedOrder = kOrderVoided;
constexpr const char* kLinesNotLoaded =
    "The order's lines were not loaded; open the order again before saving it";

// ------------------------------------------------------------ order lines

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

}  // namespace

namespace ordersteps {

long long Cents(double amount) { return std::llround(amount * 100); }

bool IsGiftCardLine(const OrderDetail& line) {
  return text::EqualsNoCase(line.Sku, "giftcard") && !line.GiftCertificateID.empty();
}

bool ReadStamp(wcsDatabase& db, const std::string& key, std::string& stamp, std::string& message) {
  return ReadValue(db,
                   "SELECT updatedatetime FROM " + OrderHeader::Descriptor().table + " WHERE " +
                       Equals("wcsuid", key),
                   stamp, message);
}

}  // namespace ordersteps

namespace {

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

// The stored header's status, customer, total and change stamp, in one read.
record::ReadResult ReadStoredHeader(wcsDatabase& db, const std::string& key, OrderHeader& stored,
                                    std::string& stamp, std::string& message) {
  ReadOnlyCursor cursor(db, "SELECT OrderStatus,CustomerID,OrderTotal,updatedatetime FROM " +
                                OrderHeader::Descriptor().table + " WHERE " + record::LiveRows(db) +
                                " AND " + Equals("wcsuid", key));
  const bool found = cursor.Open() && cursor.Next();
  if (!cursor.Error().empty()) {  // a failed open says why too
    message = cursor.Error();
    db.SetLastError(message);
    return record::ReadResult::kFailed;
  }
  if (!found) return record::ReadResult::kMissing;
  stored.OrderStatus = cursor.Get(size_t{0});
  stored.CustomerID = cursor.Get(size_t{1});
  stored.OrderTotal = text::ToDouble(cursor.Get(size_t{2}));
  stamp = cursor.Get(size_t{3});
  return record::ReadResult::kFound;
}

// Steps 4 to 9 of the order save, inside its transaction.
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
        ReadStoredHeader(db, order.wcsuid, stored, previousStamp, message);
    if (read == record::ReadResult::kFailed) return false;
    // A row deleted meanwhile: nothing is written and there is no message,
    // as for any record whose row is gone.
    if (read == record::ReadResult::kMissing) return false;
    if (text::EqualsNoCase(stored.OrderStatus, "Voided"))
      return record::Refuse(message, kVoidedOrder);
    if (!context.expectedStamp.empty() && previousStamp != context.expectedStamp) {
      db.SetLastError(kOrderChangedElsewhere);
      return record::Refuse(message, kOrderChangedElsewhere);
    }
    effects.AddBalance(stored.CustomerID, -stored.OrderTotal);
  }

  // The header. Its stamp moves on every save, also within the millisecond
  // of the last one, so that a till holding the order from before is refused.
  const std::string stamp = existing ? record::NextStamp(wcsClock::Now(), previousStamp) : "";
  if (!record::Save(db, order, message, stamp)) return false;
  const std::string key = order.wcsuid;
  const std::string byOrder = Equals("OrderID", key);
  effects.AddBalance(order.CustomerID, money::Round(order.OrderTotal));
  if (existing) {
    order.LoadedStamp = stamp;
  } else if (!ReadStamp(db, key, order.LoadedStamp, message)) {
    return false;
  }

  // The stored lines: their stock taken back, then the lines deleted. What
  // the effects and the certificates need is read, not the whole rows.
  std::vector<OrderDetail> storedLines;
  if (existing) {
    if (!record::SelectSome(
            db, byOrder,
            {"ProductID", "OrderQuantity", "ItemType", "SerialNumber", "Sku", "GiftCertificateID"},
            storedLines, message)) {
      return false;
    }
    for (const OrderDetail& line : storedLines) {
      if (!effects.AddLine(db, line, -1, message)) return false;
    }
    // The rows read, by their keys: their stock was just taken back. The
    // order's key leads the condition: a server then finds them by its
    // index, as fast as by the order alone (the keys alone were slow there).
    std::string keys;
    for (const OrderDetail& line : storedLines) {
      keys += (keys.empty() ? "" : ",") + sql::Quote(line.wcsuid);
    }
    const std::string dropStored = "DELETE FROM " + OrderDetail::Descriptor().table + " WHERE " +
                                   byOrder + " AND wcsuid IN (" + keys + ")";
    if (!storedLines.empty() && !record::Execute(db, dropStored, message)) return false;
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
    // The line is in its stored form already (the save rounded the order
    // first), so taking its stored row back later moves exactly as much.
    if (!IsSoldUnit(line) && !effects.AddLine(db, line, +1, message)) return false;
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
  if (!ordersteps::InsertAddOns(db, order.Lines, key, message)) return false;
  return effects.Write(db, message);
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
  bool retry = false;
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    if (retry) saved = prepared;
    retry = true;
    if (!SaveOrderSteps(db, saved, savePayments, context, message)) return false;
    if (context.alongside && !context.alongside(db, saved, message)) return false;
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
  record::RoundToStored(line);
  for (OrderDetailAddOn& addOn : line.AddOns) record::RoundToStored(addOn);
}

void OrderHeader::RoundToStored(OrderHeader& order) {
  record::RoundToStored(order);
  for (OrderDetail& line : order.Lines) OrderDetail::RoundToStored(line);
  for (OrderPayment& payment : order.Payments) record::RoundToStored(payment);
  for (Refund& refund : order.Refunds) record::RoundToStored(refund);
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
  ordersteps::AttachAddOns(order.Lines, addOns);
  order.LinesLoaded = true;
  return 1;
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
