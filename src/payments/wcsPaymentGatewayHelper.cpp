/*
 * Gives the program one wcsPaymentGatewayHelper that owns at most one card gateway. Endpoint
 * settings sit in a mutex-guarded static and are copied into each gateway when SetPaymentGateway
 * makes it. SetEndpoints must therefore come before the gateway is made for the new settings to
 * apply. ConfigureFromDatabase reads the active account row, then sets the gateway, test mode and
 * credentials, in that order. Forwarding calls reach the gateway through Gateway(), which tells
 * the user when none is set and yields null so the call fails. TakeBack instead uses the member
 * directly and reports problems only through its message text.
 */
#include "payments/wcsPaymentGatewayHelper.h"

#include <mutex>

#include "model/PaymentTables.h"
#include "payments/GatewayAccount.h"
#include "payments/wcsAuthorizeNet.h"
#include "platform/Flags.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "ui/wcsToolkit.h"

namespace {

// The mutex guards only the stored endpoints, not the facade's gateway.
std::mutex endpointsMutex;
GatewayEndpoints& StoredEndpoints() {
  static GatewayEndpoints endpoints;
  return endpoints;
}

// Why the gateway did not do what was asked (`what`: "void", "refund").
std::string Refusal(const PaymentGatewayBase& gateway, const std::string& what) {
  // The order matters: an approval without a transaction id carries a reason text, so it must be
  // caught before the plain reason text is returned.
  if (gateway.IsUnconfirmedApproval()) {
    return "The card gateway answered the " + what +
           " without a transaction id. Check the card payment in the gateway account.";
  }
  // An empty reason text means the reply had fewer fields than expected, or nothing readable.
  if (gateway.ResponseReasonText().empty()) {
    return "The card gateway sent an answer to the " + what +
           " that could not be read. Check the card payment in the gateway account.";
  }
  return gateway.ResponseReasonText();
}

}  // namespace

wcsPaymentGatewayHelper::wcsPaymentGatewayHelper() = default;
wcsPaymentGatewayHelper::~wcsPaymentGatewayHelper() = default;

wcsPaymentGatewayHelper& wcsPaymentGatewayHelper::Instance() {
  static wcsPaymentGatewayHelper instance;
  return instance;
}

void wcsPaymentGatewayHelper::SetEndpoints(const GatewayEndpoints& endpoints) {
  std::lock_guard lock(endpointsMutex);
  StoredEndpoints() = endpoints;
}

GatewayEndpoints wcsPaymentGatewayHelper::Endpoints() {
  std::lock_guard lock(endpointsMutex);
  return StoredEndpoints();
}

bool wcsPaymentGatewayHelper::ConfigureFromDatabase(wcsDatabase& db, std::string* why) {
  wcsPaymentGatewayHelper& facade = Instance();
  GatewayAccount account;
  std::string message;
  // A read failure returns before anything is touched, so the current gateway stays in use.
  switch (LoadGatewayAccount(db, account, message)) {
    case record::ReadResult::kFailed:
      if (why) *why = message;
      return false;
    case record::ReadResult::kMissing:
      // With no account row, the facade is emptied silently and this still counts as success.
      facade.Reset();
      return true;
    case record::ReadResult::kFound:
      break;
  }
  if (!facade.SetPaymentGateway(account.code)) {
    // SetPaymentGateway changes nothing when it refuses a code, so without this reset a gateway
    // from an earlier row would stay active.
    facade.Reset();  // not the account of an earlier row
    return false;
  }
  // These two calls cannot fail, because a gateway was set just above.
  facade.SetTestMode(account.testAccount);
  facade.SetCredentials(account.loginId, account.transactionKey);
  // A key stored as typed, before keys were sealed, is sealed now.
  if (!account.keySealed && !account.transactionKey.empty() &&
      !SaveGatewayAccount(db, account, message) && why) {
    *why = message;
  }
  return true;
}

