/*
 * Collects the payments of one order. payments_ starts as the request's payments and grows as
 * TakePayment (through App_PaymentDialog) and QuickCash add new ones. Refresh recomputes the sums
 * per method, the tender list and the three totals after each change. Card charges made in this
 * dialog are remembered by transaction id in chargedHere_, which decides what ClearPayment may
 * remove and what CanClose voids when closing without saving. Collect shows the dialog and hands
 * back the positive payments only after Save passed its full-payment check.
 */
#include "payments/App_OrderPaymentsDialog.h"

#include <algorithm>
#include <cmath>

#include "db/wcsDatabase.h"
#include "model/Movements.h"
#include "payments/App_PaymentDialog.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsListView.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {

constexpr const char* kTitle = "Payments";

// A card payment is new when it has no stored id yet but already has a gateway transaction, so
// money was taken but not saved.
bool IsNewCard(const OrderPayment& payment) {
  return payment.wcsuid.empty() && text::EqualsNoCase(payment.PaymentType, kCreditCardType) &&
         !payment.GatewayTransactionID.empty();
}

}  // namespace

// Every new card payment leaves the list, whether or not the gateway voided it; all other payments
// stay, in order. A refusal is logged and shown so the user can void it by hand at the gateway.
void VoidNewCardPayments(wcsPaymentGatewayHelper& gateway, std::vector<OrderPayment>& payments,
                         const std::function<void(const std::string&)>& log, wcsComponent* owner) {
  std::vector<OrderPayment> left;
  for (OrderPayment& payment : payments) {
    if (!IsNewCard(payment)) {
      left.push_back(payment);
      continue;
    }
    std::string note, why;
    if (gateway.TakeBack(payment, note, why)) {
      // The log callback is optional; without it, only refusals are reported, through the message
      // box.
      if (log) {
        log("Card payment of " + money::Format(payment.PaymentAmount) + " (authorization " +
            payment.GatewayAuthorizationCode + ") voided at the card gateway");
      }
      continue;
    }
    const std::string what = "The card payment of " + money::Format(payment.PaymentAmount) +
                             " (authorization code " + payment.GatewayAuthorizationCode +
                             ", transaction " + payment.GatewayTransactionID +
                             ") could not be voided at the card gateway";
    if (log) log(what + ": " + why);
    wcsMessageBox(what + ". Void it by hand at the card gateway.\n" + why, "Card Not Voided",
                  wcsMB_OK, wcsICON_ERROR, owner);
  }
  payments = std::move(left);
}

App_OrderPaymentsDialog::App_OrderPaymentsDialog(wcsDatabase& db, wcsPaymentGatewayHelper& gateway,
                                                 PaymentsRequest request)
    : wcsDialog(kTitle), db_(db), gateway_(gateway), request_(std::move(request)) {
  SetPreferredSize(760, 700);
  // Loaded once. Their order fixes the method row indexes that TakePayment, QuickCash and Refresh
  // use.
  methods_ = record::LoadAll<PaymentMethod>(db_);
  // The dialog works on a copy; results leave only through Collect.
  payments_ = request_.payments;
  auto* top = Add<wcsPanel>(wcsLayout::kHorizontal);
  due_ = top->Add<wcsLabel>("", wcsTextStyle::kHeading);
  paid_ = top->Add<wcsLabel>("", wcsTextStyle::kHeading);
  remaining_ = top->Add<wcsLabel>("", wcsTextStyle::kHeading);
  auto* methods = Add<wcsPanel>(wcsLayout::kVertical);
  methods->SetTitle("Payment Methods");
  methods->SetStretch(3);  // every method in sight: a cashier does not scroll to find one
  methodList_ = methods->Add<wcsListView>(
      std::vector<std::string>{"Payment Method", "Payment Amount"}, "Payment Methods");
  methodList_->SetStretch(3);
  methodList_->SetOnActivate([this](int row) { TakePayment(row); });
  auto* take = methods->Add<wcsPanel>(wcsLayout::kHorizontal);
  take->Add<wcsButton>("Take Payment", [this] { TakePayment(methodList_->Selected()); });
  take->Add<wcsButton>("Exact Cash", [this] { QuickCash(0); });
  // Each note button adds exactly that amount as cash. For example, Cash 50 on 32.40 remaining
  // adds a 50.00 tender, and Remaining becomes -17.60.
  for (double note : {20.0, 50.0, 100.0}) {
    take->Add<wcsButton>("Cash " + money::Format(note, 0), [this, note] { QuickCash(note); });
  }
  take->Add<wcsButton>("Gift Certificate Balance", [this] { ShowCertificateBalance(); });
  auto* tenders = Add<wcsPanel>(wcsLayout::kVertical);
  tenders->SetTitle("Payments Taken");
  tenders->SetStretch(2);
  tenderList_ = tenders->Add<wcsListView>(
      std::vector<std::string>{"Payment Method", "Payment Amount", "Reference", "Status"},
      "Payments Taken");
  tenderList_->SetStretch(2);
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  buttons->Add<wcsButton>("Clear Payment", [this] { ClearPayment(); });
  buttons
      ->Add<wcsButton>("Save",
                       [this] {
                         if (Save()) EndModal(wcsIDOK);
                       })
      ->SetDefault(true);
  buttons->Add<wcsButton>("Cancel", [this] { Cancel(); });
  Refresh();
}

