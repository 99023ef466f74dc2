#include "model/PaymentTables.h"

#include <algorithm>
#include <cmath>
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
#include "model/RowEffects.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"

namespace {

using record::Refuse;

using money::IsGiven;

// An amount in whole cents, as its column holds it.
long long Cents(double amount) { return std::llround(money::RoundCents(amount) * 100); }

using movements::MoveBalance;
using movements::MoveStock;

// What the rows do to the running figures (see RowEffects.h): a payment
// comes off the customer's balance, a refund goes onto it, a fulfilment's
// units leave stock.
bool PayIntoBalance(wcsDatabase& db, const OrderPayment& r, int direction, std::string& message) {
  return MoveBalance(db, r.CustomerID, -direction * r.AmountPaid(), message);
}

bool RefundIntoBalance(wcsDatabase& db, const Refund& r, int direction, std::string& message) {
  return MoveBalance(db, r.CustomerID, direction * money::Round(r.RefundAmount), message);
}

bool FulfilFromStock(wcsDatabase& db, const OrderFullfilment& r, int direction,
                     std::string& message) {
  return MoveStock(db, r.ProductID, r.SerialNumber, -direction * movements::Units(r.Quantity),
                   message);
}

// Validates, then runs `step` on a copy of the record between begin and
// commit; the record takes the saved copy only when everything committed.
template <class T, class Step>
int SaveAllOrNothing(wcsDatabase& db, T& r, std::string& message, Step step) {
  const auto& validate = T::Descriptor().validate;
  if (validate && !validate(db, r, message)) return 0;
  T saved = r;
  const int ok = UnitOfWork::Run(db, message, [&] { return step(db, saved, message) != 0; });
  if (ok) r = std::move(saved);
  return ok;
}

}  // namespace

bool OrderPayment::IsHeldForReview() const {
  return text::EqualsNoCase(PaymentType, kCreditCardType) &&
         GatewayStatusCode == kHeldForReviewCode;
}

double OrderPayment::AmountPaid() const {
  return IsHeldForReview() ? 0 : money::RoundCents(PaymentAmount);
}

std::string OrderPayment::ReceivedCondition(const std::string& alias) {
  return "NOT (UPPER(COALESCE(" + alias + "PaymentType," + sql::Quote("") +
         "))=" + sql::Quote(text::ToUpperAscii(kCreditCardType)) + " AND COALESCE(" + alias +
         "GatewayStatusCode," + sql::Quote("") + ")=" + sql::Quote(kHeldForReviewCode) + ")";
}

const TableDescriptor<OrderPayment>& OrderPayment::Descriptor() {
  static const TableDescriptor<OrderPayment> d = [] {
    using R = OrderPayment;
    TableDescriptor<R> t;
    t.table = "OrderPayment";
    t.deletion = Deletion::kHard;
    t.Varchar("OrderID", 40, &R::OrderID)
        .Varchar("LayawayItemID", 40, &R::LayawayItemID)
        .Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("PaymentType", 40, &R::PaymentType)
        .Varchar("PaymentMethodName", 40, &R::PaymentMethodName)
        .Varchar("PaymentReferenceNo", 100, &R::PaymentReferenceNo)
        .Varchar("PaymentDate", 10, &R::PaymentDate)
        .Varchar("GatewayTransactionID", 100, &R::GatewayTransactionID)
        .Varchar("GatewayAuthorizationCode", 100, &R::GatewayAuthorizationCode)
        .Varchar("GatewayCancelAuthorizationCode", 100, &R::GatewayCancelAuthorizationCode)
        .Varchar("GatewayStatusCode", 50, &R::GatewayStatusCode)
        .Varchar("GatewayErrorText", 150, &R::GatewayErrorText)
        .Varchar("GatewayAuthorizationType", 50, &R::GatewayAuthorizationType)
        .Varchar("GatewayID", 40, &R::GatewayID)
        .Decimal("PaymentAmount", &R::PaymentAmount);
    t.Index("OrderID").Index("CustomerID").Index("PaymentDate");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.PaymentDate.size() != 8) return Refuse(message, "Payment date is invalid");
      // Taken to the cent first: a cent is a payment, less is none.
      if (Cents(r.PaymentAmount) < 1) return Refuse(message, "Payment amount cannot be zero");
      if (r.PaymentType.empty()) return Refuse(message, "Payment Type is not set");
      return true;
    };
    return t;
  }();
  return d;
}

