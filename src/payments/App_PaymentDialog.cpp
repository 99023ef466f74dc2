/*
 * Builds the form for one tender: a type combo filled from the stored payment methods (locked when
 * the request names a type), an amount prefilled with the balance, a reference field whose label
 * follows the type, and card fields enabled only for the credit card type. "Save" runs
 * Accept(false); "Authorize and Save" runs Accept(true), which also charges the card through
 * Authorize. Accept builds entry_ and sets accepted_; Take shows the dialog and hands entry_ out
 * only when accepted_ is set.
 */
#include "payments/App_PaymentDialog.h"

#include <cmath>

#include "db/wcsDatabase.h"
#include "model/Movements.h"
#include "payments/App_CreditCardScannerReaderDialog.h"
#include "payments/CardSwipe.h"
#include "payments/wcsPaymentGatewayHelper.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsListView.h"
#include "ui/wcsToolkit.h"
#include "ui/wcsWidgets.h"

namespace {

constexpr const char* kTitle = "Payment";

// Matches case-insensitively and returns the canonical spelling, e.g. "check" gives "Check
// Number:"; any other type is labelled "Note:".
std::string ReferenceLabel(const std::string& type) {
  for (const char* named : {"Check", kCreditCardType, kGiftCardType}) {
    if (text::EqualsNoCase(type, named)) return std::string(named) + " Number:";
  }
  return "Note:";
}

}  // namespace

App_PaymentDialog::App_PaymentDialog(wcsDatabase& db, wcsPaymentGatewayHelper& gateway,
                                     PaymentRequest request)
    : wcsDialog(kTitle), db_(db), gateway_(gateway), request_(std::move(request)) {
  methods_ = record::LoadAll<PaymentMethod>(db_);
  std::vector<std::string> types;
  for (const PaymentMethod& method : methods_) types.push_back(method.PaymentType);
  auto* form = Add<wcsPanel>(wcsLayout::kVertical, "Form");
  if (request_.balance > money::kTolerance) {
    form->Add<wcsLabel>("Balance = " + money::Format(request_.balance), wcsTextStyle::kHeading);
  }
  type_ = form->Add<wcsComboBox>("Payment Type:", types);
  // A requested type missing from the stored methods is appended to the choices so it can still be
  // selected before the combo is locked.
  if (!request_.type.empty()) {
    if (!type_->SelectText(request_.type)) {
      types.push_back(request_.type);
      type_->SetChoices(types);
      type_->SelectText(request_.type);
    }
    type_->SetEnabled(false);
  }
  type_->SetOnChange([this] { TypeChanged(); });
  amount_ = form->Add<wcsTextField>("Payment Amount:", request_.balance > money::kTolerance
                                                           ? money::Format(request_.balance)
                                                           : std::string());
  reference_ = form->Add<wcsTextField>(ReferenceLabel(Type()));
  expiration_ = form->Add<wcsTextField>("Expiration Date:");
  securityCode_ = form->Add<wcsTextField>("Security Code:", "", true);
  holder_ = form->Add<wcsTextField>("Name on Credit Card:");
  auto* buttons = Add<wcsPanel>(wcsLayout::kHorizontal);
  authorize_ = buttons->Add<wcsButton>("Authorize and Save", [this] {
    if (Accept(true)) EndModal(wcsIDOK);
  });
  buttons
      ->Add<wcsButton>("Save",
                       [this] {
                         if (Accept(false)) EndModal(wcsIDOK);
                       })
      ->SetDefault(true);
  buttons->Add<wcsButton>("Cancel", [this] { EndModal(wcsIDCANCEL); });
  scan_ = buttons->Add<wcsButton>("Scan Credit Card", [this] { ScanCard(); });
  // Run once here so the card-only controls start enabled or disabled to match the initial type.
  TypeChanged();
  amount_->SetFocus();
}

// Empty until the combo exists.
std::string App_PaymentDialog::Type() const { return type_ ? type_->SelectedText() : ""; }

void App_PaymentDialog::TypeChanged() {
  const bool card = text::EqualsNoCase(Type(), kCreditCardType);
  reference_->SetLabel(ReferenceLabel(Type()));
  for (wcsComponent* c : std::initializer_list<wcsComponent*>{expiration_, securityCode_, holder_,
                                                              authorize_, scan_}) {
    c->SetEnabled(card);
  }
}