double App_OrderPaymentsDialog::Paid() const {
  double paid = 0;
  for (const OrderPayment& payment : payments_) {
    // Held payments are left out and refunds subtracted. For example, tenders of 100 and 20 with
    // 30 refunded give 90.00.
    if (!payment.IsHeldForReview()) paid += payment.PaymentAmount;
  }
  return money::Round(paid - request_.refunded);
}

double App_OrderPaymentsDialog::Remaining() const {
  // Rounding both sides keeps floating leftovers out of the comparison. The result is negative
  // when the order is overpaid.
  return money::Round(money::Round(request_.totalDue) - Paid());
}

void App_OrderPaymentsDialog::Refresh() {
  // What each method row shows: the tenders of its type; tenders whose type
  // has no row any more count on the cash row.
  std::vector<double> sums(methods_.size(), 0);
  double unknown = 0;
  for (const OrderPayment& payment : payments_) {
    if (payment.IsHeldForReview()) continue;  // not paid until the gateway approves it
    bool placed = false;
    for (size_t i = 0; i < methods_.size() && !placed; ++i) {
      if (text::EqualsNoCase(methods_[i].PaymentType, payment.PaymentType)) {
        sums[i] += payment.PaymentAmount;
        placed = true;
      }
    }
    if (!placed) unknown += payment.PaymentAmount;
  }
  // Without a cash method row, the unknown amount shows on no row, though Paid still counts it.
  if (unknown > money::kTolerance) {
    for (size_t i = 0; i < methods_.size(); ++i) {
      if (text::EqualsNoCase(methods_[i].PaymentType, kCashType)) {
        sums[i] += unknown;
        break;
      }
    }
  }
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < methods_.size(); ++i) {
    rows.push_back({methods_[i].Name, money::Format(sums[i])});
  }
  // The selected method is highlighted again after the rows are rebuilt, so several tenders of one
  // method can be taken in a row.
  const int selected = methodList_->Selected();
  methodList_->SetRows(std::move(rows));
  if (selected >= 0 && selected < static_cast<int>(methods_.size())) {
    methodList_->Highlight(selected);
  }
  std::vector<std::vector<std::string>> tenders;
  for (const OrderPayment& payment : payments_) {
    std::string name =
        payment.PaymentMethodName.empty() ? payment.PaymentType : payment.PaymentMethodName;
    // A card charged in this dialog stays New even when it already carries a stored id.
    std::string status = payment.wcsuid.empty() || IsChargedHere(payment) ? "New" : "Saved";
    if (payment.IsHeldForReview()) status += ", held for review";
    tenders.push_back(
        {name, money::Format(payment.PaymentAmount), payment.PaymentReferenceNo, status});
  }
  tenderList_->SetRows(std::move(tenders));
  due_->SetText("Total Due: " + money::Format(request_.totalDue));
  paid_->SetText("Total Paid: " + money::Format(Paid()));
  remaining_->SetText("Remaining Balance: " + money::Format(Remaining()));
}

