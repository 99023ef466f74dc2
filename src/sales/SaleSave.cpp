// The sale controller's saving commands: save, pay, hold, settle, void,
// print and the close check.
#include <algorithm>

#include "db/wcsDatabase.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "sales/SaleController.h"

namespace {

// Runs a saving command once: pressed again while it runs it does nothing.
class Once {
 public:
  // A busy flag that is already set leaves entered_ false, and the flag stays set. The destructor
  // clears it only for the instance that set it. So a second Pay pressed while the payments screen
  // of the first is open returns Cancelled, and the first Pay's flag is left as it was.
  explicit Once(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
  ~Once() {
    if (entered_) busy_ = false;
  }
  bool Entered() const { return entered_; }

 private:
  bool& busy_;
  bool entered_;
};

// Statuses are compared without regard to case, so "voided" and "VOIDED" both count.
bool IsVoided(const OrderHeader& order) { return text::EqualsNoCase(order.OrderStatus, "Voided"); }
bool IsSettled(const OrderHeader& order) {
  return text::EqualsNoCase(order.OrderStatus, "Settled");
}

}  // namespace

// The order gets a customer key in one of two ways: the cashier picks an existing customer with
// the same trimmed name, or the typed customer is stored as a new one. The typed fields are then
// cleared. This writes order_ and may store a customer even when the calling save refuses later.
SaleOutcome SaleController::ResolveCustomer() {
  if (!order_.CustomerID.empty()) return SaleOutcome::Ok();
  const std::string name = text::TrimBlanks(newCustomer_.Name);
  if (name.empty()) {
    return Refuse("Please select or enter a new customer information in order to save this sale");
  }
  std::vector<Customer> same = record::LoadAll<Customer>(db_, {{"Name", name}});
  std::string chosen;
  if (!same.empty()) {
    questions_.Tell(std::to_string(same.size()) +
                        " customer(s) with a matching customer name is already in the database, "
                        "please select an existing customer record if it belongs to this same "
                        "customer, or click Cancel in the next popup to go ahead and save this as "
                        "a new customer",
                    "Duplicate customer name found", SaleNotice::kInformation);
    // A cancelled pick also wipes any key it wrote, so cancelling always leads to a new customer.
    if (!questions_.ChooseCustomer(same, chosen)) chosen.clear();
  }
  if (!chosen.empty()) {
    order_.CustomerID = chosen;
  } else {
    Customer fresh;
    fresh.Name = name;
    fresh.AddressLine1 = newCustomer_.AddressLine1;
    fresh.AddressLine2 = newCustomer_.AddressLine2;
    fresh.Telephone = newCustomer_.Telephone;
    std::string message;
    if (!Customer::Save(db_, fresh, message)) {
      return Refuse("Error saving the entered customer information");
    }
    // The key that fresh carries after Customer::Save becomes the order's customer.
    order_.CustomerID = fresh.wcsuid;
  }
  customerName_ = name;
  newCustomer_ = Customer{};
  ++version_;
  return SaleOutcome::Ok();
}

// Splits an over-payment into a tip and change. For example, with a total of 20.00 and 25.00 paid,
// the 5.00 extra is offered to the cashier. A 2.00 tip is added to the cart's tip, and a 3.00 cash
// refund is recorded as change. An excess within the tolerance asks nothing. The method returns
// false only when the cashier cancels.
bool SaleController::AllocateOverPayment(OrderHeader& order, double& change) {
  change = 0;
  const double paid = order.NetPaid();
  const double total = money::RoundCents(order.OrderTotal);
  if (paid - total <= money::kTolerance) return true;
  OverPaymentAnswer split;
  if (!questions_.AllocateOverPayment(total, paid, split)) return false;
  if (split.tip > money::kTolerance) {
    // The tip is set as an amount, not a percent. The new tip is added to the tip already in the
    // cart totals.
    cart_->SetTip(money::Round(cart_->Totals().tip + split.tip), false, split.tipEmployeeId);
    // The order is rebuilt from the cart so the tip enters its total. The lines get the order's
    // customer again, as in Save, before the totals are recomputed.
    cart_->ToOrder(order);
    for (OrderDetail& line : order.Lines) line.CustomerID = order.CustomerID;
    ComputeOrderTotals(order);
  }
  if (split.refund > money::kTolerance) {
    Refund refund;
    refund.PaymentType = kCashType;
    refund.Note = kChangeRefundNote;
    refund.RefundAmount = money::RoundCents(split.refund);
    refund.EmployeeID = context_.employeeId;
    order.Refunds.push_back(refund);
    change = refund.RefundAmount;
  }
  return true;
}

// Works on a copy built from the cart. order_ itself changes only through ResolveCustomer, the
// Load after a successful store, or the card cleanup on failure. The checks run in a fixed order:
// read-only, empty cart, customer, totals, then rentals needing a named customer.
SaleOutcome SaleController::Save(bool settle) {
  if (!editable_ && !payable_) {
    return Refuse("This sale is read-only, you cannot make or save any changes to it",
                  "Cannot modify an existing sale");
  }
  if (cart_->Empty()) return Refuse("Cart must contain at least one item");
  const SaleOutcome customer = ResolveCustomer();
  if (!customer.Done()) return customer;
  OrderHeader order = order_;
  cart_->ToOrder(order);
  for (OrderDetail& line : order.Lines) line.CustomerID = order.CustomerID;
  if (!ComputeOrderTotals(order)) return Refuse("Error calculating this cart total");
  if (IsWalkIn() && std::any_of(cart_->Rows().begin(), cart_->Rows().end(),
                                [](const CartRow& row) { return row.isRental; })) {
    return Refuse(
        "This sale cannot be saved because you have added rental product(s) which requires a "
        "non-walkin customer in order to rent them",
        "Cart not saved");
  }
  // Tenders beyond the total are a tip or change (part payments of a
  // business that allows them are settled later).
  const double tipBefore = cart_->TipValue();
  // A snapshot of the tip, so that undoTip can put back a tip that the over-payment split added
  // when a later step cancels or fails.
  const bool tipPercentBefore = cart_->TipIsPercent();
  const std::string tipEmployeeBefore = cart_->TipEmployee();
  const bool changedBefore = cart_->Changed();
  // Does nothing unless the tip was altered. Otherwise it restores the tip, and puts the changed
  // flag back as it was.
  auto undoTip = [&] {
    if (cart_->TipValue() == tipBefore && cart_->TipIsPercent() == tipPercentBefore &&
        cart_->TipEmployee() == tipEmployeeBefore) {
      return;
    }
    cart_->SetTip(tipBefore, tipPercentBefore, tipEmployeeBefore);
    cart_->SetChanged(changedBefore);
  };
  double change = 0;
  // When part payments are allowed, money beyond the total is neither split nor refunded here.
  if (!policy_->PartPaymentAllowed() && !AllocateOverPayment(order, change)) {
    undoTip();
    return SaleOutcome::Cancelled();
  }
  // For example, a total of 50.00 with 30.00 paid gives a balance of 20.00, so a settle is refused
  // with that figure.
  const double balance = money::RoundCents(order.OrderTotal) - order.NetPaid();
  const bool paidInFull = balance <= money::kTolerance;
  if (settle && !paidInFull) {
    undoTip();
    return Refuse("You must pay the balance of " + money::Format(balance) +
                  " before you may settle this order");
  }
  // Only tenders not yet stored count here, so the drawer opens for cash taken in this save and
  // not for cash stored before.
  const bool takesCash =
      std::any_of(order.Payments.begin(), order.Payments.end(), [](const OrderPayment& p) {
        return p.wcsuid.empty() && text::EqualsNoCase(p.PaymentType, kCashType);
      });
  // Saved and, when it is paid in full, settled in one transaction.
  const bool settleNow = settle && paidInFull && !IsSettled(order);
  OrderSaveContext save = SaveContext();
  save.settle = settleNow;
  std::string message;
  if (!OrderHeader::Save(db_, order, true, message, save)) {
    // When the save gives no message, the database's last error is shown instead.
    if (message.empty()) db_.GetLastError(message);
    Log("Could not save order " + order.NativeID + ": " + message);
    undoTip();
    questions_.Tell(message, "Error Saving the Cart", SaleNotice::kError);
    // A card charged for an order that was not saved is not left charged.
    DropUnsavedCards();
    return SaleOutcome::Refused();
  }
  return AfterSave(order, settleNow, paidInFull, change, takesCash);
}

// Runs the policy's step on the stored order first, which for some businesses prints the kitchen
// ticket. It then clears the changed flag and reloads the controller by key, so that order_ holds
// what is stored. After that it shows any change, opens the drawer for cash paid in full, and
// offers a receipt only after a settle.
SaleOutcome SaleController::AfterSave(OrderHeader& order, bool settled, bool paidInFull,
                                      double change, bool takesCash) {
  Log("Order " + order.NativeID + " saved, total " + money::Format(order.OrderTotal) +
      (settled ? ", settled" : ""));
  policy_->AfterSave(db_, order, questions_);
  cart_->SetChanged(false);
  const std::string key = order.wcsuid;
  Load(key);
  if (onSaved_) onSaved_();
  if (change > money::kTolerance) {
    lastChange_ = change;
    questions_.Tell("Change amount = " + money::Format(change), "Amount to refund to customer",
                    SaleNotice::kInformation);
  }
  if (paidInFull && takesCash) questions_.OpenCashDrawer();
  if (settled && questions_.Confirm("Print receipt now?", "Confirm printing")) {
    // order_ is the reloaded order here, so the receipt uses its stored number.
    questions_.PrintReceipt(order_.NativeID);
  }
  return SaleOutcome::Ok();
}

// closes tells the screen to close. It is set only when part payments are not allowed and the save
// succeeded, or when nothing was left to save. A customer must be picked or typed before anything
// is taken.
SaleOutcome SaleController::Pay(bool& closes) {
  closes = false;
  Once once(busy_);
  if (!once.Entered()) return SaleOutcome::Cancelled();
  if (order_.CustomerID.empty() && text::TrimBlanks(newCustomer_.Name).empty()) {
    return Refuse("You must select a customer first!", "Nothing Saved");
  }
  const bool partAllowed = policy_->PartPaymentAllowed();
  // The order is unchanged, stored and not payable.
  if (!IsDirty() && !order_.wcsuid.empty() && !payable_) {
    // Nothing changed and nothing is left to pay: the order stays as stored.
    closes = !partAllowed;
    return SaleOutcome::Ok();
  }
  const SaleOutcome customer = ResolveCustomer();
  if (!customer.Done()) return customer;
  // Anything left to pay is taken on the payments screen first.
  OrderHeader order = order_;
  cart_->ToOrder(order);
  for (OrderDetail& line : order.Lines) line.CustomerID = order.CustomerID;
  // For example, a total of 40.00 with 15.00 already paid leaves 25.00, so the payments screen
  // opens. An empty cart or failed totals skip the screen and let Save refuse.
  if (!cart_->Empty() && ComputeOrderTotals(order) &&
      money::RoundCents(order.OrderTotal) - NetPaid() >= money::kTolerance) {
    SalePaymentsAsk ask;
    ask.totalDue = money::RoundCents(order.OrderTotal);
    ask.payments = order_.Payments;
    for (const Refund& refund : order_.Refunds) ask.refunded += refund.RefundAmount;
    ask.fullPayment = !partAllowed;
    ask.invoiceNumber = order_.NativeID;
    // A new order is saved (held) before a card is charged for it, so the
    // charge carries its number and the sale is on file whatever follows.
    ask.numberOrder = [this] {
      if (order_.wcsuid.empty() && !Save(false).Done()) return std::string();
      return order_.NativeID;
    };
    ask.storeCharge = [this](OrderPayment& payment, std::string& message) {
      return StoreCharge(payment, message);
    };
    ask.dropCharge = [this](const OrderPayment& payment, std::string& message) {
      return DropCharge(payment, message);
    };
    std::vector<OrderPayment> taken;
    // On a cancel, order_.Payments keeps its previous tenders.
    if (!questions_.TakePayments(ask, taken)) return SaleOutcome::Cancelled();
    // The screen's list replaces the order's tenders as a whole.
    order_.Payments = std::move(taken);
  }
  // Without part payments this settles when paid in full. With them it only stores the order.
  const SaleOutcome saved = Save(!partAllowed);
  closes = saved.Done() && !partAllowed;
  return saved;
}

// Needs a stored order. It fills in the keys, the employee and the date, then stores the charge.
// loadedStamp_ is replaced only when the store succeeds, with the stamp the store returned.
bool SaleController::StoreCharge(OrderPayment& payment, std::string& message) {
  // The order was stored (held) before the card was charged: the charge is
  // stored with it at once, so that no crash can leave it only in memory.
  if (order_.wcsuid.empty()) {
    message = "The order is not stored yet.";
    return false;
  }
  payment.OrderID = order_.wcsuid;
  payment.CustomerID = order_.CustomerID;
  if (payment.EmployeeID.empty()) payment.EmployeeID = context_.employeeId;
  // The payment date is held as 8 characters. Any other length is replaced with today.
  if (payment.PaymentDate.size() != 8) payment.PaymentDate = Today();
  std::string stamp = loadedStamp_;
  if (!OrderPayment::StoreCharge(db_, payment, stamp, message)) return false;
  loadedStamp_ = stamp;
  Log("Card payment of " + money::Format(payment.PaymentAmount) + " stored with order " +
      order_.NativeID);
  return true;
}

// Keeps the stamp the same way as StoreCharge: it is updated only on success.
bool SaleController::DropCharge(const OrderPayment& payment, std::string& message) {
  std::string stamp = loadedStamp_;
  if (!OrderPayment::DropCharge(db_, payment.wcsuid, stamp, message)) return false;
  loadedStamp_ = stamp;
  return true;
}

// An unchanged stored order counts as held already, with no save and no message.
SaleOutcome SaleController::Hold() {
  Once once(busy_);
  if (!once.Entered()) return SaleOutcome::Cancelled();
  if (!IsDirty() && !order_.wcsuid.empty()) return SaleOutcome::Ok();  // held already
  const SaleOutcome saved = Save(false);
  if (saved.Done()) {
    questions_.Tell("Order " + order_.NativeID + " held", "Hold and Close",
                    SaleNotice::kInformation);
  }
  return saved;
}

// Save(true) still refuses when a balance remains, after the cashier has confirmed.
SaleOutcome SaleController::Settle() {
  Once once(busy_);
  if (!once.Entered()) return SaleOutcome::Cancelled();
  if (!questions_.Confirm("After Paying and finalizing an order, you will no longer be able to "
                          "make any changes to it, are you sure you want to settle this order?",
                          "Settle order?")) {
    return SaleOutcome::Cancelled();
  }
  return Save(true);
}

// Takes back only stored card tenders that have a gateway transaction and no cancel code yet. It
// stops at the first failure and returns false. Cards taken back before that failure stay recorded
// as cancelled.
bool SaleController::TakeBackStoredCards() {
  for (const OrderPayment& payment : order_.Payments) {
    if (payment.wcsuid.empty() || !text::EqualsNoCase(payment.PaymentType, kCreditCardType) ||
        payment.GatewayTransactionID.empty() || !payment.GatewayCancelAuthorizationCode.empty()) {
      continue;
    }
    // Voided at the gateway, or refunded once the gateway settled it.
    std::string note, reason;
    if (!Gateway().TakeBack(payment, note, reason)) {
      questions_.Tell("This sale could not be voided: the card payment of " +
                          money::Format(payment.PaymentAmount) + " (authorization code " +
                          payment.GatewayAuthorizationCode +
                          ") could not be voided at the card gateway.\n" + reason,
                      "Void Sale", SaleNotice::kError);
      return false;
    }
    // Noted at once, so that a void tried again does not take the card back twice.
    std::string message;
    OrderPayment::RecordCancel(db_, payment.wcsuid, note, message);
    Log("Card payment of " + money::Format(payment.PaymentAmount) + " on order " + order_.NativeID +
        " taken back at the card gateway (" + note + ")");
  }
  return true;
}

// The questions void the card charges not yet stored. Those voided leave order_.Payments.
void SaleController::DropUnsavedCards() { questions_.VoidUnsavedCards(order_.Payments); }

// Only rows added in this session that carry a certificate and the gift card SKU have their
// waiting certificate deleted.
void SaleController::DeleteNewGiftCertificates() {
  for (const CartRow& row : cart_->Rows()) {
    if (row.isNew && !row.line.GiftCertificateID.empty() &&
        text::EqualsNoCase(row.line.Sku, kGiftCardSku)) {
      GiftCertificate::DeleteWaiting(db_, row.line.GiftCertificateID);
    }
  }
}

// A stored order goes through these steps in order: the store's voidability check, the stored
// cards, the unstored cards, the status change, then the policy's release. An unstored order only
// drops its unstored cards and new certificates. Either way a new sale of the same type and
// reference follows.
SaleOutcome SaleController::Void() {
  Once once(busy_);
  if (!once.Entered()) return SaleOutcome::Cancelled();
  if (IsVoided(order_)) return Refuse("This sale has been voided already");
  if (!questions_.Confirm("Are you sure you want to void this sale?", "Confirm Void")) {
    return SaleOutcome::Cancelled();
  }
  if (!order_.wcsuid.empty()) {
    // What the order itself refuses is known before any card is taken back;
    // then the cards go back at the gateway: an order whose card cannot be
    // taken back stays as it is.
    std::string refusal;
    if (!OrderHeader::CheckVoidable(db_, order_.wcsuid, refusal)) {
      return Refuse(refusal, "Void Sale", SaleNotice::kError);
    }
    if (!TakeBackStoredCards()) return SaleOutcome::Refused();
    DropUnsavedCards();
    OrderSaveContext save = SaveContext();
    save.expectedStamp.clear();  // a void gives back what is stored now
    std::string reason;
    // The status is set by key. order_ in memory keeps its old status until StartNew replaces it.
    if (!OrderHeader::SetStatus(db_, order_.wcsuid, "Voided", save, reason)) {
      return Refuse(reason, "Void Sale", SaleNotice::kError);
    }
    Log("Order " + order_.NativeID + " voided");
    policy_->AfterVoid(db_, order_);
  } else {
    DropUnsavedCards();
    DeleteNewGiftCertificates();
  }
  StartNew(order_.OrderType, order_.ReferenceID, order_.ReferenceType);
  return SaleOutcome::Ok();
}

// Printing needs a stored, unchanged order, so the receipt shows what is stored.
SaleOutcome SaleController::Print() {
  if (order_.wcsuid.empty()) return Refuse("Please save the sale first");
  if (IsDirty()) return Refuse("Please save the changes to the sale first");
  questions_.PrintReceipt(order_.NativeID);
  return SaleOutcome::Ok();
}

// Returns true when the screen may close. Nothing is asked when there are no changes or the sale
// is read-only. Yes saves, and the screen closes only if the save succeeded. No discards the
// changes. Cancel keeps the screen open.
bool SaleController::CloseCheck() {
  if (!IsDirty() || (!editable_ && !payable_)) return true;
  switch (questions_.AskYesNoCancel("Save changes?", "Confirm Save?")) {
    case SaleAnswer::kYes: {
      // Settled when it is paid in full; otherwise it is held, to be paid later.
      OrderHeader order = order_;
      cart_->ToOrder(order);
      // For example, a total of 30.00 with 30.00 paid gives a balance of 0, so it is paid and
      // Save(true) settles. With 10.00 short, it holds instead.
      const bool paid = !cart_->Empty() && ComputeOrderTotals(order) &&
                        money::RoundCents(order.OrderTotal) - NetPaid() <= money::kTolerance;
      return Save(paid && !policy_->PartPaymentAllowed()).Done();
    }
    case SaleAnswer::kNo:
      // Discarding voids unstored card charges, deletes new certificates and drops the unstored
      // tenders from order_, so that nothing taken in this session outlives it.
      DropUnsavedCards();
      DeleteNewGiftCertificates();
      cart_->SetChanged(false);
      order_.Payments.erase(std::remove_if(order_.Payments.begin(), order_.Payments.end(),
                                           [](const OrderPayment& p) { return p.wcsuid.empty(); }),
                            order_.Payments.end());
      return true;
    default:
      return false;
  }
}