namespace {

// Writes into the total column of the order (or layaway item) the sum of
// what the live payments that name it count for as money received, summed
// in whole cents.
template <class Owner>
bool RecomputePaymentsTotal(wcsDatabase& db, const std::string& ownerColumn,
                            const std::string& ownerKey, std::string& message) {
  if (ownerKey.empty()) return true;
  std::vector<OrderPayment> payments;
  if (!record::Select(db, record::Equals(ownerColumn, ownerKey), payments, message)) {
    return false;
  }
  long long cents = 0;
  for (const OrderPayment& payment : payments) cents += Cents(payment.AmountPaid());
  return record::Execute(db,
                         "UPDATE " + Owner::Descriptor().table + " SET PaymentsTotal=" +
                             sql::Quote(money::Format(static_cast<double>(cents) / 100)) +
                             " WHERE " + record::Equals("wcsuid", ownerKey),
                         message);
}

// Whether the order is voided: its void already gave back the balance
// effect of its payments.
bool OrderIsVoided(wcsDatabase& db, const std::string& orderKey, bool& voided,
                   std::string& message) {
  voided = false;
  if (orderKey.empty()) return true;
  ReadOnlyCursor cursor(
      db, "SELECT OrderStatus FROM OrderHeader WHERE " + record::Equals("wcsuid", orderKey));
  if (!cursor.Open()) {
    message = cursor.Error();
    return false;
  }
  if (cursor.Next()) voided = text::EqualsNoCase(cursor.Get(size_t{0}), "Voided");
  if (!cursor.Error().empty()) {
    message = cursor.Error();
    return false;
  }
  return true;
}

// A settled order that a deleted payment leaves short is open ("New")
// again, so that it can be paid.
bool ReopenUnpaidOrder(wcsDatabase& db, const std::string& orderKey, std::string& message) {
  if (orderKey.empty()) return true;
  OrderHeader order;
  const record::ReadResult read =
      record::Find(db, record::Equals("wcsuid", orderKey), order, message);
  if (read != record::ReadResult::kFound) return read == record::ReadResult::kMissing;
  if (!text::EqualsNoCase(order.OrderStatus, "Settled")) return true;
  std::vector<Refund> refunds;
  if (!record::Select(db, record::Equals("OrderID", orderKey), refunds, message)) return false;
  double given = 0;
  for (const Refund& refund : refunds) given += refund.RefundAmount;
  if (order.OrderTotal - (order.PaymentsTotal - given) <= money::kTolerance) return true;
  return record::Execute(db,
                         "UPDATE " + OrderHeader::Descriptor().table +
                             " SET OrderStatus='New' WHERE " + record::Equals("wcsuid", orderKey),
                         message);
}

// What a payment written or deleted means to the order (or layaway item) it
// belongs to: the payments total summed anew and the order's change stamp
// moved, so that a screen holding the order is told at its save.
bool PaymentsChanged(wcsDatabase& db, const std::string& orderKey, const std::string& layawayKey,
                     std::string& message) {
  return RecomputePaymentsTotal<OrderHeader>(db, "OrderID", orderKey, message) &&
         RecomputePaymentsTotal<Layaway>(db, "LayawayItemID", layawayKey, message) &&
         OrderHeader::Touch(db, orderKey, message);
}

// Inside a payment's transaction, before its row is written: locks the
// layaway item the payment is for, so that two tills paying it at once take
// turns and the second sees what the first paid.
bool LockLayaway(wcsDatabase& db, const std::string& layawayKey, std::string& message) {
  return layawayKey.empty() ||
         record::LockRow(db, Layaway::Descriptor().table, layawayKey, message);
}

// After a payment of the layaway item was written: its payments (held card
// charges too, which count once approved) may not come to more than the
// item's total.
bool CheckLayawayNotOverpaid(wcsDatabase& db, const std::string& layawayKey,
                             const OrderPayment& written, std::string& message) {
  if (layawayKey.empty()) return true;
  Layaway item;
  const record::ReadResult read =
      record::Find(db, record::Equals("wcsuid", layawayKey), item, message);
  if (read == record::ReadResult::kFailed) return false;
  if (read == record::ReadResult::kMissing) return Refuse(message, kLayawayGone);
  std::vector<OrderPayment> payments;
  if (!record::Select(db, record::Equals("LayawayItemID", layawayKey), payments, message)) {
    return false;
  }
  long long paid = 0;
  for (const OrderPayment& payment : payments) paid += Cents(payment.PaymentAmount);
  if (paid <= Cents(item.ItemTotal)) return true;
  const double before = static_cast<double>(paid - Cents(written.PaymentAmount)) / 100;
  return Refuse(message, LayawayOverpaidMessage(money::RoundCents(item.ItemTotal - before)));
}

// Locks the orders' rows first (in key order, empty keys left out), as the
// order save does: a payment written meanwhile at another till waits for the
// order rather than the other way round.
bool LockOrders(wcsDatabase& db, std::vector<std::string> keys, std::string& message) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const std::string& key : keys) {
    if (!key.empty() && !record::LockRow(db, OrderHeader::Descriptor().table, key, message)) {
      return false;
    }
  }
  return true;
}