void App_OrderPaymentsDialog::TakePayment(int methodRow) {
  if (methodRow < 0 || methodRow >= static_cast<int>(methods_.size())) {
    wcsMessageBox("Please select the payment method", "Nothing selected", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return;
  }
  PaymentRequest request;
  request.type = methods_[static_cast<size_t>(methodRow)].PaymentType;
  // An overpaid order offers a balance of 0, never a negative one.
  request.balance = std::max(0.0, Remaining());
  request.employeeId = request_.employeeId;
  request.invoiceNumber = request_.invoiceNumber;
  request.storeCharge = request_.storeCharge;
  request.log = request_.log;
  // The order gets a number at most once. Later payments reuse request_.invoiceNumber instead of
  // calling numberOrder again.
  if (request_.numberOrder) {
    request.numberOrder = [this] {
      if (request_.invoiceNumber.empty()) request_.invoiceNumber = request_.numberOrder();
      return request_.invoiceNumber;
    };
  }
  // Only payments not yet stored are passed as pending.
  for (const OrderPayment& payment : payments_) {
    if (payment.wcsuid.empty()) request.pending.push_back(payment);
  }
  App_PaymentDialog dialog(db_, gateway_, std::move(request));
  OrderPayment entry;
  if (!dialog.Take(entry, this)) return;
  // Remembering the transaction id lets this dialog void the charge later.
  if (text::EqualsNoCase(entry.PaymentType, kCreditCardType) &&
      !entry.GatewayTransactionID.empty()) {
    chargedHere_.push_back(entry.GatewayTransactionID);
  }
  payments_.push_back(entry);
  Refresh();
}

void App_OrderPaymentsDialog::QuickCash(double amount) {
  // An amount of 0 means exact cash, which is the remaining balance.
  if (amount <= 0) amount = Remaining();
  amount = money::RoundCents(amount);
  // Under one cent, including a negative remainder, nothing is added. For example, -17.60 gives
  // -1760.
  if (std::llround(amount * 100) < 1) {
    wcsMessageBox("Nothing is left to pay", kTitle, wcsMB_OK, wcsICON_INFORMATION, this);
    return;
  }
  OrderPayment cash;
  cash.PaymentType = kCashType;
  // Without a break, the last cash method's name wins. With none, the name stays empty and Refresh
  // shows the type instead.
  for (const PaymentMethod& method : methods_) {
    if (text::EqualsNoCase(method.PaymentType, kCashType)) cash.PaymentMethodName = method.Name;
  }
  cash.PaymentAmount = amount;
  cash.EmployeeID = request_.employeeId;
  cash.PaymentDate = wcsClock::DateText(wcsClock::Now());
  payments_.push_back(cash);
  Refresh();
}

void App_OrderPaymentsDialog::ShowCertificateBalance() {
  std::vector<wcsPromptField> fields{{"Certificate Number:", ""}};
  if (!wcsPrompt("Gift Certificate Balance", fields, this)) return;
  const std::string number = text::TrimSpace(fields[0].value);
  if (number.empty()) return;
  double balance = 0;
  bool found = false;
  std::string message;
  if (!movements::CertificateBalance(db_, number, "", balance, found, message)) {
    wcsMessageBox("Error retrieving the gift certificate balance", "Gift Certificate Balance",
                  wcsMB_OK, wcsICON_ERROR, this);
  } else if (!found) {
    wcsMessageBox("The gift certificate number you have entered is invalid",
                  "Gift Certificate Balance", wcsMB_OK, wcsICON_EXCLAMATION, this);
  } else {
    wcsMessageBox("Gift certificate " + number + " has a remaining balance of " +
                      money::Format(balance) + ".",
                  "Gift Certificate Balance", wcsMB_OK, wcsICON_INFORMATION, this);
  }
}

bool App_OrderPaymentsDialog::IsChargedHere(const OrderPayment& payment) const {
  return text::EqualsNoCase(payment.PaymentType, kCreditCardType) &&
         !payment.GatewayTransactionID.empty() &&
         std::find(chargedHere_.begin(), chargedHere_.end(), payment.GatewayTransactionID) !=
             chargedHere_.end();
}

void App_OrderPaymentsDialog::Log(const std::string& line) const {
  if (request_.log) request_.log(line);
}

bool App_OrderPaymentsDialog::TakeBackCharge(const OrderPayment& payment) {
  const std::string amount = money::Format(payment.PaymentAmount);
  std::string note, why;
  if (!gateway_.TakeBack(payment, note, why)) {
    const std::string what = "The card payment of " + amount + " (authorization code " +
                             payment.GatewayAuthorizationCode + ", transaction " +
                             payment.GatewayTransactionID +
                             ") could not be voided at the card gateway";
    Log(what + ": " + why);
    wcsMessageBox(what + ", so it stays on the list: save it with the order, or try again.\n" + why,
                  "Card Not Voided", wcsMB_OK, wcsICON_ERROR, this);
    return false;
  }
  Log("Card payment of " + amount + " (authorization " + payment.GatewayAuthorizationCode +
      ") voided at the card gateway");
  // Only a payment already stored needs removing from the order. A failure there is reported, but
  // the result stays true because the money went back.
  if (!payment.wcsuid.empty() && request_.dropCharge) {
    std::string message;
    if (!request_.dropCharge(payment, message)) {
      Log("The voided card payment of " + amount + " (authorization " +
          payment.GatewayAuthorizationCode + ") could not be removed from the order: " + message);
      wcsMessageBox("The card payment of " + amount +
                        " was voided at the card gateway, but it could not be removed from the "
                        "stored order: " +
                        message,
                    "Database Error", wcsMB_OK, wcsICON_ERROR, this);
    }
  }
  return true;
}

void App_OrderPaymentsDialog::ClearPayment() {
  const int row = tenderList_->Selected();
  if (row < 0 || row >= static_cast<int>(payments_.size())) {
    wcsMessageBox("You must select the payment you wish to clear", "Nothing selected", wcsMB_OK,
                  wcsICON_EXCLAMATION, this);
    return;
  }
  const OrderPayment payment = payments_[static_cast<size_t>(row)];
  if (!payment.wcsuid.empty() && !IsChargedHere(payment)) {
    // A payment of an earlier save may be a past day's takings: it goes only
    // where its deletion is asked for and its card taken back.
    wcsMessageBox(
        "This payment was saved with the order before. A saved payment is deleted in Payment "
        "History.",
        "Clear Payment", wcsMB_OK, wcsICON_EXCLAMATION, this);
    return;
  }
  if (wcsMessageBox(
          "Are you sure you want to clear the payment amount for the selected patment method?",
          "Confirm Amount Reset", wcsMB_YESNO, wcsICON_QUESTION, this) != wcsIDYES) {
    return;
  }
  // A card charged here is voided at once; one the gateway will not void
  // stays on the list, since the money was taken.
  if (IsNewCard(payment) || IsChargedHere(payment)) {
    if (!TakeBackCharge(payment)) return;
  }
  payments_.erase(payments_.begin() + row);
  Refresh();
}

bool App_OrderPaymentsDialog::Save() {
  // Partial payment is allowed unless the request demands full payment.
  if (request_.fullPayment && Remaining() > money::kTolerance) {
    wcsMessageBox("Balance must be fully paid", kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  // Collect requires this flag as well as OK, so OK alone does not count as saved.
  saved_ = true;
  return true;
}

void App_OrderPaymentsDialog::Cancel() { RequestClose(); }

bool App_OrderPaymentsDialog::CanClose() {
  // The cards charged here go back; what the order had stays. One the
  // gateway keeps holds the dialog open: its money was taken.
  bool allBack = true;
  std::vector<OrderPayment> left;
  for (const OrderPayment& payment : payments_) {
    // A voided charge drops out. One the gateway refused stays on the list and keeps the dialog
    // open.
    if (IsChargedHere(payment) && TakeBackCharge(payment)) continue;
    if (IsChargedHere(payment)) allBack = false;
    left.push_back(payment);
  }
  payments_ = std::move(left);
  Refresh();
  return allBack;
}

bool App_OrderPaymentsDialog::Collect(std::vector<OrderPayment>& payments, wcsComponent* owner) {
  if (methods_.empty()) {
    wcsMessageBox("No payment methods have been setup/loaded", kTitle, wcsMB_OK,
                  wcsICON_EXCLAMATION, owner);
    return false;
  }
  // Either cancelled or closed without a passing Save.
  if (ShowModal(owner) != wcsIDOK || !saved_) return false;
  payments.clear();
  for (const OrderPayment& payment : payments_) {
    // Only positive amounts go out; entries of zero or less are dropped.
    if (payment.PaymentAmount > 0) payments.push_back(payment);
  }
  return true;
}
