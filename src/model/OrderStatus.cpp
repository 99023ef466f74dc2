// Loading an order with its lines and changing its status: the reads take
// the order's row lock, so the lines and the change stamp are those of one
// save, and a void gives back exactly what the stored order took.
#include <functional>
#include <string>
#include <vector>

#include "db/SqlText.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/Movements.h"
#include "model/OrderHeaderTables.h"
#include "model/OrderSave.h"
#include "model/OrderSteps.h"
#include "model/PaymentTables.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"

using ordersteps::Cents;
using ordersteps::ChangeStatusSteps;
using ordersteps::Effects;
using ordersteps::IsGiftCardLine;
using ordersteps::ReadStamp;
using record::Equals;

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

}  // namespace

namespace ordersteps {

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

}  // namespace ordersteps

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