// The order's change stamp as it is stored now (empty for an order that is
// gone); false with the reason when it cannot be read.
bool ReadStamp(wcsDatabase& db, const std::string& orderKey, std::string& stamp,
               std::string& message) {
  stamp.clear();
  ReadOnlyCursor cursor(db, "SELECT updatedatetime FROM " + OrderHeader::Descriptor().table +
                                " WHERE " + record::Equals("wcsuid", orderKey));
  if (cursor.Open() && cursor.Next()) stamp = cursor.Get(size_t{0});
  if (cursor.Error().empty()) return true;
  message = cursor.Error();
  db.SetLastError(message);
  return false;
}

// Inside the transaction of a charge stored or dropped: locks the order and
// checks that it is there, not voided and (when the screen gave its stamp)
// as the screen loaded it.
bool CheckChargeOrder(wcsDatabase& db, const std::string& orderKey, const std::string& stamp,
                      OrderHeader& order, std::string& message) {
  if (!LockOrders(db, {orderKey}, message)) return false;
  const record::ReadResult read =
      record::Find(db, record::Equals("wcsuid", orderKey), order, message);
  if (read == record::ReadResult::kFailed) return false;
  if (read == record::ReadResult::kFound && text::EqualsNoCase(order.OrderStatus, "Voided")) {
    db.SetLastError(kChargeOnVoidedOrder);
    return Refuse(message, kChargeOnVoidedOrder);
  }
  std::string now;
  if (read == record::ReadResult::kFound && !stamp.empty() &&
      !ReadStamp(db, orderKey, now, message)) {
    return false;
  }
  if (read == record::ReadResult::kMissing || (!stamp.empty() && now != stamp)) {
    db.SetLastError(kOrderChangedElsewhere);
    return Refuse(message, kOrderChangedElsewhere);
  }
  return true;
}

// Deletes the stored payment's row and gives back its effects (see
// OrderPayment::Delete), inside the caller's transaction; its order is
// locked already. False with an empty message when another till deleted the
// row first.
bool DeletePaymentSteps(wcsDatabase& db, const OrderPayment& stored, std::string& message) {
  if (!record::Execute(db,
                       "DELETE FROM " + OrderPayment::Descriptor().table + " WHERE " +
                           record::Equals("wcsuid", stored.wcsuid),
                       message)) {
    return false;
  }
  if (db.RowsAffected() == 0) {
    message.clear();
    return false;
  }
  bool voided = false;
  if (!OrderIsVoided(db, stored.OrderID, voided, message)) return false;
  if (!voided && !MoveBalance(db, stored.CustomerID, stored.AmountPaid(), message)) return false;
  return PaymentsChanged(db, stored.OrderID, stored.LayawayItemID, message) &&
         ReopenUnpaidOrder(db, stored.OrderID, message);
}