bool wcsPaymentGatewayHelper::SetPaymentGateway(const std::string& code) {
  if (code != wcsAuthorizeNet::kName) {
    wcsMessageBox("Gateway Code: " + code, "Invalid Payment Gateway Code", wcsMB_OK, wcsICON_ERROR);
    return false;
  }
  // The endpoints are copied at this moment; a later SetEndpoints does not reach this gateway.
  gateway_ = std::make_unique<wcsAuthorizeNet>(Endpoints());
  code_ = code;
  return true;
}

void wcsPaymentGatewayHelper::Reset() {
  gateway_.reset();
  code_.clear();
}

PaymentGatewayBase* wcsPaymentGatewayHelper::Gateway() {
  if (!gateway_) {
    // Every forwarding method calls this, so each of them shows this box once when no gateway is
    // set.
    wcsMessageBox("Please call SetPaymentGateway in order to do that.",
                  "Payment Gateway not currently set", wcsMB_OK, wcsICON_ERROR);
  }
  return gateway_.get();
}

bool wcsPaymentGatewayHelper::SetTestMode(bool on) {
  PaymentGatewayBase* gateway = Gateway();
  if (!gateway) return false;
  gateway->SetTestMode(on);
  return true;
}

bool wcsPaymentGatewayHelper::SetCredentials(const std::string& loginId,
                                             const std::string& transactionKey) {
  PaymentGatewayBase* gateway = Gateway();
  if (!gateway) return false;
  gateway->SetCredentials(loginId, transactionKey);
  return true;
}

bool wcsPaymentGatewayHelper::AuthorizeOnly(
    std::string& authorizationCode, std::string& transactionId, const std::string& amount,
    const std::string& cardNumber, const std::string& expirationDate, const std::string& firstName,
    const std::string& lastName, const std::string& invoiceNumber) {
  PaymentGatewayBase* gateway = Gateway();
  // The empty braces fill the gateway's unused parameters.
  return gateway &&
         gateway->AuthorizeOnly(authorizationCode, transactionId, amount, cardNumber,
                                expirationDate, {}, {}, firstName, lastName, invoiceNumber, {});
}

bool wcsPaymentGatewayHelper::AuthorizeAndCapture(
    std::string& authorizationCode, std::string& transactionId, const std::string& amount,
    const std::string& cardNumber, const std::string& expirationDate, const std::string& firstName,
    const std::string& lastName, const std::string& invoiceNumber) {
  PaymentGatewayBase* gateway = Gateway();
  return gateway && gateway->AuthorizeAndCapture(authorizationCode, transactionId, amount,
                                                 cardNumber, expirationDate, {}, {}, firstName,
                                                 lastName, invoiceNumber, {});
}

bool wcsPaymentGatewayHelper::PriorAuthCapture(std::string& authorizationCode,
                                               std::string& transactionId,
                                               const std::string& amount,
                                               const std::string& priorTransactionId) {
  PaymentGatewayBase* gateway = Gateway();
  return gateway &&
         gateway->PriorAuthCapture(authorizationCode, transactionId, amount, priorTransactionId);
}

bool wcsPaymentGatewayHelper::VoidTransaction(const std::string& transactionId) {
  PaymentGatewayBase* gateway = Gateway();
  return gateway && gateway->VoidTransaction(transactionId);
}

bool wcsPaymentGatewayHelper::Credit(const std::string& amount, const std::string& transactionId,
                                     const std::string& cardNumber) {
  PaymentGatewayBase* gateway = Gateway();
  return gateway && gateway->Credit(amount, transactionId, cardNumber);
}

bool wcsPaymentGatewayHelper::CancelTransaction(const std::string& authorizationCode,
                                                const std::string& transactionId,
                                                const std::string& authorizationType) {
  PaymentGatewayBase* gateway = Gateway();
  return gateway && gateway->CancelTransaction(authorizationCode, transactionId, authorizationType);
}