// A cancelled scan leaves every field untouched; a stripe expiration of "2709" is shown as "0927".
void App_PaymentDialog::ScanCard() {
  App_CreditCardScannerReaderDialog scanner;
  CardSwipe card;
  if (!scanner.Scan(card, this)) return;
  reference_->SetText(card.number);
  holder_->SetText(card.name);
  // The stripe holds YYMM; the gateway and the cashier read MMYY.
  expiration_->SetText(card.expiration.substr(2, 2) + card.expiration.substr(0, 2));
}

// Builds a trial tender from the current fields, then sums the unstored pending gift card tenders
// with the same trimmed reference (case-insensitive) so the check counts them as already spent:
// two pending 20.00 and 15.00 on one certificate pass 35.00.
bool App_PaymentDialog::CheckCertificate(double amount) {
  OrderPayment spent;
  spent.PaymentType = Type();
  spent.PaymentReferenceNo = text::TrimSpace(reference_->Text());
  spent.PaymentAmount = amount;
  double pending = 0;
  for (const OrderPayment& other : request_.pending) {
    if (movements::IsGiftCardType(other.PaymentType) &&
        text::EqualsNoCase(text::TrimSpace(other.PaymentReferenceNo), spent.PaymentReferenceNo)) {
      pending += other.PaymentAmount;
    }
  }
  std::string message;
  if (movements::CheckCertificatePayment(db_, spent, message, pending)) return true;
  wcsMessageBox(message, kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
  return false;
}

// Does nothing when the request gives no log callback.
void App_PaymentDialog::Log(const std::string& line) const {
  if (request_.log) request_.log(line);
}

void App_PaymentDialog::ChargeUnknown(double amount, const std::string& answer,
                                      const std::string& authorization) {
  Log("Card charge of " + money::Format(amount) + " on order " + request_.invoiceNumber +
      ": the card gateway " + answer + " (authorization " + authorization +
      "); not taken as a payment, to be checked in the gateway account");
  wcsMessageBox("The card gateway " + answer + ", so the charge of " + money::Format(amount) +
                    " is not taken as a payment. Check it in the gateway account before charging "
                    "the card again.",
                "Card Charge Unknown", wcsMB_OK, wcsICON_ERROR, this);
}

// The order is numbered first because the gateway needs the invoice number; an empty number stops
// before anything is charged.
bool App_PaymentDialog::Authorize(double amount) {
  if (request_.invoiceNumber.empty() && request_.numberOrder) {
    request_.invoiceNumber = request_.numberOrder();
    if (request_.invoiceNumber.empty()) return false;  // the order could not be saved: it said why
  }
  std::string authorization, transaction;
  const bool replied = gateway_.AuthorizeAndCapture(
      authorization, transaction, money::Format(amount), text::TrimSpace(reference_->Text()),
      text::TrimSpace(expiration_->Text()), "", "", request_.invoiceNumber);
  if (!replied) return false;  // the gateway showed why
  const bool held = gateway_.Status() == PaymentGatewayBase::kHeldForReview;
  // An approval or a hold without a transaction is not taken, since the stored payment would carry
  // no transaction to query or void later.
  if (gateway_.IsUnconfirmedApproval() || (held && text::TrimSpace(transaction).empty())) {
    ChargeUnknown(amount,
                  held ? "held the charge for review but named no transaction"
                       : "answered that the charge was approved but named no transaction",
                  authorization);
    return false;
  }
  // A refusal with a reason is shown as such; one without any readable reason is treated as an
  // unknown outcome and logged.
  if (!gateway_.IsApproved() && !held) {
    if (gateway_.ResponseReasonText().empty()) {
      ChargeUnknown(amount, "sent an answer that could not be read", authorization);
    } else {
      wcsMessageBox(gateway_.ResponseReasonText(), "Payment Processing Error", wcsMB_OK,
                    wcsICON_ERROR, this);
    }
    return false;
  }
  // The gateway's answer is written into entry_ before storeCharge so the stored row carries it; a
  // hold is marked with kHeldForReviewCode instead of the response code.
  entry_.GatewayAuthorizationCode = authorization;
  entry_.GatewayTransactionID = transaction;
  entry_.GatewayStatusCode = held ? kHeldForReviewCode : gateway_.ResponseCodeText();
  entry_.GatewayErrorText = gateway_.ResponseReasonText();
  entry_.GatewayID = gateway_.GatewayName();
  entry_.GatewayAuthorizationType = PaymentGatewayBase::kAuthCapture;
  const std::string charge = "card payment of " + money::Format(amount);
  std::string stored;
  // Without a storeCharge callback the charge just stays in entry_ as the tender. If storing fails
  // and the void succeeds, false is returned so no tender is taken.
  if (request_.storeCharge && !request_.storeCharge(entry_, stored)) {
    // Money the order cannot keep goes back at once.
    std::string note, why;
    if (gateway_.TakeBack(entry_, note, why)) {
      Log("The " + charge + " (authorization " + authorization +
          ") could not be stored with the order and was voided at the card gateway: " + stored);
      wcsMessageBox("The " + charge +
                        " could not be stored with the order, so it was voided at the card "
                        "gateway.\n" +
                        stored,
                    "Card Voided", wcsMB_OK, wcsICON_ERROR, this);
      return false;
    }
    // Neither stored nor voided: it stays a tender of the order in hand,
    // which its save stores.
    Log("The " + charge + " (authorization " + authorization + ", transaction " + transaction +
        ") could not be stored with the order (" + stored +
        ") nor voided at the card gateway: " + why);
    wcsMessageBox("The " + charge + " (authorization code " + authorization + ", transaction " +
                      transaction +
                      ") could not be stored with the order, nor voided at the card gateway. It "
                      "stays on the order's payments: save the order, or void it by hand at the "
                      "card gateway.\n" +
                      stored + "\n" + why,
                  "Card Not Voided", wcsMB_OK, wcsICON_ERROR, this);
    // True so the charge becomes this dialog's tender and reaches the order's list.
    return true;
  }
  // A held charge is still accepted as a tender; the message only informs the cashier.
  if (held) {
    wcsMessageBox(
        "The card gateway holds this payment for review: " + gateway_.ResponseReasonText() +
            "\nIt is kept on the order as a held card payment and does not pay the "
            "balance until the gateway approves it.",
        "Payment Held for Review", wcsMB_OK, wcsICON_INFORMATION, this);
  }
  return true;
}

// busy_ refuses a second press while a gateway call is running; accepted_ refuses any press after
// success so nothing is charged twice. Release clears busy_ on every return path.
bool App_PaymentDialog::Accept(bool authorize) {
  if (busy_ || accepted_) return false;
  busy_ = true;
  struct Release {
    bool& flag;
    ~Release() { flag = false; }
  } release{busy_};

  double amount = 0;
  const std::string typed = text::TrimSpace(amount_->Text());
  if (!typed.empty() && !money::ReadTyped(typed, amount)) {
    wcsMessageBox("Payment Amount must be a number", kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  // The amount is a number of cents from here on: what is checked is what
  // is charged and stored.
  amount = money::RoundCents(amount);
  // Amounts that round to less than one cent, including blank, zero and negative ones, are
  // refused.
  if (std::llround(amount * 100) < 1) {
    wcsMessageBox("Please enter the payment amount", kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  const std::string type = Type();
  if (type.empty()) {
    wcsMessageBox("Please select the payment type", kTitle, wcsMB_OK, wcsICON_EXCLAMATION, this);
    return false;
  }
  // The gift certificate is checked before entry_ is rebuilt, so a refusal leaves the previous
  // entry untouched.
  if (movements::IsGiftCardType(type) && !CheckCertificate(amount)) return false;

  entry_ = OrderPayment{};
  entry_.PaymentType = type;
  // With duplicate types the last matching method's name wins.
  for (const PaymentMethod& method : methods_) {
    if (text::EqualsNoCase(method.PaymentType, type)) entry_.PaymentMethodName = method.Name;
  }
  entry_.PaymentAmount = amount;
  entry_.EmployeeID = request_.employeeId;
  entry_.PaymentDate = wcsClock::DateText(wcsClock::Now());
  const bool card = text::EqualsNoCase(type, kCreditCardType);
  const std::string reference = text::TrimSpace(reference_->Text());
  // Of a card only the last four digits are kept; the security code never.
  entry_.PaymentReferenceNo = card && !reference.empty()        ? MaskCardNumber(reference)
                              : movements::IsGiftCardType(type) ? reference
                                                                : reference_->Text();
  // The charge comes after entry_ is complete because Authorize adds the gateway fields to it and
  // hands it to storeCharge.
  if (authorize && card && !Authorize(amount)) return false;
  securityCode_->SetText("");
  accepted_ = true;
  return true;
}

// The modal result is ignored: accepted_ alone decides, so a tender accepted before the dialog
// closed is returned however it closed.
bool App_PaymentDialog::Take(OrderPayment& entry, wcsComponent* owner) {
  ShowModal(owner);
  if (!accepted_) return false;
  entry = entry_;
  return true;
}