// The stored payment `key`, read inside the transaction: false for a row
// that is gone (with an empty message) or a failed read.
bool ReadPayment(wcsDatabase& db, const std::string& key, OrderPayment& stored,
                 std::string& message) {
  const record::ReadResult read = record::Find(db, record::Equals("wcsuid", key), stored, message);
  if (read == record::ReadResult::kMissing) message.clear();
  return read == record::ReadResult::kFound;
}

}  // namespace

int OrderPayment::SaveInTransaction(wcsDatabase& db, OrderPayment& r, std::string& message) {
  // The amount as its column holds it: what is checked is what is stored.
  r.PaymentAmount = money::RoundCents(r.PaymentAmount);
  if (!Descriptor().validate(db, r, message)) return 0;
  if (!movements::CheckCertificatePayment(db, r, message)) return 0;
  // The name of the first method of the payment's type.
  std::vector<PaymentMethod> methods;
  const std::string ofType = record::Matches("PaymentType", r.PaymentType);
  if (!ofType.empty() && !record::Select(db, ofType, methods, message)) return 0;
  if (!methods.empty()) r.PaymentMethodName = methods.front().Name;
  return SaveRowWithEffect(db, r, message, PayIntoBalance) ? 1 : 0;
}

int OrderPayment::Save(wcsDatabase& db, OrderPayment& r, std::string& message) {
  message.clear();
  OrderPayment prepared = r;
  prepared.PaymentAmount = money::RoundCents(prepared.PaymentAmount);
  if (!Descriptor().validate(db, prepared, message)) return 0;
  OrderPayment saved;
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    saved = prepared;
    // The order the row named before, if it moves to another one.
    OrderPayment stored;
    if (!saved.wcsuid.empty() && record::Find(db, record::Equals("wcsuid", saved.wcsuid), stored,
                                              message) == record::ReadResult::kFailed) {
      return false;
    }
    if (!LockOrders(db, {saved.OrderID, stored.OrderID}, message) ||
        !LockLayaway(db, saved.LayawayItemID, message) || !SaveInTransaction(db, saved, message) ||
        !PaymentsChanged(db, saved.OrderID, saved.LayawayItemID, message) ||
        !CheckLayawayNotOverpaid(db, saved.LayawayItemID, saved, message)) {
      return false;
    }
    if (stored.OrderID == saved.OrderID && stored.LayawayItemID == saved.LayawayItemID) return true;
    return PaymentsChanged(db, stored.OrderID == saved.OrderID ? "" : stored.OrderID,
                           stored.LayawayItemID == saved.LayawayItemID ? "" : stored.LayawayItemID,
                           message);
  });
  if (ok) r = std::move(saved);
  return ok;
}

int OrderPayment::Delete(wcsDatabase& db, const std::string& key, std::string& message) {
  message.clear();
  if (key.empty()) return 0;
  return UnitOfWork::RunRetrying(db, message, [&] {
    OrderPayment stored;
    return ReadPayment(db, key, stored, message) && LockOrders(db, {stored.OrderID}, message) &&
           DeletePaymentSteps(db, stored, message);
  });
}

int OrderPayment::Delete(wcsDatabase& db, const std::string& key) {
  std::string message;
  return Delete(db, key, message);
}