bool wcsPaymentGatewayHelper::TakeBack(const OrderPayment& payment, std::string& note,
                                       std::string& message) {
  note.clear();
  message.clear();
  const std::string& type = payment.GatewayAuthorizationType;
  // A payment counts as a charge only when it is a card payment with a non-blank transaction id
  // and one of the three authorization types that hold money.
  const bool charged =
      text::EqualsNoCase(payment.PaymentType, kCreditCardType) &&
      !text::TrimSpace(payment.GatewayTransactionID).empty() &&
      (type == PaymentGatewayBase::kAuthOnly || type == PaymentGatewayBase::kAuthCapture ||
       type == PaymentGatewayBase::kCaptureOnly);
  // A payment that is not a charge, or that already has a cancel note such as "VOIDED", returns
  // true with an empty note and sends nothing.
  if (!charged || !payment.GatewayCancelAuthorizationCode.empty()) return true;
  if (!gateway_) {
    message = "No card gateway is set up, so the card payment of " +
              money::Format(payment.PaymentAmount) + " cannot be taken back.";
    return false;
  }
  // False from the void means no reply came back. Send has already shown that error, so the
  // message only explains the outcome.
  if (!gateway_->VoidTransaction(payment.GatewayTransactionID)) {
    message = "The card gateway could not be reached, so the card payment of " +
              money::Format(payment.PaymentAmount) + " was not taken back.";
    return false;
  }
  // A void the gateway approves needs no refund, and the note records the void.
  if (gateway_->IsApproved()) {
    note = "VOIDED";
    return true;
  }
  // Any refusal other than "settled" stops here, with the gateway's reason passed on.
  if (!gateway_->RefusedAsSettled()) {
    message = Refusal(*gateway_, "void");
    return false;
  }
  // Settled: the money has left the shop's account and comes back as a
  // refund of what was captured. The gateway finds the card by the charge.
  std::string lastFour = payment.PaymentReferenceNo;
  // Keeps at most the last four characters. "123456789" becomes "6789", and "12" stays "12".
  lastFour.erase(0, lastFour.size() > 4 ? lastFour.size() - 4 : 0);
  if (!gateway_->Credit(money::Format(payment.PaymentAmount), payment.GatewayTransactionID,
                        lastFour)) {
    message = "The card payment of " + money::Format(payment.PaymentAmount) +
              " has settled, and the card gateway could not be reached to refund it.";
    return false;
  }
  if (!gateway_->IsApproved()) {
    message =
        "The card payment of " + money::Format(payment.PaymentAmount) +
        " has settled, and the card gateway refused its refund: " + Refusal(*gateway_, "refund");
    return false;
  }
  // The refund's own transaction id follows "REFUNDED ", and the result is cut to 100 characters.
  note = ("REFUNDED " + gateway_->TransactionId()).substr(0, 100);
  return true;
}

bool wcsPaymentGatewayHelper::QueryStatus(const std::string& transactionId) {
  PaymentGatewayBase* gateway = Gateway();
  return gateway && gateway->QueryStatus(transactionId);
}

bool wcsPaymentGatewayHelper::IsUnconfirmedApproval() {
  PaymentGatewayBase* gateway = Gateway();
  return gateway && gateway->IsUnconfirmedApproval();
}

bool wcsPaymentGatewayHelper::IsApproved() {
  PaymentGatewayBase* gateway = Gateway();
  return gateway && gateway->IsApproved();
}

int wcsPaymentGatewayHelper::Status() {
  PaymentGatewayBase* gateway = Gateway();
  // Without a gateway, the user has been told and the status reads as an error.
  return gateway ? gateway->Status() : PaymentGatewayBase::kError;
}

std::string wcsPaymentGatewayHelper::ResponseCodeText() {
  PaymentGatewayBase* gateway = Gateway();
  return gateway ? gateway->ResponseCodeText() : std::string();
}

std::string wcsPaymentGatewayHelper::ResponseReasonText() {
  PaymentGatewayBase* gateway = Gateway();
  return gateway ? gateway->ResponseReasonText() : std::string();
}

std::string wcsPaymentGatewayHelper::GatewayName() {
  PaymentGatewayBase* gateway = Gateway();
  std::string name;
  if (gateway) gateway->GetGatewayName(name);
  return name;
}
