// The all-or-nothing writes of orders and quotes: the order save with its
// stock and balance effects, loading with lines, the status change, the
// payments total, the quote save and the quote deletion.
#include "model/OrderSave.h"

#include <algorithm>
#include <cmath>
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
constexpr const char* kVoidedOrder = "This order has been voided and cannot be changed";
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

// Steps 4 to 9 of the order save, inside its transaction.
bool SaveOrderSteps(wcsDatabase& db, OrderHeader& order, bool savePayments,
                    const OrderSaveContext& context, std::string& message) {
  // Totals.
  ComputeOrderTotals(order);
  order.PaymentsTotal = 0;
  for (const OrderPayment& payment : order.Payments) order.PaymentsTotal += payment.PaymentAmount;

  const bool existing = !order.wcsuid.empty();
  Effects effects(context.fulfilmentFlag);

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
    if (!context.expectedStamp.empty() &&
        OrderHeader::ChangeStamp(db, order.wcsuid) != context.expectedStamp) {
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

  // The stored lines: their stock taken back, then the lines deleted.
  if (existing) {
    std::vector<OrderDetail> stored;
    if (!record::Select(db, byOrder, stored, message)) return false;
    for (const OrderDetail& line : stored) {
      if (!effects.AddLine(db, line, -1, message)) return false;
    }
    if (!stored.empty() &&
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
    if (!effects.AddLine(db, AsStored(line), +1, message)) return false;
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
            effects.AddBalance(row.CustomerID, row.PaymentAmount);
            effects.AddBalance(order.CustomerID, -row.PaymentAmount);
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
        effects.AddBalance(row.CustomerID, row.PaymentAmount);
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
    for (const OrderPayment& payment : order.Payments) paid += payment.PaymentAmount;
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
    return SaveOrderSteps(db, saved, savePayments, context, message);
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
  for (const OrderPayment& payment : Payments) paid += payment.PaymentAmount;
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

int OrderHeader::LoadByNativeID(wcsDatabase& db, OrderHeader& order, const std::string& number) {
  std::string message;
  if (text::TrimSpace(number).empty() ||
      record::Find(db, Equals("NativeID", text::TrimSpace(number)), order, message) !=
          record::ReadResult::kFound ||
      !LoadLines(db, order)) {
    record::Clear(order);
    return 0;
  }
  return 1;
}

int OrderHeader::LoadByWcsuid(wcsDatabase& db, OrderHeader& order, const std::string& key) {
  std::string message;
  if (key.empty() ||
      record::Find(db, Equals("wcsuid", key), order, message) != record::ReadResult::kFound ||
      !LoadLines(db, order)) {
    record::Clear(order);
    return 0;
  }
  return 1;
}

int OrderHeader::SetStatus(wcsDatabase& db, const std::string& key, const std::string& status,
                           const OrderSaveContext& context) {
  if (status.empty()) return 0;
  const bool voiding = text::EqualsNoCase(status, "Voided");
  std::string message;
  // The answers that write nothing need no write lock: a voided order never
  // changes, the status it has already succeeds.
  {
    OrderHeader current;
    if (key.empty() ||
        record::Find(db, Equals("wcsuid", key), current, message) != record::ReadResult::kFound ||
        text::EqualsNoCase(current.OrderStatus, "Voided")) {
      return 0;
    }
    if (text::EqualsNoCase(current.OrderStatus, status)) return 1;
  }
  // The order is read again inside the transaction, so that what the void
  // gives back is what is stored at that moment, whatever another till did.
  return UnitOfWork::RunRetrying(db, message, [&] {
    OrderHeader order;
    if (!LoadByWcsuid(db, order, key)) return false;
    if (text::EqualsNoCase(order.OrderStatus, "Voided")) return false;
    if (text::EqualsNoCase(order.OrderStatus, status)) return true;
    std::string assignment = "OrderStatus=" + sql::Quote(status);
    if (voiding) assignment += ",ReferenceID='',ReferenceType=''";
    if (!record::Execute(db,
                         "UPDATE " + Descriptor().table + " SET " + assignment + " WHERE " +
                             Equals("wcsuid", key),
                         message)) {
      return false;
    }
    if (!voiding) {
      // Settling makes the certificates sold on the order redeemable.
      if (!text::EqualsNoCase(status, "Settled")) return true;
      for (const OrderDetail& line : order.Lines) {
        if (!text::EqualsNoCase(line.Sku, "giftcard") || line.GiftCertificateID.empty()) continue;
        if (!GiftCertificate::Activate(db, line.GiftCertificateID, message)) return false;
      }
      return true;
    }
    // A voided order leaves stock and balances as if it had never been
    // saved: its lines' stock comes back, and its total and its payments
    // come off the balance (the payment rows stay as the record of money
    // taken).
    Effects effects(context.fulfilmentFlag);
    for (const OrderDetail& line : order.Lines) {
      if (!effects.AddLine(db, line, -1, message)) return false;
    }
    effects.AddBalance(order.CustomerID, -order.OrderTotal);
    if (!effects.Write(db, message)) return false;
    // The money taken goes back. A card payment was voided at the gateway
    // and a gift certificate's payment counts no more once its order is
    // voided: their balance effect is simply undone. Cash and the other
    // tenders are handed back, which a refund row per tender records (with
    // its own balance effect), less the change already handed back.
    double change = 0;
    for (const Refund& refund : order.Refunds) change += refund.RefundAmount;
    const std::string today = wcsClock::DateText(wcsClock::Now());
    for (const OrderPayment& payment : order.Payments) {
      if (text::EqualsNoCase(payment.PaymentType, kCreditCardType) ||
          movements::IsGiftCardType(payment.PaymentType)) {
        if (!movements::MoveBalance(db, payment.CustomerID, payment.PaymentAmount, message)) {
          return false;
        }
        continue;
      }
      double amount = payment.PaymentAmount;
      if (text::EqualsNoCase(payment.PaymentType, kCashType)) {
        const double taken = std::min(change, amount);
        amount -= taken;
        change -= taken;
      }
      if (amount <= money::kTolerance) continue;
      Refund refund;
      refund.CustomerID = payment.CustomerID;
      refund.EmployeeID = context.loggedInEmployeeId;
      refund.OrderID = order.wcsuid;
      refund.Note = kVoidRefundNote;
      refund.RefundDate = today;
      refund.PaymentType = payment.PaymentType;
      refund.RefundAmount = amount;
      if (!Refund::SaveInTransaction(db, refund, message)) return false;
    }
    // The certificates sold on a voided order go with it, unless a payment
    // used them already.
    for (const OrderDetail& line : order.Lines) {
      if (!text::EqualsNoCase(line.Sku, "giftcard") || line.GiftCertificateID.empty()) continue;
      bool deleted = false;
      if (!GiftCertificate::DeleteIfUnused(db, line.GiftCertificateID, deleted, message)) {
        return false;
      }
    }
    return true;
  });
}

int OrderHeader::UpdatePaymentsTotal(wcsDatabase& db, const std::string& key) {
  if (key.empty()) return 0;
  std::string message;
  OrderHeader order;
  if (record::Find(db, Equals("wcsuid", key), order, message) != record::ReadResult::kFound) {
    return 0;
  }
  std::vector<OrderPayment> payments;
  if (!record::Select(db, Equals("OrderID", key), payments, message)) return 0;
  double total = 0;
  for (const OrderPayment& payment : payments) total += payment.PaymentAmount;
  return db.ExecuteSQL("UPDATE " + Descriptor().table +
                       " SET PaymentsTotal=" + sql::Quote(record::FormatDecimal(total)) +
                       " WHERE " + Equals("wcsuid", key));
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