int OrderPayment::StoreCharge(wcsDatabase& db, OrderPayment& payment, std::string& stamp,
                              std::string& message) {
  message.clear();
  OrderPayment prepared = payment;
  prepared.PaymentAmount = money::RoundCents(prepared.PaymentAmount);
  if (prepared.PaymentDate.empty()) prepared.PaymentDate = wcsClock::DateText(wcsClock::Now());
  if (!Descriptor().validate(db, prepared, message)) return 0;
  OrderPayment saved;
  std::string newStamp;
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    saved = prepared;
    newStamp = stamp;
    if (!saved.OrderID.empty()) {
      OrderHeader order;
      if (!CheckChargeOrder(db, saved.OrderID, stamp, order, message)) return false;
      saved.CustomerID = order.CustomerID;
    }
    if (!LockLayaway(db, saved.LayawayItemID, message) || !SaveInTransaction(db, saved, message) ||
        !PaymentsChanged(db, saved.OrderID, saved.LayawayItemID, message) ||
        !CheckLayawayNotOverpaid(db, saved.LayawayItemID, saved, message)) {
      return false;
    }
    return saved.OrderID.empty() || ReadStamp(db, saved.OrderID, newStamp, message);
  });
  if (!ok) return 0;
  payment = std::move(saved);
  stamp = newStamp;
  return 1;
}

int OrderPayment::DropCharge(wcsDatabase& db, const std::string& key, std::string& stamp,
                             std::string& message) {
  message.clear();
  if (key.empty()) return 0;
  std::string newStamp;
  const int ok = UnitOfWork::RunRetrying(db, message, [&] {
    newStamp = stamp;
    OrderPayment stored;
    if (!ReadPayment(db, key, stored, message)) return false;
    if (!stored.OrderID.empty()) {
      OrderHeader order;
      if (!CheckChargeOrder(db, stored.OrderID, stamp, order, message)) return false;
    }
    if (!DeletePaymentSteps(db, stored, message)) return false;
    return stored.OrderID.empty() || ReadStamp(db, stored.OrderID, newStamp, message);
  });
  if (!ok) return 0;
  stamp = newStamp;
  return 1;
}

int OrderPayment::RecordApproval(wcsDatabase& db, const std::string& key,
                                 const std::string& statusCode, const std::string& reasonText,
                                 std::string& message) {
  message.clear();
  if (key.empty()) return 0;
  if (text::TrimSpace(statusCode) != kApprovedCode) return Refuse(message, kChargeNotApproved);
  return UnitOfWork::RunRetrying(db, message, [&] {
    OrderPayment stored;
    if (!ReadPayment(db, key, stored, message)) return false;
    if (!stored.IsHeldForReview()) return true;
    if (!LockOrders(db, {stored.OrderID}, message)) return false;
    // Only the approval that finds the charge still held applies it: one
    // recorded twice (or at two tills) counts once.
    if (!record::Execute(db,
                         "UPDATE " + Descriptor().table +
                             " SET GatewayStatusCode=" + sql::Quote(kApprovedCode) +
                             ",GatewayErrorText=" + sql::Quote(reasonText.substr(0, 150)) +
                             " WHERE " + record::Equals("wcsuid", key) +
                             " AND GatewayStatusCode=" + sql::Quote(kHeldForReviewCode),
                         message)) {
      return false;
    }
    if (db.RowsAffected() == 0) return true;
    stored.GatewayStatusCode = kApprovedCode;
    bool voided = false;
    if (!OrderIsVoided(db, stored.OrderID, voided, message)) return false;
    if (!voided && !MoveBalance(db, stored.CustomerID, -stored.AmountPaid(), message)) {
      return false;
    }
    return PaymentsChanged(db, stored.OrderID, stored.LayawayItemID, message);
  });
}

int OrderPayment::RecordCancel(wcsDatabase& db, const std::string& key, const std::string& code,
                               std::string& message) {
  const std::string noted = text::TrimSpace(code).empty() ? "VOIDED" : text::TrimSpace(code);
  return record::Execute(db,
                         "UPDATE " + Descriptor().table + " SET GatewayCancelAuthorizationCode=" +
                             sql::Quote(noted.substr(0, 100)) + " WHERE " +
                             record::Equals("wcsuid", key),
                         message)
             ? 1
             : 0;
}

const TableDescriptor<Returns>& Returns::Descriptor() {
  static const TableDescriptor<Returns> d = [] {
    using R = Returns;
    TableDescriptor<R> t;
    t.table = "Returns";
    // The returns history deletes a return permanently.
    t.deletion = Deletion::kHard;
    t.Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("SerialNumber", 40, &R::SerialNumber)
        .Varchar("InvoiceItemID", 40, &R::InvoiceItemID)
        .Varchar("ReturnsBatchID", 40, &R::ReturnsBatchID)
        .Decimal("Quantity", &R::Quantity)
        .Decimal("UnitPrice", &R::UnitPrice)
        .Decimal("AddOnsPricePerUnit", &R::AddOnsPricePerUnit)
        .Decimal("VATAmountPerUnit", &R::VATAmountPerUnit)
        .Decimal("Tax1Rate", &R::Tax1Rate)
        .Decimal("Tax2Rate", &R::Tax2Rate)
        .Decimal("Tax3Rate", &R::Tax3Rate)
        .Decimal("DiscountRate", &R::DiscountRate)
        .Varchar("IsTaxExempt", 1, &R::IsTaxExempt)
        .Varchar("VATIncluded", 1, &R::VATIncluded);
    t.Index("CustomerID")
        .Index("EmployeeID")
        .Index("ProductID")
        .Index("SerialNumber")
        .Index("InvoiceItemID")
        .Index("ReturnsBatchID");
    return t;
  }();
  return d;
}

// What a stand-alone return does: its units come back into stock (its unit,
// with a serial number) and its amount comes off the customer's balance.
bool ApplyReturn(wcsDatabase& db, const Returns& r, int direction, std::string& message) {
  return MoveStock(db, r.ProductID, r.SerialNumber, direction * movements::Units(r.Quantity),
                   message) &&
         MoveBalance(db, r.CustomerID, -direction * ComputeReturnAmount(r), message);
}

int Returns::Save(wcsDatabase& db, Returns& r, std::string& message) {
  message.clear();
  if (!movements::CheckWholeQuantity(r.Quantity, message)) return 0;
  return SaveWithEffect(db, r, message, ApplyReturn);
}

int Returns::Delete(wcsDatabase& db, const std::string& key, std::string& message) {
  return DeleteWithEffect<Returns>(db, key, message, ApplyReturn);
}

int Returns::Delete(wcsDatabase& db, const std::string& key) {
  std::string message;
  return Delete(db, key, message);
}

const TableDescriptor<Refund>& Refund::Descriptor() {
  static const TableDescriptor<Refund> d = [] {
    using R = Refund;
    TableDescriptor<R> t;
    t.table = "Refund";
    t.deletion = Deletion::kHard;
    t.Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("OrderID", 40, &R::OrderID)
        .Varchar("ReturnsBatchID", 40, &R::ReturnsBatchID)
        .Varchar("Note", 80, &R::Note)
        .Varchar("RefundDate", 10, &R::RefundDate)
        .Varchar("PaymentType", 40, &R::PaymentType)
        .Decimal("RefundAmount", &R::RefundAmount);
    t.Index("CustomerID").Index("OrderID").Index("ReturnsBatchID");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.RefundDate.size() != 8) return Refuse(message, "Refund date is invalid");
      // Taken to the cent first, then it must be above 0.01.
      if (Cents(r.RefundAmount) <= 1) return Refuse(message, "Refund amount cannot be zero");
      return true;
    };
    return t;
  }();
  return d;
}

int Refund::SaveInTransaction(wcsDatabase& db, Refund& r, std::string& message) {
  // The amount as its column holds it: what is checked is what is stored.
  r.RefundAmount = money::RoundCents(r.RefundAmount);
  if (!Descriptor().validate(db, r, message)) return 0;
  return SaveRowWithEffect(db, r, message, RefundIntoBalance) ? 1 : 0;
}

int Refund::Save(wcsDatabase& db, Refund& r, std::string& message) {
  message.clear();
  return SaveAllOrNothing(db, r, message, &Refund::SaveInTransaction);
}

int Refund::Delete(wcsDatabase& db, const std::string& key, std::string& message) {
  return DeleteWithEffect<Refund>(db, key, message, RefundIntoBalance);
}

int Refund::Delete(wcsDatabase& db, const std::string& key) {
  std::string message;
  return Delete(db, key, message);
}

const TableDescriptor<Layaway>& Layaway::Descriptor() {
  static const TableDescriptor<Layaway> d = [] {
    using R = Layaway;
    TableDescriptor<R> t;
    t.table = "Layaway";
    // The layaway screen deletes an item that has no payments.
    t.deletion = Deletion::kHard;
    t.Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("Sku", 40, &R::Sku)
        .Varchar("CategoryID", 40, &R::CategoryID)
        .References("Category")
        .Varchar("Name", 60, &R::Name)
        .Decimal("OrderQuantity", &R::OrderQuantity)
        .Decimal("UnitPrice", &R::UnitPrice)
        .Decimal("DiscountRate", &R::DiscountRate)
        .Decimal("VATAmountPerUnit", &R::VATAmountPerUnit)
        .Decimal("Tax1Amount", &R::Tax1Amount)
        .Decimal("Tax1Rate", &R::Tax1Rate)
        .Decimal("Tax2Amount", &R::Tax2Amount)
        .Decimal("Tax2Rate", &R::Tax2Rate)
        .Decimal("Tax3Amount", &R::Tax3Amount)
        .Decimal("Tax3Rate", &R::Tax3Rate)
        .Varchar("IsTaxExempt", 1, &R::IsTaxExempt)
        .Varchar("VATIncluded", 1, &R::VATIncluded)
        .Decimal("PaymentsTotal", &R::PaymentsTotal)
        .Decimal("ItemTotal", &R::ItemTotal);
    t.Index("CustomerID").Index("Sku").Index("ProductID").Index("Name");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.Sku.empty()) return Refuse(message, "Sku is invalid");
      if (r.ProductID.empty()) return Refuse(message, "Product ID is ivalid");
      if (!IsGiven(r.OrderQuantity)) return Refuse(message, "Quantity cannot be zero");
      return true;
    };
    return t;
  }();
  return d;
}

const TableDescriptor<OrderFullfilment>& OrderFullfilment::Descriptor() {
  static const TableDescriptor<OrderFullfilment> d = [] {
    using R = OrderFullfilment;
    TableDescriptor<R> t;
    t.table = "OrderFullfilment";
    t.deletion = Deletion::kNone;
    t.Varchar("CustomerID", 40, &R::CustomerID)
        .References("Customer")
        .Varchar("EmployeeID", 40, &R::EmployeeID)
        .References("Employee")
        .Varchar("OrderID", 40, &R::OrderID)
        .Varchar("ProductID", 40, &R::ProductID)
        .References("Product")
        .Varchar("SerialNumber", 40, &R::SerialNumber)
        .Decimal("Quantity", &R::Quantity);
    t.Index("CustomerID").Index("OrderID").Index("ProductID").Index("SerialNumber");
    t.validate = [](wcsDatabase&, const R& r, std::string& message) {
      if (r.ProductID.empty()) return Refuse(message, "Product ID is not set");
      return true;
    };
    return t;
  }();
  return d;
}

int OrderFullfilment::SaveInTransaction(wcsDatabase& db, OrderFullfilment& r,
                                        std::string& message) {
  if (!Descriptor().validate(db, r, message)) return 0;
  if (!movements::CheckWholeQuantity(r.Quantity, message)) return 0;
  return SaveRowWithEffect(db, r, message, FulfilFromStock) ? 1 : 0;
}

int OrderFullfilment::Save(wcsDatabase& db, OrderFullfilment& r, std::string& message) {
  return SaveAllOrNothing(db, r, message, &OrderFullfilment::SaveInTransaction);
}
